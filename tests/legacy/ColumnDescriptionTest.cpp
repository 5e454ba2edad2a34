// ColumnDescriptionTest.cpp - the datatype table as one table of cases: the value type and the
// storage a datatype maps to, the storage once the describe step gives a length, and the three
// date options.
#include "n3v/ColumnDescription.h"

#include <gtest/gtest.h>

namespace {

struct DescribeCase {
    uint32_t datatype;
    uint16_t dateOption;
    // After MapServerType alone.
    uint16_t mappedType, mappedStorage;
    uint32_t mappedDeclared;
    // After SetDeclaredLength(declared) as the describe step calls it.
    uint32_t declared;
    uint16_t valueType, storage;
    uint32_t finalDeclared;
};

constexpr uint32_t kMinusOne = 0xFFFFFFFFu;

const DescribeCase kCases[] = {
    // Texts: the describe step gives the storage (terminator or two hex digits a byte).
    {0, 0, 11, 0, 0, 10, 11, 11, 10},
    {18, 0, 11, 0, 0, 255, 11, 256, 255},
    {1, 0, 11, 0, 0, 4, 11, 9, 4},
    {3, 0, 11, 0, 0, 8, 11, 17, 8},
    {19, 0, 11, 0, 0, 16, 11, 33, 16},
    {37, 0, 11, 0, 0, 30, 11, 30, 30},
    {39, 0, 11, 0, 0, 30, 11, 30, 30},
    {45, 0, 11, 0, 0, 6, 11, 6, 6},
    {47, 0, 11, 0, 0, 6, 11, 6, 6},
    // Long values take the size of a long-value reference whatever their length.
    {4, 0, 13, 10, 10, 32768, 13, 10, 10},
    {29, 0, 13, 10, 10, 32768, 13, 10, 10},
    {5, 0, 14, 10, 10, 32768, 14, 10, 10},
    // Integers.
    {6, 0, 1, 1, 1, 1, 1, 1, 1},
    {48, 0, 1, 1, 1, 1, 1, 1, 1},
    {7, 0, 2, 2, 2, 2, 2, 2, 2},
    {52, 0, 2, 2, 2, 2, 2, 2, 2},
    {8, 0, 4, 4, 4, 4, 4, 4, 4},
    {38, 0, 4, 4, 4, 4, 4, 4, 4},
    {56, 0, 4, 4, 4, 4, 4, 4, 4},
    {30, 0, 17, 8, 8, 8, 17, 8, 8},
    {191, 0, 17, 8, 8, 8, 17, 8, 8},
    {33, 0, 18, 8, 8, 8, 18, 8, 8},
    {67, 0, 18, 8, 8, 8, 18, 8, 8},
    // Numbers and currency become 8-byte floats; the server's codes keep their length.
    {9, 0, 6, 8, 4, 4, 6, 8, 4},
    {62, 0, 6, 4, 4, 8, 6, 8, 8},
    {109, 0, 6, 4, 4, 4, 6, 4, 4},
    {10, 0, 6, 8, 8, 8, 6, 8, 8},
    {59, 0, 6, 8, 8, 8, 6, 8, 8},
    {14, 0, 7, 8, 8, 8, 7, 8, 8},
    {60, 0, 7, 8, 8, 8, 7, 8, 8},
    {110, 0, 7, 8, 8, 8, 7, 8, 8},
    {15, 0, 7, 8, 4, 4, 7, 8, 4},
    {122, 0, 7, 4, 4, 4, 7, 4, 4},
    {16, 0, 6, 8, 35, 6, 6, 8, 6},
    {17, 0, 6, 8, 35, 6, 6, 8, 6},
    {55, 0, 6, 35, 35, 19, 6, 19, 19},
    {63, 0, 6, 35, 35, 19, 6, 19, 19},
    // Booleans.
    {11, 0, 8, 2, 1, 1, 8, 2, 1},
    {50, 0, 8, 1, 1, 1, 8, 1, 1},
    // Dates by the date option: as a date, as text, as a date-time, or left alone.
    {12, 0, 9, 4, 8, 8, 9, 4, 8},
    {12, 1, 11, 23, 8, 8, 11, 23, 8},
    {12, 2, 15, 8, 8, 8, 15, 8, 8},
    {12, 7, 15, 0, 8, 8, 15, 0, 8},
    {13, 0, 9, 4, 4, 4, 9, 4, 4},
    {13, 1, 11, 23, 4, 4, 11, 23, 4},
    {13, 2, 15, 8, 4, 4, 15, 8, 4},
    {13, 7, 9, 0, 4, 4, 9, 0, 4},
    // The server's date-time codes ignore the date option.
    {58, 0, 15, 8, 8, 8, 15, 8, 8},
    {61, 1, 15, 8, 8, 4, 15, 4, 4},
    {111, 2, 15, 8, 8, 8, 15, 8, 8},
    // Unknown datatypes are strings whose storage is their declared length.
    {28, 0, 11, 0, 0, 40, 11, 40, 40},
    {25, 0, 11, 0, 0, 20, 11, 20, 20},
    {192, 0, 11, 0, 0, 12, 11, 12, 12},
    {kMinusOne, 0, 11, 0, 0, 7, 11, 7, 7},
};

}  // namespace

