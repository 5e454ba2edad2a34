// SizedRecordTest.cpp - copying a caller's size-prefixed record into a reader's own, whichever of
// the two is the longer.
#include "n3v/SizedRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// A record of `size` bytes: its size word, then bytes all equal to `fill`.
template <size_t kSize>
std::array<uint8_t, kSize> sizedRecord(uint8_t fill) {
    std::array<uint8_t, kSize> record;
    record.fill(fill);
    const uint16_t size = kSize;
    std::memcpy(record.data(), &size, sizeof size);
    return record;
}

uint16_t sizeWord(const uint8_t* record) {
    uint16_t size;
    std::memcpy(&size, record, sizeof size);
    return size;
}

}  // namespace

TEST(SizedRecord, AShorterCallerRecordLeavesTheRestAsConstructed) {
    const auto caller = sizedRecord<20>(0xAA);
    auto own = sizedRecord<28>(0x11);
    void* destination = own.data();
    CopySizedRecord(caller.data(), &destination);
    EXPECT_EQ(destination, own.data());
    EXPECT_EQ(sizeWord(own.data()), 20);
    for (size_t i = 2; i < 20; ++i) EXPECT_EQ(own[i], 0xAA) << i;
    for (size_t i = 20; i < 28; ++i) EXPECT_EQ(own[i], 0x11) << i;
}

TEST(SizedRecord, ALongerCallerRecordIsReadUpToTheReadersSize) {
    const auto caller = sizedRecord<40>(0xAA);
    // The reader's 28-byte record, followed by bytes that are not its own.
    std::array<uint8_t, 32> block{};
    const auto own = sizedRecord<28>(0x11);
    std::memcpy(block.data(), own.data(), own.size());
    uint8_t* destination = block.data();
    CopySizedRecord(caller.data(), &destination);
    EXPECT_EQ(sizeWord(block.data()), 40);
    for (size_t i = 2; i < 28; ++i) EXPECT_EQ(block[i], 0xAA) << i;
    for (size_t i = 28; i < 32; ++i) EXPECT_EQ(block[i], 0) << i;
}

TEST(SizedRecord, NullRecordsAreHandled) {
    auto own = sizedRecord<8>(0x11);
    uint8_t* destination = own.data();
    CopySizedRecord(static_cast<const uint8_t*>(nullptr), &destination);
    EXPECT_EQ(destination, nullptr);
    EXPECT_EQ(own[4], 0x11);

    const auto caller = sizedRecord<8>(0xAA);
    uint8_t* none = nullptr;
    CopySizedRecord(caller.data(), &none);
    EXPECT_EQ(none, nullptr);
    CopySizedRecord(caller.data(), static_cast<uint8_t**>(nullptr));
}
