// FieldList.h - the description of the columns an opened table, view or procedure returns: one
// FieldDescription a column, with the words the driver interface fills in for a query. Packed.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct FieldDescription {
    char* name = nullptr;
    uint16_t valueType = 0;     // the legacy value type the column is read as
    uint16_t bufferLength = 0;  // bytes its value takes when read
    uint32_t reserved8 = 0;
    uint16_t reserved12 = 0;
    uint16_t reserved14 = 1;
    uint16_t serverDatatype = 0;
    uint16_t descriptionOffset = 0;  // the declared lengths of the columns before it
    uint16_t declaredLength = 0;
    uint16_t reserved22 = 0;
    // Set by the driver interface for a query.
    uint16_t selected = 0;
    uint16_t selectedOffset = 0;  // in the selected row
    uint16_t keyField = 0;
    uint16_t keyOffset = 0;  // in the key buffer
};

struct FieldList {
    uint16_t tableKind = 0;     // of the handle described: kTableKindTable or kTableKindProcedure
    char* tablePart = nullptr;  // the name after its last point
    uint16_t descriptionSize = 0;  // the declared lengths of all fields
    uint16_t fieldCount = 0;
    FieldDescription* fields = nullptr;
    // Set by the driver interface for a query.
    uint16_t selectedRowSize = 0;
    uint16_t selectedCount = 0;
    uint16_t keySize = 0;
    uint16_t keyFieldCount = 0;
};

#pragma pack(pop)

static_assert(sizeof(FieldDescription) == 32);
static_assert(offsetof(FieldDescription, name) == 0);
static_assert(offsetof(FieldDescription, valueType) == 4);
static_assert(offsetof(FieldDescription, bufferLength) == 6);
static_assert(offsetof(FieldDescription, reserved8) == 8);
static_assert(offsetof(FieldDescription, reserved12) == 12);
static_assert(offsetof(FieldDescription, reserved14) == 14);
static_assert(offsetof(FieldDescription, serverDatatype) == 16);
static_assert(offsetof(FieldDescription, descriptionOffset) == 18);
static_assert(offsetof(FieldDescription, declaredLength) == 20);
static_assert(offsetof(FieldDescription, reserved22) == 22);
static_assert(offsetof(FieldDescription, selected) == 24);
static_assert(offsetof(FieldDescription, selectedOffset) == 26);
static_assert(offsetof(FieldDescription, keyField) == 28);
static_assert(offsetof(FieldDescription, keyOffset) == 30);

static_assert(sizeof(FieldList) == 22);
static_assert(offsetof(FieldList, tableKind) == 0);
static_assert(offsetof(FieldList, tablePart) == 2);
static_assert(offsetof(FieldList, descriptionSize) == 6);
static_assert(offsetof(FieldList, fieldCount) == 8);
static_assert(offsetof(FieldList, fields) == 10);
static_assert(offsetof(FieldList, selectedRowSize) == 14);
static_assert(offsetof(FieldList, selectedCount) == 16);
static_assert(offsetof(FieldList, keySize) == 18);
static_assert(offsetof(FieldList, keyFieldCount) == 20);