TEST(ColumnDescription, StartsUnset) {
    ColumnDescription column;
    EXPECT_EQ(column.GetServerDatatype(), -1);
    EXPECT_EQ(column.GetValueType(), 255);
    EXPECT_EQ(column.GetStorageLength(), 0);
    EXPECT_EQ(column.GetDeclaredLength(), 0u);
    EXPECT_EQ(column.dateOption, 0);
}

TEST(ColumnDescription, DatatypesMapToValueTypesAndStorage) {
    for (const auto& c : kCases) {
        ColumnDescription column;
        column.SetDateOption(c.dateOption);
        column.MapServerType(c.datatype);
        EXPECT_EQ(column.GetServerDatatype(), static_cast<int16_t>(c.datatype)) << c.datatype;
        EXPECT_EQ(column.GetValueType(), c.mappedType) << c.datatype << " option " << c.dateOption;
        EXPECT_EQ(column.GetStorageLength(), c.mappedStorage)
            << c.datatype << " option " << c.dateOption;
        EXPECT_EQ(column.GetDeclaredLength(), c.mappedDeclared)
            << c.datatype << " option " << c.dateOption;

        column.SetDeclaredLength(c.declared);
        EXPECT_EQ(column.GetValueType(), c.valueType) << c.datatype << " option " << c.dateOption;
        EXPECT_EQ(column.GetStorageLength(), c.storage) << c.datatype << " option " << c.dateOption;
        EXPECT_EQ(column.GetDeclaredLength(), c.finalDeclared)
            << c.datatype << " option " << c.dateOption;
    }
}

TEST(ColumnDescription, StorageLengthOfAStringLeavesOutItsTerminator) {
    struct StorageCase {
        uint32_t datatype;
        uint16_t storage;
        uint32_t declared;
    };
    const StorageCase cases[] = {{0, 21, 20}, {8, 4, 4}, {28, 0, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        ColumnDescription column;
        column.MapServerType(c.datatype);
        column.SetStorageLength(c.storage);
        EXPECT_EQ(column.GetStorageLength(), c.storage) << c.datatype;
        EXPECT_EQ(column.GetDeclaredLength(), c.declared) << c.datatype;
    }
}

// A storage length is computed whole before it is stored: one that does not fit its 16 bits is
// refused and left 0, never cut to a small buffer the reader would write past.
TEST(ColumnDescription, AStorageLengthPastSixteenBitsIsRefused) {
    struct LengthCase {
        uint32_t datatype, declared;
        bool fits;
        uint16_t storage;
    };
    const LengthCase cases[] = {
        {0, 65534, true, 65535},       {0, 65535, false, 0},     {18, 65535, false, 0},
        {1, 32767, true, 65535},       {1, 32768, false, 0},     {3, 32768, false, 0},
        {19, 0x80000000u, false, 0},   // twice it and one would wrap to 1 in 32 bits
        {28, 65535, true, 65535},      {28, 65536, false, 0},
        {10, 70000, true, 8},          // a fixed size does not depend on the length given
        {4, 0xFFFFFFFFu, true, 10},
    };
    for (const auto& c : cases) {
        ColumnDescription column;
        column.MapServerType(c.datatype);
        EXPECT_EQ(column.SetDeclaredLength(c.declared), c.fits) << c.datatype << " " << c.declared;
        EXPECT_EQ(column.GetStorageLength(), c.storage) << c.datatype << " " << c.declared;
    }
}
