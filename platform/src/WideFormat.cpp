// WideFormat.cpp - our printf-style formatter over char16_t: conversions are parsed one by one and
// written through one bounded writer that cuts at the end of the caller's buffer.
#include "platform/WideFormat.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>

#include "platform/CodePage.h"

namespace platform {
namespace {

// Formatting is one pass over the format text. formatWideV sets a BoundedWideWriter over the
// caller's buffer and has a FormatRun walk the format; at each '%' the run parses a Conversion,
// takes its argument and sends the padded result to the writer. Parsing and writing draw on the
// same argument list, so the order is fixed: a '*' width, a '*' precision, then the value. After a
// cut the rest of the format is still walked, but nothing more is stored, and finish must come
// last to terminate the text.
constexpr char16_t kNullText[] = u"(null)";
constexpr int kNoPrecision = -1;

// The caller's buffer: keeps the last unit for the terminator and notes what did not fit.
class BoundedWideWriter {
  public:
    // The size must be at least 1, which formatWideV checks: 0 would wrap round to a huge room. A
    // size of 8 leaves room for 7 units.
    BoundedWideWriter(char16_t* out, size_t size) : out_(out), room_(size - 1) {}

    void put(char16_t c) {
        if (length_ < room_) {
            out_[length_++] = c;
        } else {
            cut_ = true;
        }
    }
    void put(const char16_t* text, size_t count) {
        for (size_t i = 0; i < count && !cut_; ++i) put(text[i]);
    }
    void repeat(char16_t c, size_t count) {
        // Stopping at the cut keeps a huge width, up to INT_MAX, from looping on long after the
        // buffer is full.
        for (size_t i = 0; i < count && !cut_; ++i) put(c);
    }

    // Terminates the text and answers its length, or -1 when it was cut.
    int finish() {
        // A cut can fall between the halves of a surrogate pair; the lead left alone at the end is
        // dropped.
        if (cut_ && length_ > 0 && U16_IS_LEAD(out_[length_ - 1])) --length_;
        // length_ never exceeds room_, which is size - 1, so the terminator has its place even
        // after a cut.
        out_[length_] = u'\0';
        if (cut_ || length_ > static_cast<size_t>(INT_MAX)) return -1;
        return static_cast<int>(length_);
    }

  private:
    char16_t* out_;
    size_t room_;
    size_t length_ = 0;
    bool cut_ = false;
};

enum class ArgumentSize { Default, Short, Long, LongLong };

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    int precision = kNoPrecision;
    ArgumentSize size = ArgumentSize::Default;
    char16_t type = u'\0';
};

bool isDigitUnit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Reads a decimal count, saturating rather than overflowing.
int readCount(const char16_t*& p) {
    int value = 0;
    for (; isDigitUnit(*p); ++p) {
        const int digit = *p - u'0';
        // The test comes before the multiplication: 214748364 followed by 7 gives INT_MAX exactly,
        // followed by 8 it would overflow and saturates. Once there, further digits leave it at
        // INT_MAX.
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return value;
}

// Writes one format text; `args` is the caller's copy of the argument list.
class FormatRun {
  public:
    FormatRun(BoundedWideWriter& writer, uint32_t narrowCodePage, va_list& args)
        : writer_(writer), narrowCodePage_(narrowCodePage), args_(args) {}

    void run(const char16_t* format) {
        for (const char16_t* p = format; *p != u'\0';) {
            if (*p != u'%') {
                writer_.put(*p++);
                continue;
            }
            // Remembers the '%' so that a refused conversion can be copied whole: "%5q" comes out
            // as "%5q".
            const char16_t* start = p++;
            Conversion conversion;
            parse(p, conversion);
            if (!write(conversion)) {
                // Unknown conversion: copied as it stands, up to and with its type unit.
                if (*p != u'\0') ++p;
                writer_.put(start, static_cast<size_t>(p - start));
                continue;
            }
            ++p;
        }
    }

  private:
    void parse(const char16_t*& p, Conversion& conversion) {
        // Only '-' and '0' are flags. In "%+d" the '+' ends up as the type, so "%+" is copied as
        // unknown, "d" follows as plain text, and no argument is taken.
        for (;; ++p) {
            if (*p == u'-') {
                conversion.leftAlign = true;
            } else if (*p == u'0') {
                conversion.zeroPad = true;
            } else {
                break;
            }
        }
        if (*p == u'*') {
            ++p;
            const int width = va_arg(args_, int);
            if (width < 0) conversion.leftAlign = true;
            // INT_MIN has no positive counterpart in an int, so negating it would overflow.
            conversion.width = width == INT_MIN ? INT_MAX : (width < 0 ? -width : width);
        } else {
            conversion.width = readCount(p);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const int precision = va_arg(args_, int);
                conversion.precision = precision < 0 ? kNoPrecision : precision;
            } else {
                // A '.' without digits reads as precision 0, not as none: "%.s" writes no text.
                conversion.precision = readCount(p);
            }
        }
        conversion.size = parseSize(p);
        // The type unit is not stepped over here; run does that. In a format that ends early, such
        // as "50%", p thus stays on the terminator.
        conversion.type = *p;
    }

    static ArgumentSize parseSize(const char16_t*& p) {
        // Must be tried before the single 'l', or "%lld" would be read as Long with the type 'l'.
        // The && chain reads p[1] only when p[0] matched, so it does not pass the terminator.
        if (p[0] == u'l' && p[1] == u'l') {
            p += 2;
            return ArgumentSize::LongLong;
        }
        if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
            p += 3;
            return ArgumentSize::LongLong;
        }
        if (*p == u'l') {
            ++p;
            return ArgumentSize::Long;
        }
        if (*p == u'h') {
            ++p;
            return ArgumentSize::Short;
        }
        return ArgumentSize::Default;
    }

