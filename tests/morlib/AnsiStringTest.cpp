// AnsiStringTest.cpp - operations of the narrow string on single-byte text: comparison, search,
// iterators, sub-strings, stream appends, deletion and replacement.
#include <gtest/gtest.h>

#include <string>

#include "StringText.h"
#include "morlib/SAnsiString.h"

using namespace MorlibKQ500;

// Each row pins the exact -1, 0 or 1 of three orders. For "abc" and "ABD", 'a' (0x61) lies above
// 'A' (0x41), so compare gives 1; without case 'c' lies below 'd', so compareNoCase gives -1. The
// == operator must agree with compare, being true just where that column is 0.
TEST(AnsiString, ComparesOrdinallyByLengthAndWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        int compare, compareBinary, compareNoCase;
    };
    // clang-format off
    const Case cases[] = {
        {"abc", "abc", 0, 0, 0},
        {"abc", "ABD", 1, 1, -1},
        {"zz", "aaa", 1, -1, 1},   // the shorter string first in the binary order
        {"aaa", "aab", -1, -1, -1},
        {"", "a", -1, -1, -1},
        {"\xE9", "e", 1, 1, 1},    // bytes compare unsigned
    };
    // clang-format on
    for (const auto& c : cases) {
        SAnsiString a(c.a), b(c.b);
        EXPECT_EQ(a.compare(b), c.compare) << c.a << " / " << c.b;
        EXPECT_EQ(a.compareBinary(b), c.compareBinary) << c.a << " / " << c.b;
        EXPECT_EQ(a.compareNoCase(b), c.compareNoCase) << c.a << " / " << c.b;
        EXPECT_EQ(a == b, c.compare == 0) << c.a << " / " << c.b;
    }
    // For unequal texts only the sign of collate is pinned, not its size.
    EXPECT_EQ(SAnsiString("abc").collate(SAnsiString("abd")) < 0, true);
    EXPECT_EQ(SAnsiString("abc").collate(SAnsiString("abc")), 0);
}

TEST(AnsiString, FindsTextAndCharacters) {
    SAnsiString s("Proc(name)");
    EXPECT_EQ(s.find(SAnsiString("Proc(")), s.begin());
    EXPECT_EQ(s.find(SAnsiString("name")), s.begin() + 5);
    EXPECT_EQ(s.find(SAnsiString("names")), s.end());
    EXPECT_EQ(s.find(SAnsiString("")), s.begin());
    // An empty text gives end even for the empty search text, where a non-empty text gives begin.
    // The two sides are separate strings, so this holds only while empty strings yield the same
    // end position.
    EXPECT_EQ(SAnsiString().find(SAnsiString("")), SAnsiString().end());
    EXPECT_EQ(SAnsiString().find(SAnsiString("a")), SAnsiString().end());

    EXPECT_EQ(s.findChar(SMBChar('(')), s.begin() + 4);
    EXPECT_EQ(s.findChar(SMBChar('x')), s.end());
    // The search starts at 'n', offset 5, but the result is still a position in the whole text:
    // 'e' is at offset 8.
    EXPECT_EQ(s.findCharFrom(s.begin() + 5, SMBChar('e')), s.begin() + 8);
    EXPECT_EQ(s.findChar(SMBChar()), s.end());
}

TEST(AnsiString, IteratorsCountAndWalkCharacters) {
    SAnsiString s("abc");
    EXPECT_EQ(s.indexOf(s.begin()), 0u);
    EXPECT_EQ(s.indexOf(s.begin() + 2), 2u);
    EXPECT_EQ(s.indexOf(s.end()), 3u);
    // These characters equal those of s but lie at another address, so a position is judged by
    // where it points, not by what it points at.
    const char* foreign = "abc";
    EXPECT_EQ(s.indexOf(foreign), 3u);  // not of this text: the whole count

    EXPECT_EQ(s.nextChar(s.begin()), s.begin() + 1);
    EXPECT_EQ(s.nextChar(s.end()), s.end());
    EXPECT_EQ(s.advance(s.begin(), 2), s.begin() + 2);
    EXPECT_EQ(s.advance(s.begin(), 10), s.end());
    EXPECT_TRUE(s.charAt(s.begin() + 1) == SMBChar('b'));
    EXPECT_TRUE(s.charAt(s.end()).isEmpty());
    EXPECT_TRUE(s.getAt(2) == SMBChar('c'));
    EXPECT_TRUE(s.getAt(3).isEmpty());
    EXPECT_TRUE(s.getAt(100).isEmpty());
}

