// CRuntimeConvert.cpp - the C runtime's multibyte walking and conversion (mblen, mbtowc, wctomb,
// mbstowcs, wcstombs) over the platform's ANSI code page through ICU.
#include <unicode/utf16.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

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
Decoded decodeOne(const ConverterLease& converter, const char* s, size_t n) {
    const char* source = s;
    const size_t window = strnlen(s, std::min(n, kLongestCharacter));
    UErrorCode error = U_ZERO_ERROR;
    const UChar32 codePoint = converter.nextChar(&source, s + window, &error);
    if (U_FAILURE(error)) {
        ucnv_resetToUnicode(converter.get());
        return {kInvalid, 0};
    }
    return {static_cast<int>(source - s), codePoint};
}

// The bytes of one character (one unit, or a surrogate pair) into `out`; kInvalid when it has no
// form in the code page.
int encodeOne(const ConverterLease& converter, const char16_t* units, int count,
              char (&out)[kLongestCharacter]) {
    char* target = out;
    const char16_t* source = units;
    UErrorCode error = U_ZERO_ERROR;
    converter.fromUnicode(&target, std::end(out), &source, units + count, true, &error);
    if (U_FAILURE(error)) {
        ucnv_resetFromUnicode(converter.get());
        return kInvalid;
    }
    return static_cast<int>(target - out);
}

// Units of the character that starts at `text`: 2 for a whole surrogate pair, else 1.
int unitsAt(const char16_t* text) {
    return U16_IS_LEAD(text[0]) && U16_IS_TRAIL(text[1]) ? 2 : 1;
}

// ICU's limit on the units one call may write.
constexpr size_t kLargestRun = 0x3FFFFFFF;

// Narrow text to UTF-16 over one leased converter: a run of text in one ICU call, and the
// character at a time step.
class ToWide {
  public:
    using In = char;
    using Out = char16_t;
    static constexpr size_t kPieceSize = 2;  // a surrogate pair

    explicit ToWide(const ConverterLease& converter) : converter_(converter) {}
    explicit operator bool() const { return static_cast<bool>(converter_); }

    // Every code page here gives at most one unit per byte (UTF-8's pairs take four bytes).
    size_t mostOutPerIn() const { return 1; }

    UErrorCode run(Out** target, Out* limit, const In** source, const In* end, bool last) const {
        UErrorCode error = U_ZERO_ERROR;
        converter_.toUnicode(target, limit, source, end, last, &error);
        return error;
    }
    // Source units ICU holds of a character cut by the end of a run.
    size_t pending() const {
        UErrorCode error = U_ZERO_ERROR;
        return static_cast<size_t>(std::max(ucnv_toUCountPending(converter_.get(), &error), 0));
    }
    void reset() const { ucnv_resetToUnicode(converter_.get()); }

    // Converts the character at `p` into `piece`; answers the bytes it took, 0 when it does not
    // convert.
    int convertOne(const In* p, Out (&piece)[kPieceSize], size_t& pieceLength) const {
        const Decoded character =
            converter_ ? decodeOne(converter_, p, kLongestCharacter) : Decoded{kInvalid, 0};
        if (character.length == kInvalid) return 0;
        U16_APPEND_UNSAFE(piece, pieceLength, character.codePoint);
        return character.length;
    }

  private:
    const ConverterLease& converter_;
};

// UTF-16 to narrow text over one leased converter, likewise.
class ToNarrow {
  public:
    using In = char16_t;
    using Out = char;
    static constexpr size_t kPieceSize = kLongestCharacter;

    explicit ToNarrow(const ConverterLease& converter) : converter_(converter) {}
    explicit operator bool() const { return static_cast<bool>(converter_); }

    size_t mostOutPerIn() const {
        return static_cast<size_t>(ucnv_getMaxCharSize(converter_.get()));
    }

    UErrorCode run(Out** target, Out* limit, const In** source, const In* end, bool last) const {
        UErrorCode error = U_ZERO_ERROR;
        converter_.fromUnicode(target, limit, source, end, last, &error);
        return error;
    }
    size_t pending() const {
        UErrorCode error = U_ZERO_ERROR;
        return static_cast<size_t>(std::max(ucnv_fromUCountPending(converter_.get(), &error), 0));
    }
    void reset() const { ucnv_resetFromUnicode(converter_.get()); }

