// Environment.cpp - %NAME% expansion over the process environment, done on UTF-16 text.
#include "platform/Environment.h"

#include <algorithm>
#include <string>

#include "EnvironmentVariable.h"
#include "platform/CodePage.h"

namespace platform {
namespace {

// Replaces %NAME% references with the variables' values and copies the result to the caller's
// buffer. Both public overloads go through expand, which works on UTF-16, so the narrow one
// converts before and after it. A null source answers 0; otherwise copyWhole answers the size
// needed, whether the text fitted or not.
constexpr char16_t kReferenceMark = u'%';

// The value of an environment variable named in UTF-16, or nothing.
bool lookUp(const std::u16string& name, std::u16string& value) {
    // An empty name is refused, so %% stays in the text as two marks.
    if (name.empty() || name.find(u'=') != std::u16string::npos) return false;
    std::optional<std::u16string> found = detail::environmentVariable(name);
    if (!found) return false;
    value = *found;
    return true;
}

std::u16string expand(const std::u16string& source) {
    std::u16string result;
    size_t next = 0;
    while (next < source.size()) {
        size_t open = source.find(kReferenceMark, next);
        size_t close = open == std::u16string::npos ? open : source.find(kReferenceMark, open + 1);
        // Without a closing mark the rest is copied as it stands: a%b stays a%b.
        if (close == std::u16string::npos) {
            result.append(source, next);
            break;
        }
        result.append(source, next, open - next);
        std::u16string value;
        if (lookUp(source.substr(open + 1, close - open - 1), value))
            result += value;
        else
            result.append(source, open, close - open + 1);
        // Inserted values are not scanned again, and an unknown name uses up both its marks: with
        // A unset and B set, %A%B% comes out unchanged.
        next = close + 1;
    }
    return result;
}

template <typename Char>
uint32_t copyWhole(const std::basic_string<Char>& text, Char* buffer, uint32_t size) {
    // Counts the terminator: abc needs 4, and a buffer of 3 gets only an empty string.
    uint32_t needed = static_cast<uint32_t>(text.size() + 1);
    if (buffer == nullptr) return needed;
    if (needed > size) {
        if (size != 0) buffer[0] = Char();
        return needed;
    }
    std::copy(text.c_str(), text.c_str() + needed, buffer);
    return needed;
}

}  // namespace

uint32_t expandEnvironmentStrings(const char* source, char* buffer, uint32_t size) {
    if (source == nullptr) return 0;
    std::u16string expanded = expand(narrowToWide(kAnsiCodePage, std::string(source)));
    return copyWhole(wideToNarrow(kAnsiCodePage, expanded), buffer, size);
}

uint32_t expandEnvironmentStrings(const char16_t* source, char16_t* buffer, uint32_t size) {
    if (source == nullptr) return 0;
    return copyWhole(expand(source), buffer, size);
}

}  // namespace platform
