// LegacyTextTest.cpp - the narrow text helpers: null texts counted as empty, bounded copies that
// never split a double-byte character, searches that never match a trail byte, and the 16-bit
// length limit.
#include "n3v/LegacyText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "AnsiCodePageScope.h"
#include "n3v/LogonStringsRecord.h"

namespace {

// Exercises the narrow text helpers with null, oversized, double-byte and UTF-8 input. Texts from
// StrDup and WideToNarrowAlloc belong to the caller and come from the C heap, so HeapText releases
// them with std::free. Where the meaning of a byte depends on the ANSI code page, an
// AnsiCodePageScope sets the page for the rest of its block, which is why the order of statements
// matters in those tests.
struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};
using HeapText = std::unique_ptr<char, FreeDeleter>;

// "表" in code page 932: its trail byte is the code of '\'.
const char* const kTableSign = "\x95\x5C";

}  // namespace

TEST(LegacyText, NullTextsCountAsEmpty) {
    char buffer[8] = "keep";
    EXPECT_EQ(SafeStrLen(nullptr), 0);
    EXPECT_EQ(SafeStrCpy(nullptr, sizeof buffer, "x"), nullptr);
    // A size of zero leaves no room even for a terminator, so nothing is written and "keep"
    // survives. A null source with a real buffer, in contrast, empties it.
    EXPECT_EQ(SafeStrCpy(buffer, 0, "x"), nullptr);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(SafeStrCpy(buffer, sizeof buffer, nullptr), buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SafeStrCat(nullptr, sizeof buffer, "x"), nullptr);
    CopyTextBounded(buffer, sizeof buffer, "ab");
    EXPECT_EQ(SafeStrCat(buffer, sizeof buffer, nullptr), buffer);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(SafeStrCmp(nullptr, nullptr), 0);
    EXPECT_EQ(SafeStrCmp(nullptr, ""), 0);
    EXPECT_LT(SafeStrCmp(nullptr, "a"), 0);
    EXPECT_GT(SafeStrCmp("a", nullptr), 0);
    EXPECT_EQ(SafeStrCmpI(nullptr, ""), 0);
    EXPECT_EQ(StrDup(nullptr), nullptr);
    EXPECT_EQ(TrimTrailingBlanks(nullptr), 0u);
    EXPECT_EQ(FindLastChar(static_cast<const char*>(nullptr), 'a'), nullptr);
    EXPECT_EQ(FindSubstring(static_cast<const char*>(nullptr), "a"), nullptr);
    EXPECT_EQ(WideLength(nullptr), 0u);
    EXPECT_EQ(WideToNarrowAlloc(nullptr), nullptr);
    EXPECT_EQ(CopyTextBounded(nullptr, 4, "abc"), 0u);
}

TEST(LegacyText, LengthsBeyondSixteenBitsAreRefused) {
    const std::string longest(32767, 'x');
    EXPECT_EQ(SafeStrLen(longest.c_str()), 32767);
    EXPECT_EQ(SafeStrLen((longest + "x").c_str()), -1);
    // 70000 cut to 16 bits would be 4464, a believable length, so the limit has to be checked
    // before the value is narrowed.
    EXPECT_EQ(SafeStrLen(std::string(70000, 'x').c_str()), -1);
    EXPECT_EQ(SafeStrLen("abc"), 3);
}

TEST(LegacyText, CopiesAreCutToTheBufferOnWholeCharacters) {
    char buffer[6];
    // Six bytes hold five characters and the terminator. The result is the number of bytes copied,
    // without the terminator.
    EXPECT_EQ(CopyTextBounded(buffer, sizeof buffer, "abcdefgh"), 5u);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(CopyTextBounded(buffer, 1, "abc"), 0u);
    EXPECT_STREQ(buffer, "");

    char abc[6] = "abc";
    EXPECT_STREQ(SafeStrCat(abc, sizeof abc, "defgh"), "abcde");
    // With no terminator within the given size there is no end to append at, so the buffer stays
    // as it was. It is compared by length because it isn't a C string.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(SafeStrCat(unterminated, sizeof unterminated, "e"), unterminated);
    EXPECT_EQ(std::string(unterminated, 4), "abcd");

    AnsiCodePageScope japanese(932);
    // "日本": two double-byte characters; three bytes of room hold only the first.
    char four[4];
    EXPECT_EQ(CopyTextBounded(four, sizeof four, "\x93\xFA\x96\x7B"), 2u);
    EXPECT_STREQ(four, "\x93\xFA");
    char a[4] = "a";
    // The "a" and the terminator take two of the four bytes, which leaves exactly enough for the
    // first double-byte character.
    EXPECT_STREQ(SafeStrCat(a, sizeof a, "\x93\xFA\x96\x7B"), "a\x93\xFA");
}

