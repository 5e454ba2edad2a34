// NumberTextTest.cpp - integers to narrow and UTF-16 text (signs, two's complement, radixes and
// the refused ones) through the digit writer and its callers, the shared small-number caches, and
// the text-to-integer parser.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "StringText.h"
#include "ThreadRun.h"
#include "morlib/NumberDigits.h"
#include "morlib/NumberStrings.h"
#include "morlib/NumberText.h"
#include "morlib/ParseNumber.h"

using namespace MorlibKQ500;

// Radix 10 writes a minus sign; the other radixes write the 32-bit two's complement, so -255 in
// radix 16 is 2^32 - 255, FFFFFF01.
TEST(NumberText, WritesSignedAndUnsignedText) {
    struct Case {
        int value;
        int radix;
        const char* expected;
    };
    // clang-format off
    const Case signedCases[] = {
        {0, 10, "0"},       {7, 10, "7"},          {-255, 10, "-255"},
        {-255, 16, "FFFFFF01"}, {255, 16, "FF"},   {INT32_MIN, 10, "-2147483648"},
        {INT32_MAX, 10, "2147483647"}, {5, 2, "101"}, {35, 36, "Z"},
        {10, 1, ""},        {10, 37, ""},          // radixes without digits
    };
    // clang-format on
    for (const auto& c : signedCases) {
        EXPECT_STREQ(IntToSAnsiString(c.value, c.radix).c_str(), c.expected)
            << c.value << " radix " << c.radix;
    }
    EXPECT_STREQ(UIntToSAnsiString(4294967295u, 10).c_str(), "4294967295");
    EXPECT_STREQ(UIntToSAnsiString(0, 16).c_str(), "0");
    EXPECT_STREQ(UIntToSAnsiString(0xDEADBEEF, 16).c_str(), "DEADBEEF");
}

TEST(NumberText, WritesWideDigitsOfEveryWidth) {
    // Binary needs the most room: 64 digits for UINT64_MAX plus the terminator, which the returned
    // count leaves out.
    char16_t out[kMaxDigitText];
    EXPECT_EQ(WriteSignedDigits(out, INT64_MIN, 10), 20u);
    EXPECT_EQ(std::u16string(out), u"-9223372036854775808");
    EXPECT_EQ(WriteUnsignedDigits(out, uint64_t{0}, 10), 1u);
    EXPECT_EQ(std::u16string(out), u"0");
    EXPECT_EQ(WriteUnsignedDigits(out, UINT64_MAX, 2), 64u);
    EXPECT_EQ(std::u16string(out), std::u16string(64, u'1'));
    // The argument's type sets the width: -1 is an int here, so it gives eight F digits, not
    // sixteen.
    EXPECT_EQ(WriteSignedDigits(out, -1, 16), 8u);
    EXPECT_EQ(std::u16string(out), u"FFFFFFFF");
}

