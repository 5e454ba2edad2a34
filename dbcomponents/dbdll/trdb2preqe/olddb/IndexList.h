// IndexList.h - the indexes the driver offers for keyed reading of a table: one single-field
// IndexDescription a field, in a block whose trailing words the driver interface sets. Packed.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct IndexDescription {
    uint16_t reserved0 = 0;
    uint16_t fieldCount = 1;
    uint16_t* fieldNumbers = nullptr;  // 0-based positions in the FieldList
    uint32_t reserved8 = 0;
    uint16_t reserved12 = 0;
    uint16_t reserved14 = 0;
    uint16_t reserved16 = 1;
    uint16_t reserved18 = 1;
    uint32_t reserved20 = 0;
    uint32_t reserved24 = 0;
    uint16_t reserved28 = 1;
    uint16_t reserved30 = 1;
};

// The block is larger than its fields; the rest is reserved and stays zero.
inline constexpr size_t kIndexListBytes = 520;

struct IndexList {
    uint16_t count = 0;
    IndexDescription* entries = nullptr;
    // Set by the driver interface, read by query execution.
    uint16_t defaultEntry = 0;
    uint16_t keyFound = 0;
    uint16_t keyEntry = 0;  // the entry that holds the key field
    uint8_t reserved[kIndexListBytes - 12] = {};
};

#pragma pack(pop)

static_assert(sizeof(IndexDescription) == 32);
static_assert(offsetof(IndexDescription, reserved0) == 0);
static_assert(offsetof(IndexDescription, fieldCount) == 2);
static_assert(offsetof(IndexDescription, fieldNumbers) == 4);
static_assert(offsetof(IndexDescription, reserved8) == 8);
static_assert(offsetof(IndexDescription, reserved12) == 12);
static_assert(offsetof(IndexDescription, reserved14) == 14);
static_assert(offsetof(IndexDescription, reserved16) == 16);
static_assert(offsetof(IndexDescription, reserved18) == 18);
static_assert(offsetof(IndexDescription, reserved20) == 20);
static_assert(offsetof(IndexDescription, reserved24) == 24);
static_assert(offsetof(IndexDescription, reserved28) == 28);
static_assert(offsetof(IndexDescription, reserved30) == 30);

static_assert(sizeof(IndexList) == kIndexListBytes);
static_assert(offsetof(IndexList, count) == 0);
static_assert(offsetof(IndexList, entries) == 2);
static_assert(offsetof(IndexList, defaultEntry) == 6);
static_assert(offsetof(IndexList, keyFound) == 8);
static_assert(offsetof(IndexList, keyEntry) == 10);
static_assert(offsetof(IndexList, reserved) == 12);