    // Writes a known conversion; false for one this formatter does not know.
    bool write(const Conversion& conversion) {
        switch (conversion.type) {
            case u'd':
            case u'i':
                writeSigned(conversion);
                return true;
            case u'u':
                writeNumber(conversion, takeUnsigned(conversion.size), 10, false, false);
                return true;
            case u'x':
                writeNumber(conversion, takeUnsigned(conversion.size), 16, false, false);
                return true;
            case u'X':
                writeNumber(conversion, takeUnsigned(conversion.size), 16, true, false);
                return true;
            case u'c':
                writeUnit(conversion);
                return true;
            case u's':
                writeString(conversion);
                return true;
            case u'%':
                writer_.put(u'%');
                return true;
            default:
                return false;
        }
    }

    unsigned long long takeUnsigned(ArgumentSize size) {
        switch (size) {
            case ArgumentSize::Short:
                // A short argument arrives promoted to int, so it is taken at that size and then
                // narrowed: 65537 under "%hu" prints 1.
                return static_cast<unsigned short>(va_arg(args_, unsigned));
            case ArgumentSize::Long:
                return va_arg(args_, unsigned long);
            case ArgumentSize::LongLong:
                return va_arg(args_, unsigned long long);
            default:
                return va_arg(args_, unsigned);
        }
    }

    long long takeSigned(ArgumentSize size) {
        switch (size) {
            case ArgumentSize::Short:
                // Narrowing brings the sign back from the low 16 bits: 40000 under "%hd" prints
                // -25536.
                return static_cast<short>(va_arg(args_, int));
            case ArgumentSize::Long:
                return va_arg(args_, long);
            case ArgumentSize::LongLong:
                return va_arg(args_, long long);
            default:
                return va_arg(args_, int);
        }
    }

    void writeSigned(const Conversion& conversion) {
        const long long value = takeSigned(conversion.size);
        const bool negative = value < 0;
        // Subtracting in unsigned arithmetic also gives the right magnitude for the lowest long
        // long, whose negation would overflow.
        const unsigned long long magnitude = negative
                                                 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        writeNumber(conversion, magnitude, 10, false, negative);
    }

