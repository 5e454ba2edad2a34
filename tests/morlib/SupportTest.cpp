// SupportTest.cpp - the helpers around the strings: bounded copies, the growable array, splitting
// at a separator, and the closed assertion and trace gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "morlib/Assert.h"
#include "morlib/BoundedCopy.h"
#include "morlib/SIArray.h"
#include "morlib/SplitString.h"
#include "morlib/Trace.h"

using namespace MorlibKQ500;

// Checks the edge behaviour of the string helpers through small tables and short call sequences.
// The copy tests fill their buffers with 'Z' beforehand, so a unit that was written can be told
// from one left alone. Several tests reuse one buffer or array from step to step, so an
// expectation may depend on the call before it and the order of the lines matters. The last test
// needs the global trace manager to be absent, so a test that installs one has to take it away
// again.
TEST(BoundedCopy, CopiesAtMostTheCountAndTheRoomAndTerminates) {
    struct Case {
        size_t size;
        size_t count;
        const char* expected;
    };
    // The room includes the terminator, the count does not: room 4 gives "abc" plus the zero, room
    // 1 gives the zero alone, and room 7 with count 6 is the exact fit.
    const Case cases[] = {
        {10, 100, "abcdef"}, {4, 100, "abc"}, {10, 2, "ab"}, {1, 100, ""}, {7, 6, "abcdef"},
    };
    for (const auto& c : cases) {
        // Longer than the largest room in the table (10), so the guard unit at index c.size lies
        // inside the buffer.
        char narrow[16];
        std::memset(narrow, 'Z', sizeof narrow);
        EXPECT_EQ(copyBounded(narrow, c.size, "abcdef", c.count), 0);
        EXPECT_STREQ(narrow, c.expected) << c.size << "/" << c.count;
        EXPECT_EQ(narrow[c.size], 'Z');  // nothing past the room

        char16_t wide[16];
        std::fill(std::begin(wide), std::end(wide), u'Z');
        EXPECT_EQ(CopyWideN(wide, c.size, u"abcdef", c.count), 0);
        // Narrowing unit by unit loses nothing here because the source text is plain ASCII.
        std::string back(wide, wide + std::char_traits<char16_t>::length(wide));
        EXPECT_EQ(back, c.expected) << c.size << "/" << c.count;
        EXPECT_EQ(wide[c.size], u'Z');
    }
}

TEST(BoundedCopy, HandlesNullsZeroSizesAndSurrogatePairs) {
    char narrow[4] = {'Z', 'Z', 'Z', 'Z'};
    // With no room at all not even a terminator may be written.
    copyBounded(narrow, 0, "abc", 3);
    EXPECT_EQ(narrow[0], 'Z');
    // A null source counts as empty text when there is room: only the terminator is stored.
    copyBounded(narrow, 4, nullptr, 3);
    EXPECT_EQ(narrow[0], 0);
    copyBounded(nullptr, 4, "abc", 3);

    char16_t wide[4] = {u'Z', u'Z', u'Z', u'Z'};
    copyWideBounded(wide, 0, u"abc");
    EXPECT_EQ(wide[0], u'Z');
    copyWideBounded(wide, 4, nullptr);
    EXPECT_EQ(wide[0], 0);
    copyWideBounded(wide, 4, u"abc");
    EXPECT_EQ(std::u16string(wide), u"abc");
    copyWideBounded(wide, 4, u"ab\U00010400");  // the pair would be cut: left out whole
    EXPECT_EQ(std::u16string(wide), u"ab");
    // The letter and the pair would fill all three units and leave none for the terminator, so the
    // pair goes.
    copyWideBounded(wide, 3, u"a\U00010400");
    EXPECT_EQ(std::u16string(wide), u"a");

    char fixed[6];
    std::memset(fixed, 'Z', sizeof fixed);
    copyNarrowN(fixed, "ab", 5);
    // Compared as memory, since a string comparison would stop at the first zero and miss both the
    // padding and the untouched sixth byte.
    EXPECT_EQ(std::memcmp(fixed, "ab\0\0\0Z", 6), 0);
    copyNarrowN(fixed, "abcdefgh", 5);
    EXPECT_EQ(std::memcmp(fixed, "abcdeZ", 6), 0);  // strncpy: no terminator when full
    // A null source leaves the buffer as the previous call filled it, hence the 'a'.
    copyNarrowN(fixed, nullptr, 5);
    EXPECT_EQ(fixed[0], 'a');
}