    // Answers the units it took.
    int convertOne(const In* p, Out (&piece)[kPieceSize], size_t& pieceLength) const {
        const int units = unitsAt(p);
        const int length = converter_ ? encodeOne(converter_, p, units, piece) : kInvalid;
        if (length == kInvalid) return 0;
        pieceLength = static_cast<size_t>(length);
        return units;
    }

  private:
    const ConverterLease& converter_;
};

// Where a conversion has got to: the next character of the source, and the units written before.
template <typename In>
struct Position {
    const In* next;
    size_t written;
};

// Converts runs of the text into `dest`, each in one ICU call, while each run converts clean and
// is short enough that its output cannot outgrow the room left; a run ends at a character
// boundary, ICU's share of a character cut by the run's end being taken again by the next run.
// Answers where the runs stopped; the character walk takes it from there. A run that fails may
// leave ICU's marks past its last whole character, inside the room; the walk then fails on that
// character, and a failed conversion promises only the terminator at the start.
template <typename Direction, typename In = typename Direction::In,
          typename Out = typename Direction::Out>
Position<In> convertRuns(const Direction& direction, Out* dest, size_t n, const In* src,
                         const In* end) {
    const size_t outPerIn = direction.mostOutPerIn();
    Position<In> at{src, 0};
    while (at.next < end) {
        const size_t left = static_cast<size_t>(end - at.next);
        const size_t take = std::min(left, std::min(n - at.written, kLargestRun) / outPerIn);
        if (take == 0) return at;
        Out* target = dest + at.written;
        const In* source = at.next;
        const UErrorCode error =
            direction.run(&target, target + take * outPerIn, &source, source + take, take == left);
        source -= direction.pending();
        direction.reset();
        if (U_FAILURE(error) || source == at.next) return at;
        at = {source, static_cast<size_t>(target - dest)};
    }
    return at;
}

// The units the whole text gives, counted in ICU calls into a scratch buffer; the start of the
// text when a character does not convert.
template <typename Direction, typename In = typename Direction::In,
          typename Out = typename Direction::Out>
Position<In> countRuns(const Direction& direction, const In* src, const In* end) {
    Out scratch[256];
    Position<In> counted{end, 0};
    const In* source = src;
    UErrorCode error = U_BUFFER_OVERFLOW_ERROR;
    while (error == U_BUFFER_OVERFLOW_ERROR) {
        Out* target = scratch;
        error = direction.run(&target, std::end(scratch), &source, end, true);
        counted.written += static_cast<size_t>(target - scratch);
    }
    direction.reset();
    return U_FAILURE(error) ? Position<In>{src, 0} : counted;
}

// Both whole-text conversions. ICU converts the text in runs as far as it converts clean and
// surely fits; the character walk does the rest, so it alone decides where the output is cut
// and which character fails, and the answers are those of a walk over the whole text.
template <typename Direction, typename In = typename Direction::In,
          typename Out = typename Direction::Out>
size_t convertText(const Direction& direction, Out* dest, const In* src, size_t n) {
    ErrnoResult errnoResult;
    if (src == nullptr) {
        errnoResult.fail(EINVAL);
        return kConversionError;
    }
    const In* end = src + std::char_traits<In>::length(src);
    Position<In> at{src, 0};
    if (direction) {
        at = dest == nullptr ? countRuns(direction, src, end)
                             : convertRuns(direction, dest, n, src, end);
    }
    size_t written = at.written;
    for (const In* p = at.next; *p != In();) {
        if (dest != nullptr && written == n) return written;
        Out piece[Direction::kPieceSize];
        size_t pieceLength = 0;
        const int taken = direction.convertOne(p, piece, pieceLength);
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
    const Decoded character = decodeOne(converter, s, n);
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
    const Decoded character = converter ? decodeOne(converter, s, n) : Decoded{kInvalid, 0};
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
        converter && !U16_IS_SURROGATE(c) ? encodeOne(converter, &c, 1, bytes) : kInvalid;
    if (length == kInvalid) {
        errnoResult.fail(EILSEQ);
        return kInvalid;
    }
    std::memcpy(out, bytes, static_cast<size_t>(length));
    return length;
}

size_t mbstowcs(char16_t* dest, const char* src, size_t n) {
    ConverterLease converter(kAnsiCodePage, Unconvertible::Stop);
    return convertText(ToWide(converter), dest, src, n);
}

size_t wcstombs(char* dest, const char16_t* src, size_t n) {
    ConverterLease converter(kAnsiCodePage, Unconvertible::Stop);
    return convertText(ToNarrow(converter), dest, src, n);
}

}  // namespace platform::crt