namespace {

// Runs a wide conversion into a buffer of the documented size, checking the answer against the
// text written and that nothing is written past the terminator.
template <typename Convert>
std::string wide(Convert convert) {
    // The extra unit lies at index kMaxDigitText, the first one past the documented size, and must
    // still hold '#' after the call.
    char16_t buffer[kMaxDigitText + 1];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    uint32_t written = convert(buffer);
    std::string narrow;
    for (uint32_t i = 0; i < written; ++i) narrow += static_cast<char>(buffer[i]);
    // A refused radix returns 0, so this also requires it to leave a terminator at index 0.
    EXPECT_EQ(buffer[written], u'\0');
    EXPECT_EQ(buffer[kMaxDigitText], u'#');
    return narrow;
}

// For values that fit 32 bits the two texts part only where a negative is written in two's
// complement: INT32_MIN in radix 16 is 80000000, and FFFFFFFF80000000 once sign-extended to 64
// bits.
struct SignedCase {
    int64_t value;
    int radix;
    const char* text32;  // IntToWideText and IntToSAnsiString (value cut to 32 bits)
    const char* text64;  // Int64ToWideText
};

// In radix 8 a digit takes three bits. For -8 the leading digit is 3 in 32 bits, where two bits
// are left over, and 1 in 64 bits, where one is.
const SignedCase kSigned[] = {
    {0, 10, "0", "0"},
    {-255, 10, "-255", "-255"},
    {-255, 16, "FFFFFF01", "FFFFFFFFFFFFFF01"},
    {255, 16, "FF", "FF"},
    {-1, 2, "11111111111111111111111111111111",
     "1111111111111111111111111111111111111111111111111111111111111111"},
    {35, 36, "Z", "Z"},
    {-1, 36, "1Z141Z3", "3W5E11264SGSF"},
    {INT32_MIN, 10, "-2147483648", "-2147483648"},
    {INT32_MAX, 10, "2147483647", "2147483647"},
    {INT32_MIN, 16, "80000000", "FFFFFFFF80000000"},
    {-8, 8, "37777777770", "1777777777777777777770"},
};

TEST(NumberText, SignedTextInEveryRadix) {
    for (const SignedCase& c : kSigned) {
        SCOPED_TRACE(testing::Message() << c.value << " radix " << c.radix);
        auto value32 = static_cast<int>(c.value);
        EXPECT_EQ(wide([&](char16_t* b) { return IntToWideText(b, value32, c.radix); }), c.text32);
        EXPECT_EQ(text(IntToSAnsiString(value32, c.radix)), c.text32);
        EXPECT_EQ(wide([&](char16_t* b) { return Int64ToWideText(b, c.value, c.radix); }),
                  c.text64);
    }
}

// The magnitude 9223372036854775808 is INT64_MAX + 1, so negating the value as int64_t would
// overflow. In radix 2 just the sign bit is set, a 1 before 63 zeros.
TEST(NumberText, MostNegativeSixtyFourBitValueKeepsItsMagnitude) {
    EXPECT_EQ(wide([](char16_t* b) { return Int64ToWideText(b, INT64_MIN, 10); }),
              "-9223372036854775808");
    EXPECT_EQ(wide([](char16_t* b) { return Int64ToWideText(b, INT64_MIN, 2); }),
              "1" + std::string(63, '0'));
}

// Zero must still produce one digit. 1295 is 35 * 36 + 35, the largest two-digit number in radix
// 36, hence ZZ.
TEST(NumberText, UnsignedText) {
    EXPECT_EQ(wide([](char16_t* b) { return UInt64ToWideText(b, 0, 10); }), "0");
    char16_t zero[kMaxDigitText];
    EXPECT_EQ(UInt64ToWideText(zero, 0, 10), 1u);
    EXPECT_EQ(wide([](char16_t* b) { return UInt64ToWideText(b, UINT64_MAX, 10); }),
              "18446744073709551615");
    EXPECT_EQ(wide([](char16_t* b) { return UInt64ToWideText(b, UINT64_MAX, 2); }),
              std::string(64, '1'));
    EXPECT_EQ(wide([](char16_t* b) { return UIntToWideText(b, UINT32_MAX, 10); }), "4294967295");
    EXPECT_EQ(wide([](char16_t* b) { return UIntToWideText(b, 0xABCDu, 16); }), "ABCD");
    EXPECT_EQ(text(UIntToSAnsiString(UINT32_MAX, 16)), "FFFFFFFF");
    EXPECT_EQ(text(UIntToSAnsiString(1295, 36)), "ZZ");
}

// Widening to int keeps the sign of a short and the full range of an unsigned short, so USHRT_MAX
// is 65535 and not -1.
TEST(NumberText, ShortsAreDecimalAndWidenedFirst) {
    EXPECT_EQ(text(ShortToSAnsiString(SHRT_MIN)), "-32768");
    EXPECT_EQ(text(ShortToSAnsiString(-1)), "-1");
    EXPECT_EQ(text(ShortToSAnsiString(SHRT_MAX)), "32767");
    EXPECT_EQ(text(UShortToSAnsiString(USHRT_MAX)), "65535");
    EXPECT_EQ(text(UShortToSAnsiString(0)), "0");
}

// Radix 0 would divide by zero and radix 1 never end; both, and radixes without digit letters,
// give the empty text.
TEST(NumberText, RadixOutsideTwoToThirtySixGivesEmptyText) {
    for (int radix : {0, 1, -10, 37, 100}) {
        SCOPED_TRACE(testing::Message() << "radix " << radix);
        EXPECT_EQ(wide([&](char16_t* b) { return UIntToWideText(b, 12345u, radix); }), "");
        EXPECT_EQ(wide([&](char16_t* b) { return IntToWideText(b, -12345, radix); }), "");
        // Zero has a digit in an accepted radix, so this checks that the refusal covers it too.
        EXPECT_EQ(wide([&](char16_t* b) { return UInt64ToWideText(b, 0, radix); }), "");
        EXPECT_EQ(wide([&](char16_t* b) { return Int64ToWideText(b, INT64_MIN, radix); }), "");
        EXPECT_TRUE(UIntToSAnsiString(7u, radix).isEmpty());
        EXPECT_TRUE(IntToSAnsiString(-7, radix).isEmpty());
    }
}

TEST(NumberText, NullWideBufferWritesNothing) {
    EXPECT_EQ(IntToWideText(nullptr, -5, 10), 0u);
    EXPECT_EQ(UIntToWideText(nullptr, 5, 10), 0u);
    EXPECT_EQ(Int64ToWideText(nullptr, 5, 10), 0u);
    EXPECT_EQ(UInt64ToWideText(nullptr, 5, 10), 0u);
}

TEST(NumberStrings, HoldTheTextsOfTheirIndexes) {
    for (int i = 0; i < kNumberStringCount; ++i)
        EXPECT_EQ(text(NumberStrings(i)), std::to_string(i));
    for (int i = 0; i < kTwoDigitStringCount; ++i)
        EXPECT_EQ(text(TwoDigitStrings(i)), "0" + std::to_string(i));
}

// Repeated calls give a reference to the same element, and a copied SAnsiString still points to
// the same characters, so taking a copy duplicates no text.
TEST(NumberStrings, AreSharedNotCopied) {
    const SAnsiString& first = NumberStrings(42);
    EXPECT_EQ(&NumberStrings(42), &first);
    SAnsiString copy = first;
    EXPECT_EQ(copy.getStringBuffer(), first.getStringBuffer());
    EXPECT_EQ(&TwoDigitStrings(7), &TwoDigitStrings(7));
}

// Each count is the first index past its cache; such an index gives an empty string instead of a
// failure.
TEST(NumberStrings, IndexOutOfRangeAnswersTheEmptyString) {
    for (int index : {-1, kNumberStringCount, INT_MAX}) EXPECT_TRUE(NumberStrings(index).isEmpty());
    for (int index : {-1, kTwoDigitStringCount}) EXPECT_TRUE(TwoDigitStrings(index).isEmpty());
}

// Each test runs in a process of its own, so this is the caches' first use: every thread must
// see one complete array.
TEST(NumberStrings, FirstUseFromManyThreadsBuildsOneArray) {
    constexpr int kThreads = 8;
    std::vector<const SAnsiString*> numbers(kThreads), twoDigits(kThreads);
    std::vector<std::string> texts(kThreads);
    // Each thread writes only its own slot t, so the vectors need no lock. The text is read inside
    // the thread, right at first use, where a half-built array would show.
    threadrun::runTogether(kThreads, [&](int t) {
        numbers[t] = &NumberStrings(99);
        twoDigits[t] = &TwoDigitStrings(0);
        texts[t] = text(*numbers[t]) + text(*twoDigits[t]);
    });
    // Equal addresses mean that the threads saw the same array; 9900 is 99 from the first cache
    // followed by 00 from the second.
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(numbers[t], numbers[0]);
        EXPECT_EQ(twoDigits[t], twoDigits[0]);
        EXPECT_EQ(texts[t], "9900");
    }
}

