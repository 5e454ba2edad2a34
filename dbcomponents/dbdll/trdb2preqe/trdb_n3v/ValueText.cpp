// ValueText.cpp - bounded copies over the support library's copy, widening over the platform's
// code pages, prefix tests over the string's comparisons.
#include "ValueText.h"

#include <algorithm>

#include "morlib/BoundedCopy.h"
#include "platform/CodePage.h"

char16_t* CopyWideBoundedTerminated(char16_t* target, const char16_t* source, uint32_t capacity) {
    if (target == nullptr || capacity == 0) return target;
    MorlibKQ500::copyWideBounded(target, capacity, source);
    target[capacity - 1] = 0;
    return target;
}

namespace {

// ASCII text with its terminator into `capacity` units, where the code page keeps ASCII: the
// bytes are the units. False when the text holds another byte or does not fit.
bool widenAscii(char16_t* target, const char* text, uint32_t capacity, uint32_t codePage) {
    size_t length = 0;
    while (text[length] != '\0') {
        if (static_cast<unsigned char>(text[length]) >= 0x80) return false;
        ++length;
    }
    if (length >= capacity || !platform::keepsAscii(codePage)) return false;
    std::copy(text, text + length + 1, target);
    return true;
}

}  // namespace

char16_t* MultiByteToWide(char16_t* target, const char* text, uint32_t capacity,
                          uint32_t codePage) {
    if (target == nullptr || text == nullptr || capacity == 0) return nullptr;
    if (widenAscii(target, text, capacity, codePage)) return target;
    if (platform::narrowToWide(codePage, text, platform::kWithTerminator, target, capacity) != 0)
        return target;
    target[0] = 0;
    return nullptr;
}

bool StringStartsWith(const MorlibKQ500::SWCharString& text,
                      const MorlibKQ500::SWCharString& prefix, bool caseSensitive) {
    if (text.getNChars() < prefix.getNChars()) return false;
    const MorlibKQ500::SWCharString start = text.left(prefix.getNChars());
    return (caseSensitive ? start.collate(prefix) : start.compareNoCase(prefix)) == 0;
}
