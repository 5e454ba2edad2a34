// TokenizeTest.cpp - tokens at a delimiter set, with and without quotes and kept delimiters, and
// the removal of leading characters of a set.
#include "morlib/Tokenize.h"

#include <gtest/gtest.h>

#include <string>

#include "AnsiCodePageScope.h"

using namespace MorlibKQ500;

namespace {

// The elements joined by '|'; an empty array gives the empty text.
std::string joined(const SIArray<SAnsiString>& items) {
    // An array holding one empty string also gives the empty text, so this form does not tell it
    // from an empty array.
    std::string text;
    for (int i = 0; i < items.getSize(); ++i) {
        if (i > 0) text += '|';
        text += items.getAt(i).c_str();
    }
    return text;
}

struct TokenCase {
    const char* text;
    const char* delimiters;
    bool quotes;
    bool keepDelimiters;
    const char* expected;  // the tokens joined by '|'
};

// A run of delimiters makes no empty tokens, but each delimiter becomes a token of its own when
// kept. With quotes on, the quote marks vanish, delimiters between them are ordinary text, and a
// quoted part is a separate token even when it touches other text: x"y z"w gives x, y z and w. An
// empty pair of quotes still yields an empty token, and an unclosed quote runs to the end.
const TokenCase kTokens[] = {
    {"a\r\n\r\nb", "\r\n", false, false, "a|b"},
    {"a\r\n\r\nb", "\r\n", false, true, "a|\r|\n|\r|\n|b"},
    {"\r\n\r\n", "\r\n", false, false, ""},
    {"\n\r", "\r\n", false, true, "\n|\r"},
    {"", "\r\n", false, false, ""},
    {"one", "", false, false, "one"},
    {" a  b ", " ", false, false, "a|b"},
    {"a,b;c", ",;", false, true, "a|,|b|;|c"},
    {"say \"a b\" c", " ", true, false, "say|a b|c"},
    {"say \"a b\" c", " ", false, false, "say|\"a|b\"|c"},
    {"x\"y z\"w", " ", true, false, "x|y z|w"},
    {"\"open to the end", " ", true, false, "open to the end"},
    {"\"\" a", " ", true, false, "|a"},
    {" \"a,b\" ,c", " ,", true, true, " |a,b| |,|c"},
};

}  // namespace

TEST(Tokenize, SplitsAtDelimitersWithQuotesAndKeptDelimiters) {
    for (const auto& c : kTokens) {
        SIArray<SAnsiString> tokens;
        // Must be gone afterwards: tokenize replaces the contents of the array.
        tokens.add(SAnsiString("stale"));
        tokenize(SAnsiString(c.text), tokens, SAnsiString(c.delimiters), c.quotes,
                 c.keepDelimiters);
        EXPECT_EQ(joined(tokens), c.expected)
            << "text \"" << c.text << "\" quotes " << c.quotes << " keep " << c.keepDelimiters;
    }
}

TEST(Tokenize, TrimLeadingRemovesOnlyLeadingCharactersOfTheSet) {
    const struct {
        const char* text;
        const char* set;
        const char* rest;
        const char* removed;
    } cases[] = {
        {"\n\r\nab\n", "\r\n", "ab\n", "\n|\r|\n"},
        {"ab", "\r\n", "ab", ""},
        {"\r\n", "\r\n", "", "\r|\n"},
        {"xxy", "", "xxy", ""},
        {"", "x", "", ""},
    };
    for (const auto& c : cases) {
        SAnsiString trimmed(c.text);
        trimLeading(trimmed, SAnsiString(c.set));
        EXPECT_STREQ(trimmed.c_str(), c.rest) << c.text;

        SAnsiString taken(c.text);
        SIArray<SAnsiString> removed;
        // Must survive: unlike tokenize, takeLeadingDelimiters appends to the array.
        removed.add(SAnsiString("earlier"));
        takeLeadingDelimiters(taken, SAnsiString(c.set), removed);
        EXPECT_STREQ(taken.c_str(), c.rest) << c.text;
        // The separator is added only if something was removed: the first row gives "earlier",
        // then \n, \r and \n as three elements, while "ab" leaves "earlier" alone.
        EXPECT_EQ(joined(removed), std::string("earlier") + (*c.removed ? "|" : "") + c.removed)
            << c.text;
    }
}

TEST(Tokenize, DelimitersAreWholeCharactersOfTheCodePage) {
    // In code page 932 the byte 0x83 leads a double-byte character, so a bytewise search for 0x5C
    // would cut that character in half.
    AnsiCodePageScope codePage(932);
    SIArray<SAnsiString> tokens;
    // U+30BD is 0x83 0x5C: its trail byte is no backslash.
    tokenize(SAnsiString("\x83\x5C\\b\\\x83\x5C"), tokens, SAnsiString("\\"), false, false);
    EXPECT_EQ(joined(tokens), "\x83\x5C|b|\x83\x5C");
    // A double-byte delimiter is one character of the set.
    tokenize(SAnsiString("a\x83\x5C\x83\x5C"
                         "b"),
             tokens, SAnsiString("\x83\x5C"), false, true);
    // The two adjacent delimiters come back as two tokens of two bytes each, and nothing of the
    // first call is left in the array.
    EXPECT_EQ(joined(tokens), "a|\x83\x5C|\x83\x5C|b");
}
