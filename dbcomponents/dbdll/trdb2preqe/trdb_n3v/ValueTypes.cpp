// ValueTypes.cpp - the size table of the value types.
#include "ValueTypes.h"

#include <array>

namespace {

struct TypeSizes {
    DbValueType type;
    uint32_t size;
    uint32_t boundSize;
};

// The order of the rows is free, since lookups go by `type`. A type left out, such as the texts,
// gets size 0 from both functions below.
constexpr TypeSizes kSizes[] = {
    {kDbTypeInt8, 1, 1},      {kDbTypeUInt8, 1, 1},    {kDbTypeInt16, 2, 2},
    {kDbTypeUInt16, 2, 2},    {kDbTypeInt32, 4, 4},    {kDbTypeUInt32, 4, 4},
    {kDbTypeNumber, 8, 8},    {kDbTypeCurrency, 8, 8}, {kDbTypeBoolean, 2, 2},
    {kDbTypeDate, 12, 4},     {kDbTypeTime, 12, 4},    {kDbTypeBlob, 4, 4},
    {kDbTypeDateTime, 12, 8}, {kDbTypeDecimal, 16, 8}, {kDbTypeInt64, 8, 8},
    {kDbTypeUInt64, 8, 8},    {kDbTypeHandle, 4, 4},   {kDbTypeInterface, 4, 4},
};

// The codes 0 to 18 index this table straight (a value read asks for a size every time); the
// others are looked for in kSizes.
constexpr DbValueType kLastIndexedType = kDbTypeUInt64;

// Built at compile time: slots start null, so a code from 0 to 18 without a row stays null. Rows
// with higher codes are skipped and left to the scan in sizesOf. The pointers stay valid because
// kSizes has static storage.
constexpr std::array<const TypeSizes*, kLastIndexedType + 1> indexSizes() {
    std::array<const TypeSizes*, kLastIndexedType + 1> index{};
    for (const auto& sizes : kSizes)
        if (sizes.type <= kLastIndexedType) index[sizes.type] = &sizes;
    return index;
}

constexpr std::array<const TypeSizes*, kLastIndexedType + 1> kIndexedSizes = indexSizes();

// Null means the type has no row, and both callers turn that into 0. The bound check must precede
// the indexing, as kIndexedSizes ends at 18.
const TypeSizes* sizesOf(DbValueType type) {
    if (type <= kLastIndexedType) return kIndexedSizes[type];
    for (const auto& sizes : kSizes)
        if (sizes.type == type) return &sizes;
    return nullptr;
}

}  // namespace

uint32_t ValueTypeSize(DbValueType type) {
    const TypeSizes* sizes = sizesOf(type);
    return sizes != nullptr ? sizes->size : 0;
}

uint32_t BoundValueSize(DbValueType type) {
    const TypeSizes* sizes = sizesOf(type);
    return sizes != nullptr ? sizes->boundSize : 0;
}

bool IsIntegerType(DbValueType type) {
    // The first comparison relies on the codes 0 to 5 all being integers.
    return type <= kDbTypeUInt32 || type == kDbTypeInt64 || type == kDbTypeUInt64;
}
