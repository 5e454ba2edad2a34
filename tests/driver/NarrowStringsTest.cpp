// NarrowStringsTest.cpp - the narrow helpers of the driver interface: the null-safe comparison,
// the bounded copy on whole characters of the conversion's code page, and the heap copy.
#include "NarrowStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AnsiCodePageScope.h"
#include "HostMemory.h"

namespace {

TEST(NarrowStrings, ComparisonIsByUnsignedByteWithNullAsEmpty) {
    struct CompareCase {
        const char* a;
        const char* b;
        int order;
    };
    // The results are compared for equality, so they must be exactly -1, 0 or 1. The 0xE9 row
    // gives 1 because 233 is above the 122 of 'z'; read as a signed char it would be -23 and the
    // order would turn round.
    const CompareCase kCases[] = {
        {nullptr, nullptr, 0}, {nullptr, "", 0},         {"", nullptr, 0}, {"a", nullptr, 1},
        {"abc", "abd", -1},    {"Server", "server", -1}, {"\xE9", "z", 1}, {"same", "same", 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CompareStringsNullSafe(c.a, c.b), c.order)
            << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)");
}

TEST(NarrowStrings, TheBoundedCopyKeepsWholeCharactersOfItsCodePage) {
    struct CopyCase {
        uint32_t codePage;
        const char* source;
        size_t size;
        const char* copied;
    };
    // The size counts the terminator. In the first row 5 bytes leave 4 for text, and the second
    // character would need bytes 4 to 6, so just the first three are copied; 7 bytes hold both
    // characters.
    const CopyCase kCases[] = {
        // "中文" in UTF-8 (three bytes each) and in 936 (two each).
        {65001, "\xE4\xB8\xAD\xE6\x96\x87", 5, "\xE4\xB8\xAD"},
        {65001, "\xE4\xB8\xAD\xE6\x96\x87", 7, "\xE4\xB8\xAD\xE6\x96\x87"},
        {65001, "\xE4\xB8\xAD", 3, ""},
        {936, "\xD6\xD0\xCE\xC4", 4, "\xD6\xD0"},
        {936, "a\xD6\xD0", 3, "a"},
        {1252, "abcdef", 4, "abc"},
        {1252, nullptr, 4, ""},
        {1252, "abc", 1, ""},
    };
    for (const auto& c : kCases) {
        char target[16];
        // Without a zero byte in the target, the text comparison below can match only if the copy
        // wrote the terminator itself.
        std::memset(target, 'x', sizeof target);
        EXPECT_EQ(CopyMbcsBounded(target, c.source, c.size, c.codePage), target);
        EXPECT_STREQ(target, c.copied)
            << c.codePage << " " << (c.source ? c.source : "(null)") << " into " << c.size;
    }
    char untouched[4] = "abc";
    // A size of 0 has no room even for a terminator, so the answer is null and the target keeps
    // its text.
    EXPECT_EQ(CopyMbcsBounded(untouched, "xyz", 0, 1252), nullptr);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(CopyMbcsBounded(nullptr, "xyz", 4, 1252), nullptr);

    // The ANSI code page is the default conversion.
    AnsiCodePageScope utf8(65001);
    char five[5];
    // Code page 0 follows the scope's 65001: 4 bytes of room again end after the first character.
    CopyMbcsBounded(five, "\xE4\xB8\xAD\xE6\x96\x87", sizeof five, 0);
    EXPECT_STREQ(five, "\xE4\xB8\xAD");
}

TEST(NarrowStrings, DupStringCopiesWithTheTerminatorOrAnswersNull) {
    char* copy = DupString("logon");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "logon");
    // The copy comes from the host heap, so it goes back through hostFree.
    hostFree(copy);
    EXPECT_EQ(DupString(nullptr), nullptr);
    // With no allocation allowed, the null answer comes from the failed copy. The limit is lifted
    // again below so that it does not reach later code.
    hostmemory::test::failAllocationsAfter(0);
    EXPECT_EQ(DupString("logon"), nullptr);
    hostmemory::test::allowAllAllocations();
}

}  // namespace