struct ParseCase {
    const char* text;
    bool accepted;
    int64_t value;  // 0 whenever refused
};

// INT64_MAX / 10 is 922337203685477580 with remainder 7, so after that prefix a last digit of 7 is
// in range, 8 only with a minus sign, and 9 not at all. A text that ends before any digit, such as
// a lone minus, is accepted as 0, while a plus sign, a second minus or a letter is refused.
const ParseCase kDriverParses[] = {
    {"", true, 0},
    {"-", true, 0},
    {"0", true, 0},
    {"-0", true, 0},
    {"42", true, 42},
    {"-42", true, -42},
    {"007", true, 7},
    {"12.5", true, 12},   // '.' ends the number
    {"12 34", true, 12},  // so does ' '
    {" 12", true, 0},     // before any digit
    {"-.5", true, 0},
    {"+5", false, 0},
    {"1e3", false, 0},
    {"0x10", false, 0},  // 'x' is skipped only in radix 16
    {"--1", false, 0},
    {"1-", false, 0},
    {"12a", false, 0},
    {"9223372036854775807", true, INT64_MAX},
    {"9223372036854775808", false, 0},
    {"92233720368547758070", false, 0},
    {"-9223372036854775808", true, INT64_MIN},
    {"-9223372036854775809", false, 0},
    {"-92233720368547758080", false, 0},
    {"-9223372036854775810", false, 0},
    {"922337203685477580", true, 922337203685477580},
    {"9223372036854775807.99", true, INT64_MAX},
};

