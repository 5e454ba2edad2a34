// ExtParamList.h - stored-procedure parameter descriptions with a value, as the parameter entry
// returns them and the execute entry takes them: size-prefixed records whose layout crosses the
// entry-point table. Packed.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One parameter: its SQL type, name, precision and scale, how it is read (a legacy value type)
// and, once the caller converted one, its value. The record owns its value and its name, both on
// the C heap (malloc and free).
struct ExtParamInfo {
    uint16_t size = sizeof(ExtParamInfo);
    uint32_t failed = 0;  // 1: construction failed, and the record must be discarded
    int16_t sqlType = 0;
    void* value = nullptr;  // null: no value
    char* name = nullptr;
    uint32_t precision = 0;
    uint16_t scale = 0;
    // Bytes at value. Read as signed: only a length above 0 is copied.
    uint32_t length = 0;
    uint32_t reserved26 = 0;
    uint16_t valueType = 0;  // the legacy value type the parameter is read as
    uint32_t nullable = 0;   // 1: the parameter may be left without a value
    uint32_t null = 0;       // 1: the parameter's value is null
};

// A procedure's parameters in order. The array grows by one slot an append; the list owns its
// records and the array, on the C heap.
struct ExtParamList {
    uint16_t size = sizeof(ExtParamList);
    uint32_t failed = 0;  // 1: a copy into it failed, and it must be discarded
    ExtParamInfo** items = nullptr;
    uint16_t count = 0;
};

#pragma pack(pop)

static_assert(sizeof(ExtParamInfo) == 40);
static_assert(offsetof(ExtParamInfo, size) == 0);
static_assert(offsetof(ExtParamInfo, failed) == 2);
static_assert(offsetof(ExtParamInfo, sqlType) == 6);
static_assert(offsetof(ExtParamInfo, value) == 8);
static_assert(offsetof(ExtParamInfo, name) == 12);
static_assert(offsetof(ExtParamInfo, precision) == 16);
static_assert(offsetof(ExtParamInfo, scale) == 20);
static_assert(offsetof(ExtParamInfo, length) == 22);
static_assert(offsetof(ExtParamInfo, reserved26) == 26);
static_assert(offsetof(ExtParamInfo, valueType) == 30);
static_assert(offsetof(ExtParamInfo, nullable) == 32);
static_assert(offsetof(ExtParamInfo, null) == 36);

static_assert(sizeof(ExtParamList) == 12);
static_assert(offsetof(ExtParamList, size) == 0);
static_assert(offsetof(ExtParamList, failed) == 2);
static_assert(offsetof(ExtParamList, items) == 6);
static_assert(offsetof(ExtParamList, count) == 10);
