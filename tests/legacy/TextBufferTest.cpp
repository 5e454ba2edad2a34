// TextBufferTest.cpp - inserting into a growable heap text: growth to twice the new length,
// refusals that leave the text as it was, and the 16-bit limits that once let a long statement
// overflow its block.
#include "n3v/TextBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A heap text as the SQL builder keeps it: the block and its capacity.
class HeapText {
  public:
    explicit HeapText(const std::string& text, uint16_t capacity) : capacity_(capacity) {
        text_ = static_cast<char*>(std::malloc(capacity + 1u));
        std::memcpy(text_, text.c_str(), text.size() + 1);
    }
    ~HeapText() { std::free(text_); }
    HeapText(const HeapText&) = delete;
    HeapText& operator=(const HeapText&) = delete;

    char** text() { return &text_; }
    uint16_t* capacity() { return &capacity_; }
    std::string str() const { return text_; }

  private:
    char* text_;
    uint16_t capacity_;
};

struct InsertCase {
    const char* text;
    uint16_t capacity;
    const char* insert;
    uint16_t position;
    const char* expected;
    uint16_t expectedCapacity;
};

}  // namespace

TEST(TextBuffer, InsertsAndGrowsToTwiceTheNewLength) {
    const InsertCase cases[] = {
        {"0123456789", 10, "abc", 5, "01234abc56789", 26},
        {"0123456789", 10, "abc", 0, "abc0123456789", 26},
        {"0123456789", 10, "abc", 10, "0123456789abc", 26},
        {"0123456789", 13, "abc", 3, "012abc3456789", 13},
        {"0123456789", 10, "", 4, "0123456789", 10},
        {"", 0, "x", 0, "x", 2},
    };
    for (const auto& c : cases) {
        HeapText text(c.text, c.capacity);
        EXPECT_EQ(InsertText(text.text(), c.insert, c.position, text.capacity()), 1) << c.expected;
        EXPECT_EQ(text.str(), c.expected);
        EXPECT_EQ(*text.capacity(), c.expectedCapacity) << c.expected;
    }
}

TEST(TextBuffer, AppendsAtTheEndEvenFromItsOwnText) {
    HeapText text("abc", 3);
    EXPECT_EQ(AppendText(text.text(), "def", text.capacity()), 1);
    EXPECT_EQ(text.str(), "abcdef");
    EXPECT_EQ(*text.capacity(), 12);
    // The insert lies in the block that the growth replaces.
    HeapText self("abc", 3);
    EXPECT_EQ(AppendText(self.text(), *self.text(), self.capacity()), 1);
    EXPECT_EQ(self.str(), "abcabc");
}

TEST(TextBuffer, RefusalsLeaveTheTextAsItWas) {
    HeapText text("0123", 4);
    uint16_t capacity = 4;
    char* none = nullptr;
    EXPECT_EQ(InsertText(nullptr, "x", 0, &capacity), 0);
    EXPECT_EQ(InsertText(&none, "x", 0, &capacity), 0);
    EXPECT_EQ(InsertText(text.text(), nullptr, 0, text.capacity()), 0);
    EXPECT_EQ(InsertText(text.text(), "x", 0, nullptr), 0);
    EXPECT_EQ(AppendText(&none, "x", &capacity), 0);
    EXPECT_EQ(AppendText(text.text(), nullptr, text.capacity()), 0);
    EXPECT_EQ(InsertText(text.text(), "x", 5, text.capacity()), 0);
    EXPECT_EQ(text.str(), "0123");
    EXPECT_EQ(*text.capacity(), 4);
}

// 32767 characters is the longest text the 16-bit lengths hold; twice that still fits the
// capacity. One more is refused instead of wrapping the capacity and overflowing the block.
TEST(TextBuffer, TextsBeyondSixteenBitLengthsAreRefused) {
    HeapText text(std::string(32760, 'a'), 32760);
    EXPECT_EQ(AppendText(text.text(), "bbbbbbb", text.capacity()), 1);
    EXPECT_EQ(text.str().size(), 32767u);
    EXPECT_EQ(*text.capacity(), 65534);
    EXPECT_EQ(AppendText(text.text(), "c", text.capacity()), 0);
    EXPECT_EQ(InsertText(text.text(), "c", 0, text.capacity()), 0);
    EXPECT_EQ(text.str(), std::string(32760, 'a') + "bbbbbbb");

    HeapText nearly(std::string(32000, 'a'), 32000);
    EXPECT_EQ(InsertText(nearly.text(), std::string(768, 'b').c_str(), 10, nearly.capacity()), 0);
    EXPECT_EQ(nearly.str(), std::string(32000, 'a'));
    EXPECT_EQ(*nearly.capacity(), 32000);
}
