// ExecuteOptions.h - the size-prefixed options of one query execution: the computed-values
// buffers of record reading, the wait for an asynchronous statement, the selection tree and
// DISTINCT. Readers copy the caller's first min(size, 28) bytes over a record of defaults. Packed.
#pragma once

#include <cstddef>
#include <cstdint>

struct SelectionTreeNode;

#pragma pack(push, 1)

struct ExecuteOptions {
    uint16_t size = 28;
    uint16_t computedValuesFlag = 0;  // 1: read the computed columns with this table
    void* computedValues = nullptr;   // one slot a computed field, at its value offset
    uint16_t* computedNulls = nullptr;  // one word a computed field, 1 for null
    uint32_t buildOption = 0xFFFFFFFFu;  // handed on by the driver interface, not read here
    int16_t waitFlag = 0;  // collect the outcome of a statement sent asynchronously
    SelectionTreeNode* selectionTree = nullptr;  // read only when the size reaches 22
    uint16_t distinct = 0;
    uint16_t reserved24 = 0;
    uint16_t reserved26 = 0;
};

#pragma pack(pop)

// The size up to which a record carries the selection tree.
inline constexpr uint16_t kExecuteOptionsWithTree = 22;

static_assert(sizeof(ExecuteOptions) == 28);
static_assert(offsetof(ExecuteOptions, computedValuesFlag) == 2);
static_assert(offsetof(ExecuteOptions, computedValues) == 4);
static_assert(offsetof(ExecuteOptions, computedNulls) == 8);
static_assert(offsetof(ExecuteOptions, buildOption) == 12);
static_assert(offsetof(ExecuteOptions, waitFlag) == 16);
static_assert(offsetof(ExecuteOptions, selectionTree) == 18);
static_assert(offsetof(ExecuteOptions, distinct) == 22);
static_assert(offsetof(ExecuteOptions, reserved24) == 24);
static_assert(offsetof(ExecuteOptions, reserved26) == 26);