TEST(ParseNumber, DriverArgumentsAcceptExactlyTheSixtyFourBitRange) {
    for (const ParseCase& c : kDriverParses) {
        // The start value shows that a refused text sets the output to 0 instead of leaving it
        // alone.
        int64_t value = 12345;
        bool accepted = ParseNumber(SAnsiString(c.text), value, kParseNumberMaximum,
                                    kParseNumberMaximumDiv10, 10, true);
        EXPECT_EQ(accepted, c.accepted) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

struct RadixParseCase {
    const char* text;
    int radix;
    bool negativesAllowed;
    bool accepted;
    int64_t value;
};

// Letters count from 10 in either case, so zZ in radix 36 is 35 * 36 + 35. A digit equal to the
// radix is refused, as 9 is in radix 9, and so is a leading minus where negatives are not allowed.
const RadixParseCase kRadixParses[] = {
    {"ff", 16, true, true, 255},
    {"0x1F", 16, true, true, 31},
    {"0X1f", 16, true, true, 31},
    {"1x2X3", 16, true, true, 0x123},  // skipped wherever it stands
    {"-0x80", 16, true, true, -128},
    {"G", 16, true, false, 0},
    {"7FFFFFFFFFFFFFFF", 16, true, true, INT64_MAX},
    {"8000000000000000", 16, true, false, 0},
    {"-8000000000000000", 16, true, true, INT64_MIN},
    {"-8000000000000001", 16, true, false, 0},
    {"zZ", 36, true, true, 35 * 36 + 35},
    {"x", 36, true, true, 33},  // a digit, not skipped, outside radix 16
    {"101", 2, true, true, 5},
    {"102", 2, true, false, 0},
    {"a", 10, true, false, 0},
    {"9", 9, true, false, 0},
    {"b", 11, true, false, 0},
    {"-1", 10, false, false, 0},
    {"1", 10, false, true, 1},
};

TEST(ParseNumber, OtherRadixesAndSigns) {
    for (const RadixParseCase& c : kRadixParses) {
        int64_t value = 12345;
        // The parser takes the quotient ready-made beside the maximum, so it must match the radix;
        // for radix 16 it is 0x07FFFFFFFFFFFFFF.
        const int64_t quotient = INT64_MAX / c.radix;
        bool accepted = ParseNumber(SAnsiString(c.text), value, INT64_MAX, quotient, c.radix,
                                    c.negativesAllowed);
        EXPECT_EQ(accepted, c.accepted) << '"' << c.text << "\" radix " << c.radix;
        EXPECT_EQ(value, c.value) << '"' << c.text << "\" radix " << c.radix;
    }
}

// Radix 2 divides the maximum + 1, so the most negative value ends in a multiplication that lands
// exactly on it with a last digit 0.
TEST(ParseNumber, MostNegativeValueInRadixTwo) {
    // Before the last digit the magnitude is 2^62, already one above the quotient 2^62 - 1, yet
    // doubling it gives 2^63, exactly that of INT64_MIN. A limit check that only compared with the
    // quotient would refuse it.
    int64_t value = 0;
    EXPECT_TRUE(ParseNumber(SAnsiString(("-1" + std::string(63, '0')).c_str()), value, INT64_MAX,
                            INT64_MAX / 2, 2, true));
    EXPECT_EQ(value, INT64_MIN);
    EXPECT_FALSE(ParseNumber(SAnsiString(("-1" + std::string(62, '0') + "1").c_str()), value,
                             INT64_MAX, INT64_MAX / 2, 2, true));
    // Without the sign, 2^63 is one above INT64_MAX.
    EXPECT_FALSE(ParseNumber(SAnsiString(("1" + std::string(63, '0')).c_str()), value, INT64_MAX,
                             INT64_MAX / 2, 2, true));
}

// A negative may go one past the maximum, as INT64_MIN does past INT64_MAX: with 1000 the range is
// -1001 to 1000. The quotient passed is 1000 / 10.
TEST(ParseNumber, SmallerMaximum) {
    struct Case {
        const char* text;
        bool accepted;
        int64_t value;
    };
    const Case cases[] = {{"1000", true, 1000},
                          {"1001", false, 0},
                          {"-1001", true, -1001},
                          {"-1002", false, 0},
                          {"999", true, 999}};
    for (const Case& c : cases) {
        int64_t value = 12345;
        EXPECT_EQ(ParseNumber(SAnsiString(c.text), value, 1000, 100, 10, true), c.accepted)
            << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// The length argument keeps all three characters: 1, a zero byte written as one octal escape, and
// 2. Stopping at the zero byte would accept the text as 1.
TEST(ParseNumber, EmbeddedTerminatorIsNotADigit) {
    int64_t value = 5;
    EXPECT_FALSE(ParseNumber(SAnsiString("1\0002", 3), value, kParseNumberMaximum,
                             kParseNumberMaximumDiv10, 10, true));
    EXPECT_EQ(value, 0);
}

}  // namespace
