// HostRecordTesting.h - what the host-record tests stand on: a fixture that fails any test whose
// records leave blocks behind, host records cut to a shorter size in blocks of exactly that size
// (so that a read past the size is an over-read the sanitizer reports), and texts as a host
// passes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DbInterface.h"
#include "HostMemory.h"
#include "morlib/SWCharString.h"

namespace hostrecords {

// Every test ends with as many host blocks outstanding as it started with, and with every
// allocation allowed again.
class HostRecordTest : public ::testing::Test {
  protected:
    void TearDown() override {
        hostmemory::test::allowAllAllocations();
        EXPECT_EQ(blocksLeft(), 0) << "blocks the test's records left behind";
    }

    int64_t blocksLeft() const { return hostmemory::test::blocksOutstanding() - blocksAtStart_; }

  private:
    const int64_t blocksAtStart_ = hostmemory::test::blocksOutstanding();
};

// A record as an older host passes it: the first `size` bytes of `full`, size word included, in
// a block of just that size.
template <typename Record>
class ShortRecord {
  public:
    ShortRecord(const Record& full, uint32_t size) : block_(std::malloc(size)) {
        std::memcpy(block_, &full, size);
        std::memcpy(block_, &size, sizeof size);
    }
    ~ShortRecord() { std::free(block_); }
    ShortRecord(const ShortRecord&) = delete;
    ShortRecord& operator=(const ShortRecord&) = delete;

    const Record* get() const { return static_cast<const Record*>(block_); }

  private:
    void* block_;
};

// A scalar value of `type` over data the test owns.
inline PropertyValue scalarValue(uint32_t type, void* data) {
    PropertyValue value;
    value.kind = kValueScalar;
    value.valueType = type;
    value.data = data;
    return value;
}

// A literal as the non-const text pointer of a host record that the driver only reads.
inline char16_t* text(const char16_t* literal) {
    return const_cast<char16_t*>(literal);
}

// A text of a record, null reading as "(null)" so that a failure shows which.
inline std::u16string textOf(const char16_t* value) {
    return value != nullptr ? std::u16string(value) : std::u16string(u"(null)");
}

// The whole of a support-library string, every unit up to its length.
inline std::u16string textOf(const MorlibKQ500::SWCharString& value) {
    return std::u16string(value.c_str(), value.getLength());
}

}  // namespace hostrecords