    // Lays a number out as spaces, sign, zeros, digits. For -5 under "%6.3d" there is 1 digit and
    // 2 zeros, so the body is 4 with the sign and 2 spaces go before it: "  -005".
    void writeNumber(const Conversion& conversion, unsigned long long value, unsigned radix,
                     bool upper, bool negative) {
        const char16_t* digitSet = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
        char16_t digits[24];  // 64 bits in decimal is 20 digits
        size_t count = 0;
        // The value 0 yields no digits at all; the default minimum of 1 then supplies its single
        // '0' through zeros.
        for (; value != 0; value /= radix) digits[count++] = digitSet[value % radix];
        // Digits are gathered lowest first; a precision of 0 prints no digit for the value 0.
        const size_t minimum =
            conversion.precision == kNoPrecision ? 1 : static_cast<size_t>(conversion.precision);
        const size_t zeros = minimum > count ? minimum - count : 0;
        const size_t body = (negative ? 1 : 0) + zeros + count;
        const size_t width = static_cast<size_t>(conversion.width);
        const size_t padding = width > body ? width - body : 0;
        // Left alignment or a precision switches zero padding off: 7 under "%05.3d" gives "  007",
        // while -42 under "%06d" gives "-00042", with the padding after the sign.
        const bool padWithZeros =
            conversion.zeroPad && !conversion.leftAlign && conversion.precision == kNoPrecision;

        if (!conversion.leftAlign && !padWithZeros) writer_.repeat(u' ', padding);
        if (negative) writer_.put(u'-');
        if (padWithZeros) writer_.repeat(u'0', padding);
        writer_.repeat(u'0', zeros);
        while (count > 0) writer_.put(digits[--count]);
        if (conversion.leftAlign) writer_.repeat(u' ', padding);
    }

    void writeString(const Conversion& conversion) {
        // Only 'h' selects narrow text; "%s", "%ls" and "%lls" all take a UTF-16 pointer.
        if (conversion.size == ArgumentSize::Short) {
            const char* narrow = va_arg(args_, const char*);
            if (narrow == nullptr)
                return writeText(conversion, kNullText, std::size(kNullText) - 1);
            // The whole narrow text is converted before any precision applies, so it must be
            // terminated, and the precision counts UTF-16 units, not bytes.
            const std::u16string wide = narrowToWide(narrowCodePage_, narrow);
            return writeText(conversion, wide.data(), wide.size());
        }
        const char16_t* wide = va_arg(args_, const char16_t*);
        if (wide == nullptr) return writeText(conversion, kNullText, std::size(kNullText) - 1);
        // With a precision the text is read no further than that, terminated or not.
        size_t length = 0;
        const auto limit = static_cast<size_t>(conversion.precision);
        // The limit is tested before the unit is read, so a precision of 3 never touches wide[3].
        while ((conversion.precision == kNoPrecision || length < limit) && wide[length] != u'\0')
            ++length;
        writeText(conversion, wide, length);
    }

    // One unit; a precision does not apply to it.
    void writeUnit(Conversion conversion) {
        // A char16_t is promoted to int in a variable argument list and has to be taken as one.
        const auto unit = static_cast<char16_t>(va_arg(args_, int));
        conversion.precision = kNoPrecision;
        writeText(conversion, &unit, 1);
    }

    void writeText(const Conversion& conversion, const char16_t* text, size_t length) {
        if (conversion.precision != kNoPrecision) {
            // The precision cuts first and the width then pads what is left: "abc" under "%-5.2s"
            // gives "ab   ".
            length = std::min(length, static_cast<size_t>(conversion.precision));
        }
        const size_t width = static_cast<size_t>(conversion.width);
        const size_t padding = width > length ? width - length : 0;
        if (!conversion.leftAlign) writer_.repeat(u' ', padding);
        writer_.put(text, length);
        if (conversion.leftAlign) writer_.repeat(u' ', padding);
    }

    BoundedWideWriter& writer_;
    uint32_t narrowCodePage_;
    // A reference, so that each va_arg advances the one cursor that formatWideV opened and later
    // ends.
    va_list& args_;
};

}  // namespace

int formatWideV(char16_t* out, size_t size, uint32_t narrowCodePage, const char16_t* format,
                va_list args) {
    if (out == nullptr || size == 0) return -1;
    BoundedWideWriter writer(out, size);
    // A null format leaves an empty, terminated text and answers 0.
    if (format == nullptr) return writer.finish();
    va_list cursor;
    // Working on a copy leaves the caller's list where it was. It also gives FormatRun a true
    // va_list to refer to, since on platforms where va_list is an array the parameter is only a
    // pointer.
    va_copy(cursor, args);
    FormatRun(writer, narrowCodePage, cursor).run(format);
    va_end(cursor);
    return writer.finish();
}

int formatWide(char16_t* out, size_t size, uint32_t narrowCodePage, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = formatWideV(out, size, narrowCodePage, format, args);
    va_end(args);
    return written;
}

}  // namespace platform
