// TextLinesTest.cpp - a text split at its first line feed, and the blanks and line ends cut from
// the end of a text.
#include <gtest/gtest.h>

#include <string>

#include "n3v/TextLines.h"

namespace {

TEST(TextLines, SplitAtTheFirstLineFeed) {
    struct SplitCase {
        const char* text;
        int split;
        const char* first;
        const char* rest;  // null: the rest pointer stays
    };
    const SplitCase cases[] = {
        {"SUM\nsum of values\nmore", 1, "SUM", "sum of values\nmore"},
        {"\nafter", 1, "", "after"},
        {"ends\n", 1, "ends", ""},
        {"no line feed", 0, "no line feed", nullptr},
        {"", 0, "", nullptr},
    };
    for (const SplitCase& c : cases) {
        std::string text = c.text;
        char untouched[] = "untouched";
        char* rest = untouched;
        EXPECT_EQ(SplitAtLineFeed(text.data(), &rest), c.split) << c.text;
        EXPECT_STREQ(text.c_str(), c.first) << c.text;
        EXPECT_STREQ(rest, c.rest != nullptr ? c.rest : "untouched") << c.text;
    }
    char* rest = nullptr;
    EXPECT_EQ(SplitAtLineFeed(nullptr, &rest), 0);
    EXPECT_EQ(rest, nullptr);
}

TEST(TextLines, LineEndsAreCutFromTheEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"text \r\n \n", "text"},
        {"a\tb\t \r", "a\tb\t"},
        {"  \r\n", ""},
        {"inner \n kept", "inner \n kept"},
        {" ", " "},  // shorter than two characters: left alone
        {"\n", "\n"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        std::string trimmed = text;
        TrimLineEnds(trimmed.data());
        EXPECT_STREQ(trimmed.c_str(), expected) << '"' << text << '"';
    }
    TrimLineEnds(nullptr);
}

}  // namespace
