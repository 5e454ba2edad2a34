// CRuntimeConvert.cpp - the C runtime's multibyte walking and conversion (mblen, mbtowc, wctomb,
// mbstowcs, wcstombs) over the platform's ANSI code page, one character at a time through ICU.
#include <unicode/utf16.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "TextConverter.h"
#include "platform/CRuntime.h"
#include "platform/CodePage.h"

namespace platform::crt {
namespace {

using detail::ConverterLease;
using detail::Unconvertible;

// The longest character of any code page here: UTF-8's four bytes (a UTF-16 surrogate pair).
constexpr size_t kLongestCharacter = 4;
constexpr int kInvalid = -1;

// Keeps errno as the caller had it, unless the call fails and names its own error.
class ErrnoResult {
  public:
    ErrnoResult() : value_(errno) {}
    ~ErrnoResult() { errno = value_; }
    ErrnoResult(const ErrnoResult&) = delete;
    ErrnoResult& operator=(const ErrnoResult&) = delete;
    void fail(int error) { value_ = error; }

  private:
    int value_;
};

struct Decoded {
    int length;  // bytes of the character, kInvalid when they do not form one
    UChar32 codePoint;
};

// The character at `s` (not the terminator), looking at no more than `n` bytes.
Decoded decodeOne(UConverter* converter, const char* s, size_t n) {
    const char* source = s;
    const size_t window = strnlen(s, std::min(n, kLongestCharacter));
    UErrorCode error = U_ZERO_ERROR;
    const UChar32 codePoint = ucnv_getNextUChar(converter, &source, s + window, &error);
    if (U_FAILURE(error)) {
        ucnv_resetToUnicode(converter);
        return {kInvalid, 0};
    }
    return {static_cast<int>(source - s), codePoint};
}

// The bytes of one character (one unit, or a surrogate pair) into `out`; kInvalid when it has no
// form in the code page.
int encodeOne(UConverter* converter, const char16_t* units, int count,
              char (&out)[kLongestCharacter]) {
    char* target = out;
    const char16_t* source = units;
    UErrorCode error = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, std::end(out), &source, units + count, nullptr, true,
                     &error);
    if (U_FAILURE(error)) {
        ucnv_resetFromUnicode(converter);
        return kInvalid;
    }
    return static_cast<int>(target - out);
}

// Units of the character that starts at `text`: 2 for a whole surrogate pair, else 1.
int unitsAt(const char16_t* text) {
    return U16_IS_LEAD(text[0]) && U16_IS_TRAIL(text[1]) ? 2 : 1;
}

// The walk that both whole-text conversions share. `convertOne` converts the character at the
// source into `piece` and answers the source units it took, 0 when it does not convert.
template <typename In, typename Out, size_t PieceSize, typename ConvertOne>
size_t convertText(Out* dest, const In* src, size_t n, ConvertOne convertOne) {
    ErrnoResult errnoResult;
    if (src == nullptr) {
        errnoResult.fail(EINVAL);
        return kConversionError;
    }
    size_t written = 0;
    for (const In* p = src; *p != In();) {
        if (dest != nullptr && written == n) return written;
        Out piece[PieceSize];
        size_t pieceLength = 0;
        const int taken = convertOne(p, piece, pieceLength);
        if (taken == 0) {
            if (dest != nullptr && n > 0) dest[0] = Out();
            errnoResult.fail(EILSEQ);
            return kConversionError;
        }
        if (dest != nullptr) {
            if (written + pieceLength > n) return written;
            std::copy_n(piece, pieceLength, dest + written);
        }
        written += pieceLength;
        p += taken;
    }
    if (dest != nullptr && written < n) dest[written] = Out();
    return written;
}

}  // namespace

int mbCurMax() {
    return maxCharSize(kAnsiCodePage);
}

int mblen(const char* s, size_t n) {
    if (s == nullptr || n == 0 || *s == '\0') return 0;
    ErrnoResult errnoResult;
    const uint32_t codePage = ansiCodePage();
    ConverterLease converter(codePage, Unconvertible::Stop);
    if (!converter) return kInvalid;
    const Decoded character = decodeOne(converter.get(), s, n);
    if (character.length != kInvalid) return character.length;
    if (n >= 2 && s[1] != '\0' && isLeadByte(codePage, static_cast<uint8_t>(s[0]))) return 2;
    return kInvalid;
}

int mbtowc(char16_t* out, const char* s, size_t n) {
    if (s == nullptr || n == 0) return 0;
    if (*s == '\0') {
        if (out != nullptr) *out = u'\0';
        return 0;
    }
    ErrnoResult errnoResult;
    ConverterLease converter(kAnsiCodePage, Unconvertible::Stop);
    const Decoded character = converter ? decodeOne(converter.get(), s, n) : Decoded{kInvalid, 0};
    if (character.length == kInvalid || U_IS_SUPPLEMENTARY(character.codePoint)) {
        errnoResult.fail(EILSEQ);
        return kInvalid;
    }
    if (out != nullptr) *out = static_cast<char16_t>(character.codePoint);
    return character.length;
}

int wctomb(char* out, char16_t c) {
    if (out == nullptr) return 0;
    ErrnoResult errnoResult;
    ConverterLease converter(kAnsiCodePage, Unconvertible::Stop);
    char bytes[kLongestCharacter];
    const int length =
        converter && !U16_IS_SURROGATE(c) ? encodeOne(converter.get(), &c, 1, bytes) : kInvalid;
    if (length == kInvalid) {
        errnoResult.fail(EILSEQ);
        return kInvalid;
    }
    std::memcpy(out, bytes, static_cast<size_t>(length));
    return length;
}

size_t mbstowcs(char16_t* dest, const char* src, size_t n) {
    ConverterLease converter(kAnsiCodePage, Unconvertible::Stop);
    return convertText<char, char16_t, 2>(
        dest, src, n, [&](const char* p, char16_t(&piece)[2], size_t& pieceLength) {
            const Decoded character =
                converter ? decodeOne(converter.get(), p, kLongestCharacter) : Decoded{kInvalid, 0};
            if (character.length == kInvalid) return 0;
            U16_APPEND_UNSAFE(piece, pieceLength, character.codePoint);
            return character.length;
        });
}

size_t wcstombs(char* dest, const char16_t* src, size_t n) {
    ConverterLease converter(kAnsiCodePage, Unconvertible::Stop);
    return convertText<char16_t, char, kLongestCharacter>(
        dest, src, n, [&](const char16_t* p, char(&piece)[kLongestCharacter], size_t& pieceLength) {
            const int units = unitsAt(p);
            const int length = converter ? encodeOne(converter.get(), p, units, piece) : kInvalid;
            if (length == kInvalid) return 0;
            pieceLength = static_cast<size_t>(length);
            return units;
        });
}

}  // namespace platform::crt