TEST(LegacyText, UnicodeTextIsCutOnWholeCharactersToo) {
    // "中文" in UTF-8: three bytes each; four bytes of room hold only the first.
    char five[5];
    EXPECT_EQ(CopyTextBoundedIn(65001, five, sizeof five, "\xE4\xB8\xAD\xE6\x96\x87"), 3u);
    EXPECT_STREQ(five, "\xE4\xB8\xAD");

    // A user name of 301 bytes in a field of 255 and its terminator: 84 whole characters stay.
    std::string user = "a";
    for (int i = 0; i < 100; ++i) user += "\xE4\xB8\xAD";
    LogonStringsRecord logon;
    logon.Assign(65001, "server", "", user.c_str(), "");
    // The field holds 255 bytes of text: 1 + 84 * 3 = 253 fit, while an 85th character would need
    // 256.
    EXPECT_EQ(std::string(logon.user()), user.substr(0, 1 + 84 * 3));
}

TEST(LegacyText, ComparisonsAreByByte) {
    EXPECT_LT(SafeStrCmp("B", "a"), 0);
    EXPECT_GT(SafeStrCmp("ab", "a"), 0);
    EXPECT_EQ(SafeStrCmp("same", "same"), 0);
    EXPECT_EQ(SafeStrCmpI("Halden", "HALDEN"), 0);
    // Case is folded before comparing: by raw bytes 'a' (61) would come after 'B' (42), as the
    // first check of this test shows.
    EXPECT_LT(SafeStrCmpI("alpha", "BETA"), 0);
}

TEST(LegacyText, DuplicatesTrimsAndMeasures) {
    const char original[] = "text";
    HeapText copy(StrDup(original));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), original);
    EXPECT_STREQ(copy.get(), "text");

    char padded[] = "ab c   ";
    // The text is trimmed in place and the result is the length that remains.
    EXPECT_EQ(TrimTrailingBlanks(padded), 4u);
    EXPECT_STREQ(padded, "ab c");
    char blanks[] = "   ";
    EXPECT_EQ(TrimTrailingBlanks(blanks), 0u);
    EXPECT_STREQ(blanks, "");

    EXPECT_EQ(WideLength(u"Grüße"), 5u);
    EXPECT_EQ(WideLength(u""), 0u);
}

TEST(LegacyText, SearchesFindWholeCharactersOnly) {
    const char* text = "abcabc";
    EXPECT_EQ(FindLastChar(text, 'b'), text + 4);
    EXPECT_EQ(FindLastChar(text, 'z'), nullptr);
    EXPECT_EQ(FindSubstring(text, "ca"), text + 2);
    EXPECT_EQ(FindSubstring(text, "cb"), nullptr);
    EXPECT_EQ(FindSubstring(text, ""), text);
    EXPECT_EQ(FindSubstring(text, nullptr), text);

    // The bytes are x, 95, 5C, '\', y. Index 2 is a trail byte and index 3 the real separator, so
    // both searches must answer 3 under code page 932.
    const std::string folder = std::string("x") + kTableSign + "\\y";
    {
        // In code page 1252 each byte is a character of its own, so the 5C counts as a backslash
        // here.
        AnsiCodePageScope western(1252);
        EXPECT_EQ(FindLastChar(kTableSign, '\\'), kTableSign + 1);
        EXPECT_EQ(FindSubstring(kTableSign, "\\"), kTableSign + 1);
    }
    AnsiCodePageScope japanese(932);
    EXPECT_EQ(FindLastChar(kTableSign, '\\'), nullptr);
    EXPECT_EQ(FindSubstring(kTableSign, "\\"), nullptr);
    EXPECT_EQ(FindLastChar(folder.c_str(), '\\'), folder.c_str() + 3);
    EXPECT_EQ(FindSubstring(folder.c_str(), "\\"), folder.c_str() + 3);
}

// One wide text and its expected bytes in a given code page. Some expected texts are split after a
// hex escape, because a following 'e' or 'b' would be read as another hex digit.
struct NarrowCase {
    uint32_t codePage;
    const char16_t* text;
    const char* expected;
};

// The copy has room for what the code page needs: two bytes a character in a double-byte page.
TEST(LegacyText, WideTextNarrowsIntoTheAnsiCodePage) {
    const NarrowCase cases[] = {
        {1252, u"Gr\u00FC\u00DFe",
         "Gr\xFC\xDF"
         "e"},
        {936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
        {936, u"a\u4E2Db",
         "a\xD6\xD0"
         "b"},
        {1252, u"\u4E2D!", "?!"},
        {1252, u"", ""},
    };
    for (const auto& c : cases) {
        AnsiCodePageScope codePage(c.codePage);
        HeapText narrow(WideToNarrowAlloc(c.text));
        // An empty text must also give an allocated, empty copy; null is the answer for a null
        // text. The character that 1252 lacks becomes '?'.
        ASSERT_NE(narrow, nullptr) << c.codePage;
        EXPECT_STREQ(narrow.get(), c.expected) << c.codePage;
    }
}
