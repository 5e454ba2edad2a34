// CharClassTest.cpp - the character-class table as generated from the Unicode 3.1 database (rows,
// order, flag counts) and the four character tests on both sides of 0x80 and at the range rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "morlib/CharClass.h"
#include "morlib/CharClassTable.h"

using namespace MorlibKQ500;

namespace {

TEST(CharClassTable, RowsAndFlagCountsOfTheDatabase) {
    std::map<uint8_t, int> rowsByFlags;
    for (const CharClassRow& row : CharClassTable) {
        ++rowsByFlags[row.flags];
        EXPECT_EQ(row.zero, 0) << std::hex << row.code;
    }
    const std::map<uint8_t, int> expected = {
        {kCharAlpha, 5272},
        {kCharAlpha | kCharLower, 779},
        {kCharAlpha | kCharUpper, 661},
        {kCharAlpha | kCharLower | kCharUpper, 31},  // title case
        {kCharSpace, 16},
        {kCharPunct, 275},
        {kCharDigit, 188},
    };
    EXPECT_EQ(rowsByFlags, expected);
    EXPECT_EQ(std::size(CharClassTable), 7222u);
}

TEST(CharClassTable, SortedFromNoBreakSpaceToTheLastHalfwidthLetter) {
    EXPECT_EQ(CharClassTable[0].code, 0x00A0);
    EXPECT_EQ(CharClassTable[kCharClassRowCount - 1].code, 0xFFDC);
    for (size_t i = 1; i < kCharClassRowCount; ++i)
        EXPECT_LT(CharClassTable[i - 1].code, CharClassTable[i].code) << "row " << i;
}

struct ClassCase {
    char16_t c;
    bool alpha, lower, space, digit;
};

const ClassCase kClasses[] = {
    // Below 0x80: the C runtime's classes.
    {u'a', true, true, false, false},
    {u'Z', true, false, false, false},
    {u'7', false, false, false, true},
    {u' ', false, false, true, false},
    {u'\t', false, false, true, false},
    {u'\r', false, false, true, false},
    {u'_', false, false, false, false},
    {0x007F, false, false, false, false},
    {0x0000, false, false, false, false},
    // From 0x80 on: the table; controls and unlisted characters have no class.
    {0x0080, false, false, false, false},
    {0x0085, false, false, false, false},  // next line: a control, not white space here
    {0x00A0, false, false, true, false},   // no-break space
    {0x00B5, true, true, false, false},    // micro sign, a lower-case letter
    {0x00C0, true, false, false, false},
    {0x00E0, true, true, false, false},
    {0x00D7, false, false, false, false},  // multiplication sign, a symbol
    {0x01C5, true, true, false, false},    // title case counts as lower (and upper) case
    {0x0661, false, false, false, true},   // Arabic-Indic digit one
    {0x0966, false, false, false, true},   // Devanagari digit zero
    {0xFF10, false, false, false, true},   // fullwidth digit zero
    {0x3000, false, false, true, false},   // ideographic space
    {0x2028, false, false, false, false},  // line separator is not a space separator
    {0x2029, false, false, false, false},
    {0x3400, true, false, false, false},  // CJK extension A: first and last rows only
    {0x3401, false, false, false, false},
    {0x4DB5, true, false, false, false},
    {0x4E00, true, false, false, false},  // CJK ideographs
    {0x4E01, false, false, false, false},
    {0x9FA5, true, false, false, false},
    {0x9FA6, false, false, false, false},
    {0xAC00, true, false, false, false},  // Hangul syllables
    {0xAC01, false, false, false, false},
    {0xD7A3, true, false, false, false},
    {0xD800, false, false, false, false},  // a surrogate
    {0xFFDC, true, false, false, false},   // the last row
    {0xFFDD, false, false, false, false},
    {0xFFFD, false, false, false, false},  // above the last row
    {0xFFFF, false, false, false, false},
};

TEST(CharClass, BothSidesOfTheTable) {
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.c));
        EXPECT_EQ(IsAlphaChar(c.c), c.alpha);
        EXPECT_EQ(IsLowerChar(c.c), c.lower);
        EXPECT_EQ(IsSpaceChar(c.c), c.space);
        EXPECT_EQ(IsDigitChar(c.c), c.digit);
    }
}

// Every row answers its own flags, and the code between two rows answers none.
TEST(CharClass, EveryRowAnswersItsFlags) {
    for (size_t i = 0; i < kCharClassRowCount; ++i) {
        const CharClassRow& row = CharClassTable[i];
        ASSERT_EQ(IsAlphaChar(row.code), (row.flags & kCharAlpha) != 0) << std::hex << row.code;
        ASSERT_EQ(IsLowerChar(row.code), (row.flags & kCharLower) != 0) << std::hex << row.code;
        ASSERT_EQ(IsSpaceChar(row.code), (row.flags & kCharSpace) != 0) << std::hex << row.code;
        ASSERT_EQ(IsDigitChar(row.code), (row.flags & kCharDigit) != 0) << std::hex << row.code;
        if (i + 1 < kCharClassRowCount && CharClassTable[i + 1].code > row.code + 1) {
            auto gap = static_cast<char16_t>(row.code + 1);
            ASSERT_FALSE(IsAlphaChar(gap) || IsLowerChar(gap) || IsSpaceChar(gap) ||
                         IsDigitChar(gap))
                << std::hex << static_cast<unsigned>(gap);
        }
    }
}

}  // namespace
