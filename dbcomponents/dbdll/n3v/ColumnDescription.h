// ColumnDescription.h - what the legacy driver knows of one result column: the server's datatype,
// the legacy value type it is read as, and the bytes it takes in a row buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// How server dates are delivered (taken from the table handle).
inline constexpr uint16_t kDateAsDate = 0;      // value type 9
inline constexpr uint16_t kDateAsText = 1;      // value type 11
inline constexpr uint16_t kDateAsDateTime = 2;  // value type 15

// Datatypes below 37 are the client library's, 37 and above the server's own type codes; both
// kinds share the rows of the mapping.
#pragma pack(push, 1)
struct ColumnDescription {
    int16_t serverDatatype = -1;  // -1: not set
    uint16_t valueType = 255;     // 255: not yet known
    uint16_t storageLength = 0;   // bytes in a row buffer
    uint32_t declaredLength = 0;  // as the server or the describe step reports it
    uint16_t dateOption = kDateAsDate;

    // Must come before MapServerType.
    void SetDateOption(uint16_t option) { dateOption = option; }
    // Stores the datatype and sets the value type and a storage length by datatype.
    void MapServerType(uint32_t datatype);
    // Stores the length, then recomputes the storage length (for dates also the value type).
    // False when the storage length does not fit its 16 bits: it is then 0, so that no buffer is
    // ever sized by a length cut short.
    bool SetDeclaredLength(uint32_t length);
    // Storage = length; the declared length is one less for a string (the terminator).
    void SetStorageLength(uint16_t length);

    int16_t GetServerDatatype() const { return serverDatatype; }
    uint16_t GetValueType() const { return valueType; }
    uint16_t GetStorageLength() const { return storageLength; }
    uint32_t GetDeclaredLength() const { return declaredLength; }

  private:
    // A storage length computed in 64 bits: stored when it fits, else 0 and false.
    bool setComputedStorage(uint64_t length);
};
#pragma pack(pop)

static_assert(sizeof(ColumnDescription) == 12, "a packed legacy record");
static_assert(offsetof(ColumnDescription, serverDatatype) == 0);
static_assert(offsetof(ColumnDescription, valueType) == 2);
static_assert(offsetof(ColumnDescription, storageLength) == 4);
static_assert(offsetof(ColumnDescription, declaredLength) == 6);
static_assert(offsetof(ColumnDescription, dateOption) == 10);
