// CodePage.cpp - narrow text in a Windows code page to UTF-16 and back through ICU, with '?' for
// what does not convert; the ANSI code page setting; the lead bytes of the double-byte pages.
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include <unicode/utf8.h>

#include "TextConverter.h"

namespace platform {
namespace {

using detail::ConverterLease;
using detail::Unconvertible;

constexpr uint32_t kDefaultAnsiCodePage = 1252;
constinit std::atomic<uint32_t> g_ansiCodePageOverride{0};

// ICU refuses a target of more units than this in one call.
constexpr size_t kLargestTarget = 0x3FFFFFFF;

struct ConversionCount {
    size_t produced = 0;  // units the whole text gives
    bool fitted = true;   // all of them went into the caller's buffer
    bool failed = false;
};

// Runs one ICU conversion (`step`) over the whole source: into the caller's buffer while it has
// room, then into a scratch buffer that only counts, so one pass answers both "how many" and
// "did it fit".
template <typename In, typename Out, typename Step>
ConversionCount convertAll(const In* source, const In* sourceEnd, Out* out, size_t outSize,
                           Step step) {
    ConversionCount count;
    Out scratch[256];
    bool intoCaller = out != nullptr && outSize > 0;
    Out* target = intoCaller ? out : scratch;
    Out* limit = intoCaller ? out + std::min(outSize, kLargestTarget) : std::end(scratch);
    for (;;) {
        Out* start = target;
        UErrorCode error = U_ZERO_ERROR;
        step(&target, limit, &source, sourceEnd, &error);
        count.produced += static_cast<size_t>(target - start);
        if (error != U_BUFFER_OVERFLOW_ERROR) {
            count.failed = U_FAILURE(error);
            return count;
        }
        if (intoCaller) count.fitted = false;
        intoCaller = false;
        target = scratch;
        limit = std::end(scratch);
    }
}

// The answer of the buffer forms: the units produced, or 0 when they failed or did not all fit.
size_t answerOf(const ConversionCount& count, const void* out, size_t outSize) {
    if (count.failed) return 0;
    const bool measuring = out == nullptr || outSize == 0;
    if (!measuring && !count.fitted) return 0;
    return count.produced;
}

bool isValidLength(ptrdiff_t length) {
    return length > 0 || length == -1;
}

// Converts a whole text into a string: a first try into `guess` units, a second with the count.
template <typename Out, typename In, typename Convert>
std::basic_string<Out> convertWhole(const std::basic_string<In>& text, size_t guess,
                                    Convert convert) {
    if (text.empty()) return {};
    const auto length = static_cast<ptrdiff_t>(text.size());
    std::basic_string<Out> result(std::max<size_t>(guess, 1), Out());
    size_t written = convert(text.data(), length, result.data(), result.size());
    if (written == 0) {
        const size_t needed = convert(text.data(), length, nullptr, 0);
        if (needed == 0) return {};
        result.resize(needed);
        written = convert(text.data(), length, result.data(), result.size());
    }
    result.resize(written);
    return result;
}

// Lead-byte tables of the double-byte code pages, read once from their converters.
struct LeadBytes {
    uint32_t codePage;
    std::array<bool, 256> isLead{};
};

const std::array<LeadBytes, 4>& leadByteTables() {
    static const std::array<LeadBytes, 4> tables = [] {
        std::array<LeadBytes, 4> built{{{932}, {936}, {949}, {950}}};
        for (auto& table : built) {
            ConverterLease converter(table.codePage, Unconvertible::Stop);
            if (!converter) continue;
            UBool starters[256] = {};
            UErrorCode error = U_ZERO_ERROR;
            ucnv_getStarters(converter.get(), starters, &error);
            if (U_FAILURE(error)) continue;
            std::copy(std::begin(starters), std::end(starters), table.isLead.begin());
        }
        return built;
    }();
    return tables;
}

// The system's own ANSI code page: the one the environment setting names, as a system's locale
// chooses it, when it has a converter here; else the default. Read once, as a system reads its
// locale when a program starts.
uint32_t systemAnsiCodePage() {
    static const uint32_t codePage = [] {
        const char* setting = std::getenv(kAnsiCodePageVariable);
        if (setting == nullptr || *setting == '\0') return kDefaultAnsiCodePage;
        char* end = nullptr;
        const unsigned long value = std::strtoul(setting, &end, 10);
        const bool number = *end == '\0' && value > 0 && value <= 65535;
        return number && detail::hasConverter(static_cast<uint32_t>(value))
                   ? static_cast<uint32_t>(value)
                   : kDefaultAnsiCodePage;
    }();
    return codePage;
}

// The bytes, and units, 0x01 to 0x7F.
constexpr size_t kAsciiCount = 0x7F;

bool learnKeepsAscii(uint32_t codePage) {
    char bytes[kAsciiCount];
    char16_t units[kAsciiCount];
    for (size_t i = 0; i < kAsciiCount; ++i) {
        bytes[i] = static_cast<char>(i + 1);
        units[i] = static_cast<char16_t>(i + 1);
    }
    char16_t wide[kAsciiCount];
    char narrow[kAsciiCount];
    const auto count = static_cast<ptrdiff_t>(kAsciiCount);
    if (narrowToWide(codePage, bytes, count, wide, kAsciiCount) != kAsciiCount ||
        !std::equal(wide, wide + kAsciiCount, units))
        return false;
    if (wideToNarrow(codePage, units, count, narrow, kAsciiCount) != kAsciiCount ||
        !std::equal(narrow, narrow + kAsciiCount, bytes))
        return false;
    // Followed by another byte, so that a lead byte would show as a character of two.
    for (size_t i = 0; i < kAsciiCount; ++i) {
        const char pair[] = {bytes[i], 'A', '\0'};
        if (characterLength(codePage, pair) != 1) return false;
    }
    return true;
}

// The answers learnt so far, each the code page shifted left by two with bit 0 set and bit 1 the
// answer; 0 for a free entry. More entries than there are code pages with converters.
constexpr uint32_t kLearnt = 1;
constexpr uint32_t kKeeps = 2;
std::array<std::atomic<uint32_t>, 64> g_asciiAnswers{};

}  // namespace

uint32_t ansiCodePage() {
    const uint32_t override = g_ansiCodePageOverride.load(std::memory_order_relaxed);
    return override != 0 ? override : systemAnsiCodePage();
}

void setAnsiCodePage(uint32_t codePage) {
    if (codePage != kAnsiCodePage && !detail::hasConverter(codePage)) return;
    g_ansiCodePageOverride.store(codePage, std::memory_order_relaxed);
}

bool isCodePageSupported(uint32_t codePage) {
    return detail::hasConverter(codePage);
}

size_t narrowToWide(uint32_t codePage, const char* text, ptrdiff_t length, char16_t* out,
                    size_t outSize) {
    if (text == nullptr || !isValidLength(length)) return 0;
    const size_t bytes = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    ConverterLease converter(codePage, Unconvertible::Substitute);
    if (!converter) return 0;
    const auto count = convertAll(text, text + bytes, out, outSize,
                                  [&](char16_t** target, char16_t* limit, const char** source,
                                      const char* sourceEnd, UErrorCode* error) {
                                      converter.toUnicode(target, limit, source, sourceEnd,
                                                          true, error);
                                  });
    return answerOf(count, out, outSize);
}

size_t wideToNarrow(uint32_t codePage, const char16_t* text, ptrdiff_t length, char* out,
                    size_t outSize) {
    if (text == nullptr || !isValidLength(length)) return 0;
    const size_t units =
        length == -1 ? std::char_traits<char16_t>::length(text) + 1 : static_cast<size_t>(length);
    ConverterLease converter(codePage, Unconvertible::Substitute);
    if (!converter) return 0;
    const auto count = convertAll(text, text + units, out, outSize,
                                  [&](char** target, char* limit, const char16_t** source,
                                      const char16_t* sourceEnd, UErrorCode* error) {
                                      converter.fromUnicode(target, limit, source, sourceEnd,
                                                            true, error);
                                  });
    return answerOf(count, out, outSize);
}

std::u16string narrowToWide(uint32_t codePage, const std::string& text) {
    return convertWhole<char16_t>(
        text, text.size(),
        [codePage](const char* in, ptrdiff_t length, char16_t* out, size_t outSize) {
            return narrowToWide(codePage, in, length, out, outSize);
        });
}

std::string wideToNarrow(uint32_t codePage, const std::u16string& text) {
    const size_t guess = text.size() * static_cast<size_t>(std::max(maxCharSize(codePage), 1));
    return convertWhole<char>(
        text, guess, [codePage](const char16_t* in, ptrdiff_t length, char* out, size_t outSize) {
            return wideToNarrow(codePage, in, length, out, outSize);
        });
}

bool isLeadByte(uint32_t codePage, uint8_t byte) {
    const uint32_t resolved = detail::resolveCodePage(codePage);
    for (const auto& table : leadByteTables()) {
        if (table.codePage == resolved) return table.isLead[byte];
    }
    return false;
}

size_t characterLength(uint32_t codePage, const char* text) {
    if (text == nullptr || *text == '\0') return 0;
    const uint32_t resolved = detail::resolveCodePage(codePage);
    if (resolved == kUtf8CodePage) {
        // U8_NEXT steps over one well-formed character, or over the largest piece of an
        // ill-formed one; the terminator ends the piece.
        const auto length = static_cast<int32_t>(strnlen(text, U8_MAX_LENGTH));
        int32_t next = 0;
        UChar32 character = 0;
        U8_NEXT(text, next, length, character);
        (void)character;
        return static_cast<size_t>(next);
    }
    if (isLeadByte(resolved, static_cast<uint8_t>(text[0])) && text[1] != '\0') return 2;
    return 1;
}

size_t wholeCharactersWithin(uint32_t codePage, const char* text, size_t room) {
    if (text == nullptr) return 0;
    // Where the code page keeps ASCII, such a byte is a character of its own: no look-up.
    const bool ascii = keepsAscii(codePage);
    size_t length = 0;
    while (text[length] != '\0') {
        const bool single = ascii && static_cast<unsigned char>(text[length]) < 0x80;
        const size_t next = single ? 1 : characterLength(codePage, text + length);
        if (next > room - length) break;
        length += next;
    }
    return length;
}

int maxCharSize(uint32_t codePage) {
    ConverterLease converter(codePage, Unconvertible::Stop);
    if (!converter) return 0;
    return ucnv_getMaxCharSize(converter.get());
}

bool keepsAscii(uint32_t codePage) {
    // A code page without a converter is learnt too: it converts nothing, so it keeps nothing.
    const uint32_t resolved = detail::resolveCodePage(codePage);
    for (auto& entry : g_asciiAnswers) {
        uint32_t answer = entry.load(std::memory_order_acquire);
        if (answer == 0) {
            // Two threads may learn the same code page at once; both store the same answer.
            answer = (resolved << 2) | kLearnt | (learnKeepsAscii(resolved) ? kKeeps : 0);
            uint32_t empty = 0;
            if (entry.compare_exchange_strong(empty, answer, std::memory_order_acq_rel))
                return (answer & kKeeps) != 0;
            answer = empty;
        }
        if (answer >> 2 == resolved) return (answer & kKeeps) != 0;
    }
    return learnKeepsAscii(resolved);
}

}  // namespace platform