TEST(SIArray, GrowsByTheStepAndCopiesElementsOut) {
    SIArray<SAnsiString> array;
    array.setSize(15, 15);
    EXPECT_EQ(array.getSize(), 15);
    EXPECT_TRUE(array.getAt(14).isEmpty());
    // One element more than is reserved adds a whole step: 15 + 15 gives the 30 checked below.
    array.setSize(16, 15);
    EXPECT_EQ(array.getSize(), 16);
    EXPECT_GE(array.getReserved(), 30);

    SAnsiString value("shared");
    array.setAt(1, value);
    // Equal buffer addresses show that the element shares the string's buffer instead of
    // duplicating the characters.
    EXPECT_EQ(array.getAt(1).getStringBuffer(), value.getStringBuffer());
    array.setAt(99, value);  // out of range: nothing
    EXPECT_TRUE(array.getAt(99).isEmpty());
    EXPECT_TRUE(array.getAt(-1).isEmpty());

    array.setSize(3);
    EXPECT_EQ(array.getSize(), 3);
    EXPECT_EQ(array.getAt(1).getStringBuffer(), value.getStringBuffer());
    array.setSize(0);
    EXPECT_TRUE(array.isEmpty());

    SIArray<SAnsiString> small;
    small.add(SAnsiString("a"));
    // Read back instead of assumed, so the next call is sure to exceed the reserve by one.
    int reserved = small.getReserved();
    small.setSize(reserved + 1);  // default step: 4 while small
    EXPECT_GE(small.getReserved(), reserved + 4);
    // The answer of add is the index of the new element, which equals the size before the call.
    EXPECT_EQ(small.add(SAnsiString("z")), reserved + 1);
}

TEST(SplitString, CutsAtEverySeparator) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,,b,", {"a", "", "b", ""}},
        {"", {""}},
        {"abc", {"abc"}},
        {",", {"", ""}},
    };
    // One array serves all rows, so pieces left from an earlier row would show: "" must give one
    // empty piece after "a,,b," has put "a" at index 0.
    SIArray<SAnsiString> pieces;
    for (const auto& c : cases) {
        int count = SplitString(SAnsiString(c.text), pieces, SMBChar(','));
        // Ends the test on a wrong count, before the loop could index past the expected pieces.
        ASSERT_EQ(count, static_cast<int>(c.pieces.size())) << c.text;
        for (int i = 0; i < count; ++i)
            EXPECT_STREQ(pieces.getAt(i).c_str(), c.pieces[i].c_str()) << c.text;
    }
    // A default SMBChar cuts nowhere, so the comma stays inside a single piece.
    EXPECT_EQ(SplitString(SAnsiString("a,b"), pieces, SMBChar()), 1);
}

TEST(TraceFrontEnd, EveryGateIsClosedWithoutATraceManager) {
    for (int level = 0; level < 6; ++level) {
        EXPECT_FALSE(IsTraceEnabled(level, "C:\\src\\unitA.ext")) << level;
        EXPECT_EQ(dispatchTrace(level, SAnsiString("text")), 0) << level;
    }
    EXPECT_FALSE(IsAssertEnabled("unitA.ext"));
    EXPECT_FALSE(IsAssertEnabled(nullptr));
    // Reports and traces are silent and leave the caller on its way.
    ReportAssert("unitA.ext", 12, "x != 0");
    ReportAssertWithMessage("unitA.ext", 12, "x != 0", "message");
    TraceMessage(kTraceGeneral, "unitA.ext", 7, SAnsiString("text"));
    bool evaluated = false;
    MORLIB_ASSERT((evaluated = true));
    EXPECT_FALSE(evaluated);  // behind a closed gate the condition is not even evaluated
}
