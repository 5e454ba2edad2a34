// WideStringTest.cpp - operations of the UTF-16 string: equality, collation, search, sub-strings,
// appends and deletion.
#include <gtest/gtest.h>

#include <string>

#include "StringText.h"
#include "morlib/SWCharString.h"

using namespace MorlibKQ500;

// Each test builds its own strings from short literals, so the tests share no state and can run in
// any order. Searches answer with iterators, checked as begin() plus an offset, with end()
// standing for not found. Sub-strings are compared by content through text(), or by buffer address
// where the point is that no copy was made.
TEST(WideString, EqualityCountsLengthAndUnits) {
    SWCharString abc(u"abc");
    EXPECT_TRUE(abc == SWCharString(u"abc"));
    EXPECT_FALSE(abc == SWCharString(u"abd"));
    EXPECT_TRUE(abc == u"abc");
    EXPECT_FALSE(abc == u"ab");
    EXPECT_FALSE(abc == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(SWCharString() == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(SWCharString() == u"");
    // A counted string with a 0 inside is longer than the text up to the 0.
    EXPECT_FALSE(SWCharString(u"ab", 3) == SWCharString(u"ab"));
}

TEST(WideString, CollatesWithAndWithoutCase) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int collate, compareNoCase;
    };
    // The rows separate collation from code order: "a" sorts before "B" although 0x61 is above
    // 0x42, and U+00E9 sorts before "f". "Table" follows "table" when case counts and equals it
    // when it does not.
    const Case cases[] = {
        {u"abc", u"abc", 0, 0}, {u"abc", u"ABD", -1, -1},  {u"Table", u"table", 1, 0},
        {u"a", u"B", -1, -1},   {u"\u00E9", u"f", -1, -1},
    };
    for (const auto& c : cases) {
        SWCharString a(c.a), b(c.b);
        int collate = a.collate(b);
        // Only the sign of collate() matters here, while compareNoCase() must answer exactly -1, 0
        // or 1.
        EXPECT_EQ(collate < 0 ? -1 : (collate > 0 ? 1 : 0), c.collate) << (&c - cases);
        EXPECT_EQ(a.compareNoCase(b), c.compareNoCase) << (&c - cases);
    }
}

TEST(WideString, FindsTextAndCharacters) {
    SWCharString s(u"db.owner.table");
    EXPECT_EQ(s.find(SWCharString(u"owner")), s.begin() + 3);
    EXPECT_EQ(s.find(SWCharString(u"")), s.begin());
    EXPECT_EQ(s.find(SWCharString(u"tables")), s.end());
    EXPECT_EQ(s.findChar(u'.'), s.begin() + 2);
    EXPECT_EQ(s.findCharFrom(s.begin() + 3, u'.'), s.begin() + 8);
    EXPECT_EQ(s.findChar(u'x'), s.end());
    EXPECT_EQ(s.reverseFindChar(u'.'), s.begin() + 8);
    EXPECT_EQ(s.reverseFindChar(u'x'), s.end());
    // The two end() iterators come from separate empty strings, so these must agree on one
    // position.
    EXPECT_EQ(SWCharString().reverseFindChar(u'.'), SWCharString().end());
    EXPECT_EQ(s.indexOf(s.begin() + 8), 8u);
    // A pointer from outside the string gives its length, an index that no unit has.
    EXPECT_EQ(s.indexOf(u"elsewhere"), s.getNChars());
    EXPECT_EQ(s.advance(s.begin(), 100), s.end());
}

TEST(WideString, SubStringsAreCutAtTheEndAndRightSharesTheWhole) {
    SWCharString s(u"abcdef");
    EXPECT_EQ(text(s.left(2)), u"ab");
    EXPECT_EQ(text(s.left(100)), u"abcdef");
    EXPECT_EQ(text(s.mid(4)), u"ef");
    EXPECT_EQ(text(s.mid(100)), u"");
    EXPECT_EQ(text(s.mid(2, 3)), u"cde");
    EXPECT_EQ(text(s.mid(2, 100)), u"cdef");
    EXPECT_EQ(text(s.mid(6, 1)), u"");
    EXPECT_EQ(text(s.right(2)), u"ef");
    // Asking for the whole length or more must hand back the same buffer, hence the comparison of
    // addresses instead of text.
    EXPECT_EQ(s.right(6).getStringBuffer(), s.getStringBuffer());
    EXPECT_EQ(s.right(60).getStringBuffer(), s.getStringBuffer());
    EXPECT_EQ(text(s.right(0)), u"");
    EXPECT_EQ(text(makeSWCharString(s.begin() + 3)), u"def");
}

TEST(WideString, AppendsStringsTextsAndUnits) {
    SWCharString s;
    s += SWCharString(u"ab");
    s += u"cd";
    s += static_cast<const char16_t*>(nullptr);
    s += u'e';
    // A zero unit adds nothing, as the null text above adds nothing: 2 + 2 + 1 leaves five units.
    s += char16_t(0);
    EXPECT_EQ(text(s), u"abcde");
    EXPECT_EQ(s.getNChars(), 5u);
}

TEST(WideString, DeletesRangesAndCharacters) {
    SWCharString s(u"Proc(x)");
    // This copy is made before the deletions and must keep its text, so deleting may not write
    // through a buffer that both strings use.
    SWCharString original(s);
    SWCharString::Iterator at = s.find(SWCharString(u"Proc("));
    s.deleteRange(at, 5);
    // After the first five units are gone "x)" is left, so the last index is 1.
    s.deleteAt(s.getNChars() - 1, 1);
    EXPECT_EQ(text(s), u"x");
    EXPECT_EQ(text(original), u"Proc(x)");

    SWCharString rest(u"abcdef");
    SWCharString::Iterator from = rest.begin() + 4;
    // Only two units follow index 4, so the count of 10 is cut, and the iterator passed in must
    // then equal the new end().
    rest.deleteRange(from, 10);
    EXPECT_EQ(text(rest), u"abcd");
    EXPECT_EQ(from, rest.end());
    rest.deleteAt(1);
    EXPECT_EQ(text(rest), u"acd");
    // Index 3 is just past the last unit of "acd" and 100 is far beyond it; neither call deletes
    // anything.
    rest.deleteAt(3, 2);
    rest.deleteAt(100);
    EXPECT_EQ(text(rest), u"acd");
    rest.deleteAt(1, 100);
    EXPECT_EQ(text(rest), u"a");
}