TEST(AnsiString, SubStringsAreCutAtTheEnd) {
    SAnsiString s("abcdef");
    EXPECT_EQ(text(s.left(2)), "ab");
    EXPECT_EQ(text(s.left(0)), "");
    EXPECT_EQ(text(s.left(100)), "abcdef");
    EXPECT_EQ(text(s.mid(4)), "ef");
    EXPECT_EQ(text(s.mid(6)), "");
    EXPECT_EQ(text(s.mid(100)), "");
    EXPECT_EQ(text(s.leftOf(s.begin() + 3)), "abc");
    EXPECT_EQ(text(s.leftOf(s.end())), "abcdef");
    EXPECT_EQ(text(makeSAnsiString(s.begin() + 2)), "cdef");
    EXPECT_EQ(text(s + SAnsiString("gh")), "abcdefgh");
    EXPECT_EQ(text(SAnsiString() + s), "abcdef");
    EXPECT_EQ(s.left(100).getStringBuffer(), s.getStringBuffer());  // the whole text is shared
}

TEST(AnsiString, StreamAppendsTextNumbersAndCharacters) {
    SAnsiString s;
    // 4294967295u is the largest 32-bit unsigned value; sent through the signed insertion it would
    // come out as -1.
    s << "line " << 42 << SMBChar(':') << -7 << SMBChar(' ') << 4294967295u << SAnsiString("!");
    // A null pointer and the empty character append nothing, so the text still ends in "!".
    s << static_cast<const char*>(nullptr) << SMBChar();
    EXPECT_EQ(text(s), "line 42:-7 4294967295!");

    SAnsiString extremes;
    // The smallest int is written as a difference because 2147483648 does not fit an int, and its
    // negation would have a wider type. It has no positive counterpart in an int, so digits cannot
    // be had by simply negating it.
    extremes << (-2147483647 - 1) << SMBChar(',') << 0;
    EXPECT_EQ(text(extremes), "-2147483648,0");
}

TEST(AnsiString, DeleteRangeMovesTheIteratorToTheNewBlock) {
    SAnsiString original("Proc(x)");
    SAnsiString s(original);
    // This position lies in the block that s still shares with original. Once s has a block of its
    // own, the old position would be stale, so deleteRange must rewrite the iterator it is given.
    SAnsiString::Iterator at = s.find(SAnsiString("Proc("));
    s.deleteRange(at, 5);
    EXPECT_EQ(text(s), "x)");
    EXPECT_EQ(at, s.begin());
    EXPECT_EQ(text(original), "Proc(x)");  // the shared block was copied first

    SAnsiString::Iterator end = s.end();
    const void* block = s.getStringBuffer();
    s.deleteRange(end, 3);  // at the end: nothing, not even unsharing
    EXPECT_EQ(s.getStringBuffer(), block);

    SAnsiString rest("abcdef");
    // Only four characters follow offset 2, so a count of 100 is cut to those four.
    SAnsiString::Iterator from = rest.begin() + 2;
    rest.deleteRange(from, 100);
    EXPECT_EQ(text(rest), "ab");
    rest.deleteAt(0);
    EXPECT_EQ(text(rest), "b");
    rest.deleteAt(5);
    EXPECT_EQ(text(rest), "b");
}

TEST(AnsiString, SetAtReplacesOrAppends) {
    SAnsiString s("abc");
    SAnsiString copy(s);
    SAnsiString::Iterator at = s.begin() + 1;
    EXPECT_TRUE(s.setAt(at, SMBChar('X')));
    EXPECT_EQ(text(s), "aXc");
    EXPECT_EQ(text(copy), "abc");
    EXPECT_EQ(at, s.begin() + 1);

    // A position at the end has no character to replace, so setAt appends there and the text grows
    // from three characters to four.
    SAnsiString::Iterator end = s.end();
    EXPECT_TRUE(s.setAt(end, SMBChar('d')));
    EXPECT_EQ(text(s), "aXcd");

    SAnsiString::Iterator same = s.begin();
    const void* block = s.getStringBuffer();
    // The character written equals the one already there, and the block must stay the same one.
    EXPECT_TRUE(s.setAt(same, SMBChar('a')));
    EXPECT_EQ(s.getStringBuffer(), block);

    SAnsiString::Iterator first = s.begin();
    EXPECT_FALSE(s.setAt(first, SMBChar()));  // the empty character is no character
    EXPECT_EQ(text(s), "aXcd");
}
