// ColumnDescription.cpp - the datatype table: which legacy value type a datatype is read as, and
// how many bytes its value takes in a row buffer once the describe step has given its length.
#include "ColumnDescription.h"

#include "halden/client.h"
#include "olddb/LegacyTypes.h"

namespace {

// A row without a length leaves the storage to the describe step.
constexpr int32_t kNoLength = -1;

struct TypeRow {
    int32_t datatype;
    uint16_t valueType;
    int32_t length;  // handed to SetDeclaredLength
};

// Long values take the size of a long-value reference in a row buffer.
constexpr uint16_t kLongValueReferenceLength = 10;
// A long value's row gives length 1; SetDeclaredLength turns it into the reference's size.
constexpr int32_t kLongValueRowLength = 1;
constexpr int32_t kNumericRowLength = HAL_NUMERIC_MAX_LENGTH;

// Storage of a date delivered as text: "yyyy/mm/dd hh:mm:ss" and room to spare.
constexpr uint16_t kDateTextStorage = 23;

constexpr TypeRow kTypeRows[] = {
    {HAL_DT_CHAR, kLegacyString, kNoLength},
    {HAL_DT_BINARY, kLegacyString, kNoLength},
    {HAL_DT_VARBINARY, kLegacyString, kNoLength},
    {HAL_DT_VARCHAR, kLegacyString, kNoLength},
    {HAL_DT_LONGBINARY, kLegacyString, kNoLength},
    {37, kLegacyString, kNoLength},
    {39, kLegacyString, kNoLength},
    {45, kLegacyString, kNoLength},
    {47, kLegacyString, kNoLength},
    {HAL_DT_TEXT, kLegacyMemo, kLongValueRowLength},
    {HAL_DT_UNITEXT, kLegacyMemo, kLongValueRowLength},
    {HAL_DT_IMAGE, kLegacyBlob, kLongValueRowLength},
    {HAL_DT_TINYINT, kLegacyInt8, 1},
    {48, kLegacyInt8, 1},
    {HAL_DT_SMALLINT, kLegacyInt16, 2},
    {52, kLegacyInt16, 2},
    {HAL_DT_INT, kLegacyInt32, 4},
    {38, kLegacyInt32, 4},
    {56, kLegacyInt32, 4},
    {HAL_DT_REAL, kLegacyNumber, 4},
    {62, kLegacyNumber, 4},
    {109, kLegacyNumber, 4},
    {HAL_DT_FLOAT, kLegacyNumber, 8},
    {59, kLegacyNumber, 8},
    {HAL_DT_BIT, kLegacyBoolean, 1},
    {50, kLegacyBoolean, 1},
    {HAL_DT_DATETIME, kLegacyDateTime, 8},
    {58, kLegacyDateTime, 8},
    {61, kLegacyDateTime, 8},
    {111, kLegacyDateTime, 8},
    {HAL_DT_SMALLDATETIME, kLegacyDate, 4},
    {HAL_DT_MONEY, kLegacyCurrency, 8},
    {60, kLegacyCurrency, 8},
    {110, kLegacyCurrency, 8},
    {HAL_DT_SMALLMONEY, kLegacyCurrency, 4},
    {122, kLegacyCurrency, 4},
    {HAL_DT_NUMERIC, kLegacyNumber, kNumericRowLength},
    {HAL_DT_DECIMAL, kLegacyNumber, kNumericRowLength},
    {55, kLegacyNumber, kNumericRowLength},
    {63, kLegacyNumber, kNumericRowLength},
    {HAL_DT_BIGINT, kLegacyInt64, 8},
    {191, kLegacyInt64, 8},
    {HAL_DT_UBIGINT, kLegacyUInt64, 8},
    {67, kLegacyUInt64, 8},
};

const TypeRow* findRow(uint32_t datatype) {
    for (const TypeRow& row : kTypeRows) {
        if (static_cast<uint32_t>(row.datatype) == datatype) return &row;
    }
    return nullptr;
}

}  // namespace

void ColumnDescription::MapServerType(uint32_t datatype) {
    serverDatatype = static_cast<int16_t>(datatype);
    const TypeRow* row = findRow(datatype);
    if (row == nullptr) {
        valueType = kLegacyString;
        SetStorageLength(0);
        return;
    }
    valueType = row->valueType;
    if (row->length != kNoLength) SetDeclaredLength(static_cast<uint32_t>(row->length));
}

bool ColumnDescription::SetDeclaredLength(uint32_t length) {
    declaredLength = length;
    switch (serverDatatype) {
        case HAL_DT_CHAR:
        case HAL_DT_VARCHAR:
            return setComputedStorage(uint64_t{length} + 1);
        case HAL_DT_BINARY:
        case HAL_DT_VARBINARY:
        case HAL_DT_LONGBINARY:
            // Two hexadecimal digits a byte and the terminator.
            return setComputedStorage(uint64_t{length} * 2 + 1);
        case HAL_DT_TEXT:
        case HAL_DT_IMAGE:
        case HAL_DT_UNITEXT:
            storageLength = kLongValueReferenceLength;
            declaredLength = kLongValueReferenceLength;
            return true;
        case HAL_DT_REAL:
        case HAL_DT_FLOAT:
        case HAL_DT_MONEY:
        case HAL_DT_SMALLMONEY:
        case HAL_DT_NUMERIC:
        case HAL_DT_DECIMAL:
            storageLength = sizeof(double);
            return true;
        case HAL_DT_BIT:
            storageLength = sizeof(uint16_t);
            return true;
        case HAL_DT_DATETIME:
        case HAL_DT_SMALLDATETIME:
            if (dateOption == kDateAsDate) {
                valueType = kLegacyDate;
                storageLength = sizeof(uint32_t);
            } else if (dateOption == kDateAsText) {
                valueType = kLegacyString;
                storageLength = kDateTextStorage;
            } else if (dateOption == kDateAsDateTime) {
                valueType = kLegacyDateTime;
                storageLength = 2 * sizeof(uint32_t);
            }
            return true;
        default:
            return setComputedStorage(length);
    }
}

bool ColumnDescription::setComputedStorage(uint64_t length) {
    if (length > UINT16_MAX) {
        storageLength = 0;
        return false;
    }
    storageLength = static_cast<uint16_t>(length);
    return true;
}

void ColumnDescription::SetStorageLength(uint16_t length) {
    storageLength = length;
    // A string's declared length leaves out its terminator; there is none to leave out of 0.
    declaredLength = valueType == kLegacyString && length > 0 ? length - 1u : length;
}
