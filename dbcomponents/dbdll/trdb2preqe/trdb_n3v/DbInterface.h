// DbInterface.h - what a host sees of the driver: the exported functions, the records that cross
// the interface and the Db error codes every export answers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Abi.h"

// Every export answers one of these codes.
using DbError = uint32_t;

inline constexpr DbError kDbOk = 0;
inline constexpr DbError kDbFromLegacyStatus9 = 1;
inline constexpr DbError kDbOutOfMemory = 10;  // the error record itself included
inline constexpr DbError kDbFailed = 11;       // no more precise code applies
inline constexpr DbError kDbMissingArgument = 12;
inline constexpr DbError kDbNotSupported = 13;  // the legacy entry needed is empty, or refused
inline constexpr DbError kDbFromLegacyStatus17 = 20;
inline constexpr DbError kDbNoDatabaseType = 30;
inline constexpr DbError kDbInfoNotAvailable = 100;
inline constexpr DbError kDbCancelled = 202;  // by the user, or a logon that may not prompt
inline constexpr DbError kDbFromLegacyStatus10 = 210;
inline constexpr DbError kDbNotFound = 220;
inline constexpr DbError kDbNoUsableColumns = 221;
inline constexpr DbError kDbFromLegacyStatus4 = 222;
inline constexpr DbError kDbStillExecuting = 300;  // accepted; the rowset stays open
inline constexpr DbError kDbCommandOpen = 303;     // another command is open on the server handle
inline constexpr DbError kDbNoMoreRecords = 500;
inline constexpr DbError kDbRefusedInReadingMode = 501;
inline constexpr DbError kDbConversionNotSupported = 600;
inline constexpr DbError kDbBufferTooSmall = 601;
inline constexpr DbError kDbNoFunctionCategory = 701;
inline constexpr DbError kDbQueryTreeFault = 801;
inline constexpr DbError kDbExpressionTreeFault = 802;
inline constexpr DbError kDbExpressionLeafFault = 803;

// A 32-bit boolean answer: 0 false, anything else true.
using DbBool = int32_t;

// Host records use natural alignment; their offsets are part of the contract with the host.

// What the host tells DbInitialize. Only the mode is read; the size is not consulted.
struct InitializeInfo {
    uint32_t size;
    uint32_t notRead;
    uint32_t mode;  // kInitModeInteractive: the driver may show its dialogs
};
static_assert(sizeof(InitializeInfo) == 12);
static_assert(offsetof(InitializeInfo, mode) == 8);

inline constexpr uint32_t kInitModeInteractive = 1;

// One error record the host receives through an export's last argument and releases, with every
// record chained behind it, through DbFreeErrorInfo.
struct ErrorInfoEntry {
    ErrorInfoEntry* next;  // null in every record the driver makes
    DbError code;
    char16_t* message;  // NUL-terminated, on the general heap; may be null
    uint32_t reserved;  // 0
};
static_assert(sizeof(ErrorInfoEntry) == 16);
static_assert(offsetof(ErrorInfoEntry, next) == 0);
static_assert(offsetof(ErrorInfoEntry, code) == 4);
static_assert(offsetof(ErrorInfoEntry, message) == 8);
static_assert(offsetof(ErrorInfoEntry, reserved) == 12);

// ---- Value types ------------------------------------------------------------------------------
// Every value that crosses the interface carries one of these codes (a u32 in host records). The
// legacy driver uses the same numbers, except that its long text (12) is read as memo (13).
using DbValueType = uint32_t;

inline constexpr DbValueType kDbTypeInt8 = 0;
inline constexpr DbValueType kDbTypeUInt8 = 1;
inline constexpr DbValueType kDbTypeInt16 = 2;
inline constexpr DbValueType kDbTypeUInt16 = 3;
inline constexpr DbValueType kDbTypeInt32 = 4;
inline constexpr DbValueType kDbTypeUInt32 = 5;
inline constexpr DbValueType kDbTypeNumber = 6;    // double
inline constexpr DbValueType kDbTypeCurrency = 7;  // i64 count of ten-thousandths
inline constexpr DbValueType kDbTypeBoolean = 8;   // u16, 0 or 1
inline constexpr DbValueType kDbTypeDate = 9;      // DateRecord without a time
inline constexpr DbValueType kDbTypeTime = 10;     // DateRecord without a date
inline constexpr DbValueType kDbTypeString = 11;   // UTF-16, NUL-terminated
inline constexpr DbValueType kDbTypeLegacyLongText = 12;
inline constexpr DbValueType kDbTypeMemo = 13;      // UTF-16, NUL-terminated
inline constexpr DbValueType kDbTypeBlob = 14;      // a movable global memory block's handle
inline constexpr DbValueType kDbTypeDateTime = 15;  // DateRecord
inline constexpr DbValueType kDbTypeDecimal = 16;   // DecimalRecord
inline constexpr DbValueType kDbTypeInt64 = 17;
inline constexpr DbValueType kDbTypeUInt64 = 18;
inline constexpr DbValueType kDbTypeHandle = 100;      // 4 bytes, not interpreted
inline constexpr DbValueType kDbTypeInterface = 101;   // a DbSharedObject pointer
inline constexpr DbValueType kDbTypeOfArgument = 250;  // a function result of its argument's type
inline constexpr DbValueType kDbTypeNone = 255;        // none, or any type

// Dates, times and date-times: a day number (1720994 is one day before the Julian Day Number of
// the same day), seconds since midnight and nanoseconds. A date has no time, a time no date.
struct DateRecord {
    int32_t day;           // kNoDay: no date
    int32_t seconds;       // kNoTime: no time
    uint32_t nanoseconds;  // 0 in every record the driver makes
};
static_assert(sizeof(DateRecord) == 12);
static_assert(offsetof(DateRecord, day) == 0);
static_assert(offsetof(DateRecord, seconds) == 4);
static_assert(offsetof(DateRecord, nanoseconds) == 8);

inline constexpr int32_t kNoDay = -1;   // 0xFFFFFFFF
inline constexpr int32_t kNoTime = -1;  // 0xFFFFFFFF

// A decimal number: a 96-bit magnitude (high word, low 64 bits) divided by 10 to the power of
// the scale (0 to 28), with a sign.
struct DecimalRecord {
    uint16_t reserved;  // kDecimalReserved in every decimal the driver makes
    uint8_t scale;
    uint8_t sign;  // kDecimalNegative or 0
    uint32_t high;
    uint64_t low;
};
static_assert(sizeof(DecimalRecord) == 16);
static_assert(offsetof(DecimalRecord, reserved) == 0);
static_assert(offsetof(DecimalRecord, scale) == 2);
static_assert(offsetof(DecimalRecord, sign) == 3);
static_assert(offsetof(DecimalRecord, high) == 4);
static_assert(offsetof(DecimalRecord, low) == 8);

inline constexpr uint16_t kDecimalReserved = 14;  // the type code a decimal carries beside it
inline constexpr uint8_t kDecimalNegative = 0x80;

// A reference-counted object of type 101: its first word points at a table of operations, of
// which the driver calls only the second (adds a reference) and the third (releases one).
struct DbSharedObject;
struct DbSharedObjectOperations {
    void* notCalled;
    uint32_t(DB_API* addReference)(DbSharedObject* self);
    uint32_t(DB_API* releaseReference)(DbSharedObject* self);
};
struct DbSharedObject {
    const DbSharedObjectOperations* operations;
};
static_assert(sizeof(DbSharedObjectOperations) == 12);
static_assert(offsetof(DbSharedObjectOperations, addReference) == 4);
static_assert(offsetof(DbSharedObjectOperations, releaseReference) == 8);
static_assert(sizeof(DbSharedObject) == 4);

// ---------------------------------------------------------------------------------------------
// Host records: size-versioned records that cross the interface. Each begins with a u32 holding
// its own size; a host built against a shorter form of a record passes its smaller size, and the
// driver reads a trailing field only when that size reaches the field's end. Texts are
// NUL-terminated UTF-16; a list is a count and an array of pointers to separately allocated
// elements, any of which may be null. The defaults below are those of a record the driver makes;
// the records the driver returns the host releases through the DbFree* family.

namespace MorlibKQ500 {
class SWCharString;
}
class DbBindingHandle;
struct FieldInfo;
struct ParameterInfo;
struct PropertyCollection;
struct QueryTreeNode;

// What the data of a PropertyValue is.
enum PropertyValueKind : uint32_t {
    kValueEmpty = 0,
    kValueScalar = 1,     // the value in its type's representation
    kValueRange = 2,      // a RangeValue
    kValueArray = 3,      // a PropertyValueArray
    kValueField = 4,      // a FieldInfo
    kValueParameter = 5,  // a ParameterInfo
};

// One value of a property, a selection operand or a parameter. Its operations are the driver's.
struct PropertyValue {
    uint32_t size = sizeof(PropertyValue);
    uint32_t kind = kValueEmpty;
    uint32_t valueType = kDbTypeNone;
    void* data = nullptr;

    // Frees what the kind owns; kind 0 and null data remain.
    void clear();
    // Replaces this value with a deep copy of `source` (null clears it): 0, 10 when memory runs
    // out (the value then stays cleared), 11 for a source kind above 5.
    DbError copyFrom(const PropertyValue* source);
    // Clears, then stores `value` as a scalar of `type`: copied by type when `copy` is set, else
    // taken over. True when data was stored.
    bool setScalar(uint32_t type, void* value, bool copy);
    // The value as text; empty for anything but a scalar with data, or when it does not convert.
    MorlibKQ500::SWCharString getText() const;
};
static_assert(sizeof(PropertyValue) == 16);
static_assert(offsetof(PropertyValue, kind) == 4);
static_assert(offsetof(PropertyValue, valueType) == 8);
static_assert(offsetof(PropertyValue, data) == 12);

// The operand of a range condition. A bound is present when its value exists, has a kind other
// than 0 and has data.
struct RangeValue {
    uint32_t size = sizeof(RangeValue);
    PropertyValue* lower = nullptr;
    uint16_t lowerFlag = 0;  // handed on with the lower bound
    PropertyValue* upper = nullptr;
    uint16_t upperFlag = 0;
    uint32_t unused = 0;

    bool hasLowerBound() const { return isBound(lower); }
    bool hasUpperBound() const { return isBound(upper); }

  private:
    static bool isBound(const PropertyValue* bound) {
        return bound != nullptr && bound->kind != kValueEmpty && bound->data != nullptr;
    }
};
static_assert(sizeof(RangeValue) == 24);
static_assert(offsetof(RangeValue, lower) == 4);
static_assert(offsetof(RangeValue, lowerFlag) == 8);
static_assert(offsetof(RangeValue, upper) == 12);
static_assert(offsetof(RangeValue, upperFlag) == 16);

struct PropertyValueArray {
    uint32_t size = sizeof(PropertyValueArray);
    uint32_t count = 0;
    PropertyValue** values = nullptr;
};
static_assert(sizeof(PropertyValueArray) == 12);
static_assert(offsetof(PropertyValueArray, count) == 4);
static_assert(offsetof(PropertyValueArray, values) == 8);

// One named property of a collection. The driver's own properties start with an empty value.
struct Property {
    uint32_t size = sizeof(Property);
    char16_t* name = nullptr;        // the key that lookups match first
    char16_t* secondName = nullptr;  // matched when no property has the name
    char16_t* thirdText = nullptr;
    uint32_t valueType = kDbTypeNone;
    PropertyValue* value = nullptr;
    uint32_t flags = 0;  // carried with the property
    PropertyCollection* children = nullptr;

    // getText of the value; empty without one.
    MorlibKQ500::SWCharString valueText() const;
    // Stores `data` as a scalar of the property's own value type (copied by type when `copy` is
    // set, else taken over) in its value, made when it has none: 0, or 10 when the value or the
    // copy cannot be made.
    DbError setValue(void* data, bool copy);
    // setValue with a copy of `text`: 11 unless the property holds text (value type 11).
    DbError setText(const char16_t* text);
};
static_assert(sizeof(Property) == 32);
static_assert(offsetof(Property, name) == 4);
static_assert(offsetof(Property, secondName) == 8);
static_assert(offsetof(Property, thirdText) == 12);
static_assert(offsetof(Property, valueType) == 16);
static_assert(offsetof(Property, value) == 20);
static_assert(offsetof(Property, flags) == 24);
static_assert(offsetof(Property, children) == 28);

struct PropertyCollection {
    uint32_t size = sizeof(PropertyCollection);
    uint32_t count = 0;
    Property** properties = nullptr;

    // Index of the first property whose name, else of the first whose second name, equals `name`
    // without regard to case; -1 when none does, and for a null or empty name.
    int32_t find(const char16_t* name) const;
    // Appends a deep copy of `source`: true, or false for a null source or when memory runs out
    // (the collection then unchanged).
    bool add(const Property* source);
    // add of every property of `source`, in order: false when one could not be added.
    bool addAll(const PropertyCollection* source);
    // Removes and destroys the property found by `name` here, else the first found in the
    // children, depth first; false when no collection holds it.
    bool remove(const char16_t* name);
    // Removes and destroys the property at `index`, the later ones closing up; false when there
    // is none there.
    bool removeAt(int32_t index);
    // Destroys every property and the array: count 0, no array.
    void clear();
};
static_assert(sizeof(PropertyCollection) == 12);
static_assert(offsetof(PropertyCollection, count) == 4);
static_assert(offsetof(PropertyCollection, properties) == 8);

// The logon properties DbLogonServer takes and gives back.
struct LogonInfo {
    uint32_t size = sizeof(LogonInfo);
    PropertyCollection* properties = nullptr;
    uint8_t* extraBytes = nullptr;
    uint32_t extraLength = 0;
    uint16_t ownsExtraBytes = 1;  // the record frees its extra bytes with itself
    PropertyValue* value = nullptr;
};
static_assert(sizeof(LogonInfo) == 24);
static_assert(offsetof(LogonInfo, properties) == 4);
static_assert(offsetof(LogonInfo, extraBytes) == 8);
static_assert(offsetof(LogonInfo, extraLength) == 12);
static_assert(offsetof(LogonInfo, ownsExtraBytes) == 16);
static_assert(offsetof(LogonInfo, value) == 20);

// The request record of DbFetchTableInfoEx.
struct DbTableInfoHeader {
    uint32_t size = sizeof(DbTableInfoHeader);
    uint32_t tableType = 0;  // the type asked for; kTableTypeProcedure asks for a stored procedure
    uint16_t word8 = 0;      // carried, not read
    uint8_t unused[6] = {};
};
static_assert(sizeof(DbTableInfoHeader) == 16);
static_assert(offsetof(DbTableInfoHeader, tableType) == 4);
static_assert(offsetof(DbTableInfoHeader, word8) == 8);

inline constexpr uint32_t kTableTypeUnknown = 0;  // TableType_Unknown
inline constexpr uint32_t kTableTypeTable = 1;
inline constexpr uint32_t kTableTypeView = 2;
inline constexpr uint32_t kTableTypeProcedure = 5;

// One table, view or stored procedure.
struct TableInfo {
    uint32_t size = sizeof(TableInfo);
    char16_t* displayName = nullptr;  // the name the host shows
    char16_t* secondName = nullptr;
    char16_t* serverName = nullptr;  // the name handed to the server: database.owner.table
    uint32_t qualifierCount = 0;     // the length of both qualifier arrays
    char16_t** qualifiers = nullptr;  // of the name: database, owner
    uint32_t tableType = kTableTypeTable;
    char16_t* alias = nullptr;  // the table's name in FROM, and what ties a query's fields to it
    uint16_t flag = 0;          // 0 for every table the driver describes
    uint16_t linkable = 0;      // 1 when the table can take part in links
    char16_t* furtherText1 = nullptr;
    uint16_t furtherWord1 = 0;
    char16_t* furtherText2 = nullptr;
    uint8_t* extraBytes = nullptr;
    uint32_t extraLength = 0;
    uint16_t ownsExtraBytes = 1;  // always 1 in the driver's records
    char16_t** secondQualifiers = nullptr;  // qualifierCount texts
    uint16_t furtherWord2 = 0;
    uint16_t furtherWord3 = 0;
    uint32_t unused = 0;
    PropertyCollection* properties = nullptr;  // every copy the driver makes has one
};
static_assert(sizeof(TableInfo) == 76);
static_assert(offsetof(TableInfo, displayName) == 4);
static_assert(offsetof(TableInfo, secondName) == 8);
static_assert(offsetof(TableInfo, serverName) == 12);
static_assert(offsetof(TableInfo, qualifierCount) == 16);
static_assert(offsetof(TableInfo, qualifiers) == 20);
static_assert(offsetof(TableInfo, tableType) == 24);
static_assert(offsetof(TableInfo, alias) == 28);
static_assert(offsetof(TableInfo, flag) == 32);
static_assert(offsetof(TableInfo, linkable) == 34);
static_assert(offsetof(TableInfo, furtherText1) == 36);
static_assert(offsetof(TableInfo, furtherWord1) == 40);
static_assert(offsetof(TableInfo, furtherText2) == 44);
static_assert(offsetof(TableInfo, extraBytes) == 48);
static_assert(offsetof(TableInfo, extraLength) == 52);
static_assert(offsetof(TableInfo, ownsExtraBytes) == 56);
static_assert(offsetof(TableInfo, secondQualifiers) == 60);
static_assert(offsetof(TableInfo, furtherWord2) == 64);
static_assert(offsetof(TableInfo, furtherWord3) == 66);
static_assert(offsetof(TableInfo, properties) == 72);

inline constexpr uint32_t kFieldKindDatabase = 1;
inline constexpr uint32_t kFieldKindExpression = 2;

// One field (column) of a table, a stored-procedure result or a query.
struct FieldInfo {
    uint32_t size = sizeof(FieldInfo);
    TableInfo* table = nullptr;  // the owning table; a copy points at the same record
    uint32_t fieldKind = kFieldKindDatabase;
    char16_t* name = nullptr;
    char16_t* secondName = nullptr;  // of an expression field, its SQL text
    uint32_t summaryKind = 0;        // 0 none, 1 to 10 a summary of the field
    char16_t* thirdText = nullptr;
    uint32_t valueType = kDbTypeNone;
    uint32_t byteSize = 0;
    uint32_t word36 = 0;
    uint32_t columnWord = 0;  // from the column description, handed on with the field
    char16_t* fourthText = nullptr;
    uint32_t furtherWord = 0;
};
static_assert(sizeof(FieldInfo) == 52);
static_assert(offsetof(FieldInfo, table) == 4);
static_assert(offsetof(FieldInfo, fieldKind) == 8);
static_assert(offsetof(FieldInfo, name) == 12);
static_assert(offsetof(FieldInfo, secondName) == 16);
static_assert(offsetof(FieldInfo, summaryKind) == 20);
static_assert(offsetof(FieldInfo, thirdText) == 24);
static_assert(offsetof(FieldInfo, valueType) == 28);
static_assert(offsetof(FieldInfo, byteSize) == 32);
static_assert(offsetof(FieldInfo, word36) == 36);
static_assert(offsetof(FieldInfo, columnWord) == 40);
static_assert(offsetof(FieldInfo, fourthText) == 44);
static_assert(offsetof(FieldInfo, furtherWord) == 48);

inline constexpr uint32_t kParameterInput = 1;  // the only direction the driver writes
inline constexpr uint32_t kParameterInputOutput = 3;
inline constexpr size_t kParameterOptionalWords = 7;

// One stored-procedure parameter.
struct ParameterInfo {
    uint32_t size = sizeof(ParameterInfo);
    char16_t* name = nullptr;
    char16_t* secondText = nullptr;
    uint32_t direction = 0;  // a query keeps the current value of an input parameter (1 or 3)
    uint32_t valueType = kDbTypeNone;
    uint32_t byteSize = 0;
    uint32_t word24 = 0;
    uint32_t word28 = 0;
    uint16_t half32 = 0;
    uint16_t half34 = 0;
    uint16_t half36 = 0;
    PropertyValue* defaultValue = nullptr;
    uint16_t optionalWords[kParameterOptionalWords] = {0, 0, 0, 0, 0, 0, 1};
};
static_assert(sizeof(ParameterInfo) == 60);
static_assert(offsetof(ParameterInfo, name) == 4);
static_assert(offsetof(ParameterInfo, secondText) == 8);
static_assert(offsetof(ParameterInfo, direction) == 12);
static_assert(offsetof(ParameterInfo, valueType) == 16);
static_assert(offsetof(ParameterInfo, byteSize) == 20);
static_assert(offsetof(ParameterInfo, word24) == 24);
static_assert(offsetof(ParameterInfo, word28) == 28);
static_assert(offsetof(ParameterInfo, half32) == 32);
static_assert(offsetof(ParameterInfo, half34) == 34);
static_assert(offsetof(ParameterInfo, half36) == 36);
static_assert(offsetof(ParameterInfo, defaultValue) == 40);
static_assert(offsetof(ParameterInfo, optionalWords) == 44);

enum SelectionNodeKind : int32_t {
    kSelectionAll = 1,        // every child must hold
    kSelectionAny = 2,        // one child must hold
    kSelectionCondition = 3,  // the node's condition
};

struct SelectionCondition;

// One node of a record or group selection tree.
struct SelectionNode {
    uint32_t size = sizeof(SelectionNode);
    int32_t kind = 0;
    uint32_t childCount = 0;                   // of a list
    SelectionNode** children = nullptr;        // of a list
    SelectionCondition* condition = nullptr;  // of a condition node
};
static_assert(sizeof(SelectionNode) == 20);
static_assert(offsetof(SelectionNode, kind) == 4);
static_assert(offsetof(SelectionNode, childCount) == 8);
static_assert(offsetof(SelectionNode, children) == 12);
static_assert(offsetof(SelectionNode, condition) == 16);

struct SelectionCondition {
    uint32_t size = sizeof(SelectionCondition);
    FieldInfo* field = nullptr;  // the field tested
    uint32_t op = 1;
    PropertyValue* operand = nullptr;  // a scalar, a PropertyValueArray list or a RangeValue
};
static_assert(sizeof(SelectionCondition) == 16);
static_assert(offsetof(SelectionCondition, field) == 4);
static_assert(offsetof(SelectionCondition, op) == 8);
static_assert(offsetof(SelectionCondition, operand) == 12);

struct SortItem {
    uint32_t size = sizeof(SortItem);
    FieldInfo* field = nullptr;
    uint16_t ascending = 1;
    uint8_t unused[6] = {};
};
static_assert(sizeof(SortItem) == 16);
static_assert(offsetof(SortItem, field) == 4);
static_assert(offsetof(SortItem, ascending) == 8);

struct GroupItem {
    uint32_t size = sizeof(GroupItem);
    FieldInfo* field = nullptr;
};
static_assert(sizeof(GroupItem) == 8);
static_assert(offsetof(GroupItem, field) == 4);

struct FieldPairItem {
    uint32_t size = sizeof(FieldPairItem);
    FieldInfo* first = nullptr;
    FieldInfo* second = nullptr;
    uint16_t word12 = 1;
    uint32_t word16 = 0xFFFFFFFFu;
    uint16_t word20 = 0;
    uint16_t word22 = 0;
    uint8_t unused[8] = {};
};
static_assert(sizeof(FieldPairItem) == 32);
static_assert(offsetof(FieldPairItem, first) == 4);
static_assert(offsetof(FieldPairItem, second) == 8);
static_assert(offsetof(FieldPairItem, word12) == 12);
static_assert(offsetof(FieldPairItem, word16) == 16);
static_assert(offsetof(FieldPairItem, word20) == 20);
static_assert(offsetof(FieldPairItem, word22) == 22);

// ---- Link and condition trees ----------------------------------------------------------------
// A query's links between its tables are a binary tree of QueryTreeNode; each inner node is one
// link and carries the link's condition, a binary tree of ExprTreeNode whose inner nodes are
// comparisons (or their combinations) and whose leaves are fields and constants. The host builds
// both; the driver copies them with the query and walks their inner nodes in post-order, left
// subtree first, through the walk's visited flag. A walk changes nothing but the visited flags;
// one tree is walked by one caller at a time. Every operation answers 0 or one of the tree codes
// (kDbNoMoreRecords ends a walk) and gives its results through out-parameters.

enum TreeNodeKind : uint32_t {
    kTreeNodeInner = 0,
    kTreeNodeLeaf = 1,
    kTreeNodeEmpty = 2,
};

// What the flag selector of a reset clears: 0 the second visited flag, anything else the walk's.
inline constexpr uint32_t kResetSecondVisitedFlag = 0;
inline constexpr uint32_t kResetWalkVisitedFlag = 1;

// A child of a link node, as its classification reports it.
enum QueryChildClass : uint32_t {
    kQueryChildInner = 0,
    kQueryChildLeaf = 1,
    kQueryChildNone = 2,
    kQueryChildUnclassified = 3,  // what a failed classification leaves
};

// A child of a condition node, as its classification reports it.
enum ExprChildClass : uint32_t {
    kExprChildInner = 0,
    kExprChildField = 1,     // a leaf whose value is a field reference (kValueField)
    kExprChildConstant = 2,  // a leaf whose value is a constant (kValueScalar)
    kExprChildNone = 3,
    kExprChildEmpty = 4,  // also what a failed classification leaves
};

inline constexpr uint32_t kExprDefaultCodeWord = 0x1000;

// One node of a link condition. Faults answer kDbExpressionTreeFault; a leaf whose value is
// neither a field nor a constant classifies as kDbExpressionLeafFault.
struct ExprTreeNode {
    uint32_t size = sizeof(ExprTreeNode);
    uint32_t codeWord = kExprDefaultCodeWord;  // the comparison or combination of the node
    ExprTreeNode* left = nullptr;
    ExprTreeNode* right = nullptr;
    PropertyValue* leafValue = nullptr;  // of a leaf; owned by the node
    char16_t** texts = nullptr;          // set only by the host; freed with the node, never copied
    ExprTreeNode* parent = nullptr;
    uint32_t word28 = 0;
    uint32_t secondVisited = 0;
    uint16_t visited = 0;  // the walk's
    uint32_t kind = kTreeNodeEmpty;
    uint8_t unused[12] = {};

    // Hangs a new leaf holding `value` under this node, which becomes inner even when the slot
    // is taken: 0 (the leaf then owns the value), 802 for a leaf node or a taken slot, 10 when
    // the leaf cannot be allocated.
    DbError attachLeftLeaf(PropertyValue* value);
    DbError attachRightLeaf(PropertyValue* value);
    // Clears the flag the selector names in this node and its inner descendants; always 0.
    DbError resetVisitedFlags(uint32_t selector);
    // The walk over this root: firstNode restarts it, nextNode gives the next inner node, or
    // this node itself when it is not inner, and 500 once the root has been given.
    DbError firstNode(ExprTreeNode*& node);
    DbError nextNode(ExprTreeNode*& node);
    DbError classifyLeftChild(ExprChildClass& childClass) const;
    DbError classifyRightChild(ExprChildClass& childClass) const;
    // The value of a leaf child, null when the child is absent: 802 when this node is not inner
    // or the child is not a leaf.
    DbError getLeftLeafValue(PropertyValue*& value) const;
    DbError getRightLeafValue(PropertyValue*& value) const;
    DbError getCodeWord(uint32_t& word) const;
};
static_assert(sizeof(ExprTreeNode) == 56);
static_assert(offsetof(ExprTreeNode, codeWord) == 4);
static_assert(offsetof(ExprTreeNode, left) == 8);
static_assert(offsetof(ExprTreeNode, right) == 12);
static_assert(offsetof(ExprTreeNode, leafValue) == 16);
static_assert(offsetof(ExprTreeNode, texts) == 20);
static_assert(offsetof(ExprTreeNode, parent) == 24);
static_assert(offsetof(ExprTreeNode, word28) == 28);
static_assert(offsetof(ExprTreeNode, secondVisited) == 32);
static_assert(offsetof(ExprTreeNode, visited) == 36);
static_assert(offsetof(ExprTreeNode, kind) == 40);
static_assert(offsetof(ExprTreeNode, unused) == 44);

// One node of a query's link tree: an inner node is a link, a leaf holds a value of the host's
// query, which the tree never frees. Faults answer kDbQueryTreeFault.
struct QueryTreeNode {
    uint32_t size = sizeof(QueryTreeNode);
    uint32_t codeWord = 0;  // of a link, its join kind
    QueryTreeNode* left = nullptr;
    QueryTreeNode* right = nullptr;
    void* leafValue = nullptr;          // of a leaf; the host's
    char16_t** texts = nullptr;         // set only by the host; freed with the node, never copied
    ExprTreeNode* condition = nullptr;  // the link's condition; owned by the node
    QueryTreeNode* parent = nullptr;
    uint32_t secondVisited = 0;
    uint16_t visited = 0;  // the walk's
    uint32_t kind = kTreeNodeEmpty;
    uint32_t word44 = 0;
    uint16_t word48 = 0;
    uint8_t unused[6] = {};

    // Hangs a new leaf holding `value` under this node, which becomes inner even when the slot
    // is taken: 0, 801 for a leaf node or a taken slot, 10 when the leaf cannot be allocated.
    DbError attachLeftLeaf(void* value);
    DbError attachRightLeaf(void* value);
    // Clears the flag the selector names in this node and its inner descendants: 801 when this
    // node is not inner.
    DbError resetVisitedFlags(uint32_t selector);
    // The walk over this root: firstNode restarts it, nextNode gives the next link, and 500
    // once the root has been given; 11 for an inner node without a left child, 801 for a node
    // that is not inner or a child that is neither inner nor a leaf.
    DbError firstNode(QueryTreeNode*& node);
    DbError nextNode(QueryTreeNode*& node);
    DbError classifyLeftChild(QueryChildClass& childClass) const;
    DbError classifyRightChild(QueryChildClass& childClass) const;
    DbError getCondition(ExprTreeNode*& condition) const;
    DbError getCodeWord(uint32_t& word) const;
    // 801 when this node is not inner.
    DbError getRightChild(QueryTreeNode*& child) const;
};
static_assert(sizeof(QueryTreeNode) == 56);
static_assert(offsetof(QueryTreeNode, codeWord) == 4);
static_assert(offsetof(QueryTreeNode, left) == 8);
static_assert(offsetof(QueryTreeNode, right) == 12);
static_assert(offsetof(QueryTreeNode, leafValue) == 16);
static_assert(offsetof(QueryTreeNode, texts) == 20);
static_assert(offsetof(QueryTreeNode, condition) == 24);
static_assert(offsetof(QueryTreeNode, parent) == 28);
static_assert(offsetof(QueryTreeNode, secondVisited) == 32);
static_assert(offsetof(QueryTreeNode, visited) == 36);
static_assert(offsetof(QueryTreeNode, kind) == 40);
static_assert(offsetof(QueryTreeNode, word44) == 44);
static_assert(offsetof(QueryTreeNode, word48) == 48);
static_assert(offsetof(QueryTreeNode, unused) == 50);

// What the host asks DbExecuteQuery and DbBuildCommand to run.
struct QueryDescription {
    uint32_t size = sizeof(QueryDescription);
    uint32_t tableCount = 0;
    TableInfo** tables = nullptr;
    uint32_t fieldCount = 0;
    FieldInfo** fields = nullptr;  // the fields to read
    QueryTreeNode* linkTree = nullptr;
    SelectionNode* recordSelection = nullptr;
    SelectionNode* groupSelection = nullptr;
    uint32_t sortCount = 0;
    SortItem** sortItems = nullptr;
    uint32_t groupCount = 0;
    GroupItem** groupItems = nullptr;
    uint32_t parameterCount = 0;
    ParameterInfo** parameters = nullptr;
    PropertyValue** parameterValues = nullptr;  // the current values, parallel to parameters
    uint16_t distinct = 0;                      // non-zero asks for distinct rows
    uint16_t unused = 0;
    uint32_t fieldPairCount = 0;
    FieldPairItem** fieldPairs = nullptr;
};
static_assert(sizeof(QueryDescription) == 72);
static_assert(offsetof(QueryDescription, tableCount) == 4);
static_assert(offsetof(QueryDescription, tables) == 8);
static_assert(offsetof(QueryDescription, fieldCount) == 12);
static_assert(offsetof(QueryDescription, fields) == 16);
static_assert(offsetof(QueryDescription, linkTree) == 20);
static_assert(offsetof(QueryDescription, recordSelection) == 24);
static_assert(offsetof(QueryDescription, groupSelection) == 28);
static_assert(offsetof(QueryDescription, sortCount) == 32);
static_assert(offsetof(QueryDescription, sortItems) == 36);
static_assert(offsetof(QueryDescription, groupCount) == 40);
static_assert(offsetof(QueryDescription, groupItems) == 44);
static_assert(offsetof(QueryDescription, parameterCount) == 48);
static_assert(offsetof(QueryDescription, parameters) == 52);
static_assert(offsetof(QueryDescription, parameterValues) == 56);
static_assert(offsetof(QueryDescription, distinct) == 60);
static_assert(offsetof(QueryDescription, fieldPairCount) == 64);
static_assert(offsetof(QueryDescription, fieldPairs) == 68);

// The user's texts around one generated clause of a query's statement.
struct ClauseText {
    uint32_t replace = 0;        // its low 16 bits set: the text takes the generated clause's place
    char16_t* before = nullptr;  // written before the generated clause, or in its place
    char16_t* after = nullptr;   // written after it
};
static_assert(sizeof(ClauseText) == 12);
static_assert(offsetof(ClauseText, before) == 4);
static_assert(offsetof(ClauseText, after) == 8);

// The user's texts for the FROM, WHERE and ORDER BY clauses, reached through the build options of
// a query.
struct ClauseTexts {
    ClauseText from;
    ClauseText where;
    ClauseText orderBy;
};
static_assert(sizeof(ClauseTexts) == 36);
static_assert(offsetof(ClauseTexts, where) == 12);
static_assert(offsetof(ClauseTexts, orderBy) == 24);

// The column names of a foreign key between two tables.
struct ForeignKeyColumns {
    uint32_t size = sizeof(ForeignKeyColumns);
    char16_t* firstTable = nullptr;
    char16_t* secondTable = nullptr;
    uint32_t columnCount = 0;  // the length of both column arrays
    char16_t** firstColumns = nullptr;
    char16_t** secondColumns = nullptr;
};
static_assert(sizeof(ForeignKeyColumns) == 24);
static_assert(offsetof(ForeignKeyColumns, firstTable) == 4);
static_assert(offsetof(ForeignKeyColumns, secondTable) == 8);
static_assert(offsetof(ForeignKeyColumns, columnCount) == 12);
static_assert(offsetof(ForeignKeyColumns, firstColumns) == 16);
static_assert(offsetof(ForeignKeyColumns, secondColumns) == 20);

struct ForeignKeyInfo {
    uint32_t size = sizeof(ForeignKeyInfo);
    char16_t* firstText = nullptr;
    char16_t* secondText = nullptr;
    ForeignKeyColumns* columns = nullptr;  // the driver's records always have one
    uint32_t word16 = 1;
    uint32_t word20 = 4;
};
static_assert(sizeof(ForeignKeyInfo) == 24);
static_assert(offsetof(ForeignKeyInfo, firstText) == 4);
static_assert(offsetof(ForeignKeyInfo, secondText) == 8);
static_assert(offsetof(ForeignKeyInfo, columns) == 12);
static_assert(offsetof(ForeignKeyInfo, word16) == 16);
static_assert(offsetof(ForeignKeyInfo, word20) == 20);

// The server's functions for the host's formula editor: categories of functions, each function
// with its arguments and, for some, a further list of named types.
struct DbFunctionArgument {
    uint32_t size = sizeof(DbFunctionArgument);
    char16_t* text = nullptr;
    uint32_t valueType = kDbTypeNone;
    uint32_t word12 = 0;
};
static_assert(sizeof(DbFunctionArgument) == 16);
static_assert(offsetof(DbFunctionArgument, text) == 4);
static_assert(offsetof(DbFunctionArgument, valueType) == 8);
static_assert(offsetof(DbFunctionArgument, word12) == 12);

struct DbFunctionTypeList {
    uint32_t size = sizeof(DbFunctionTypeList);
    uint32_t count = 0;
    DbFunctionArgument** entries = nullptr;  // each a name text and a value type
    uint32_t word12 = 0;
    uint32_t unused = 0;
};
static_assert(sizeof(DbFunctionTypeList) == 20);
static_assert(offsetof(DbFunctionTypeList, count) == 4);
static_assert(offsetof(DbFunctionTypeList, entries) == 8);
static_assert(offsetof(DbFunctionTypeList, word12) == 12);

struct DbFunctionInfo {
    uint32_t size = sizeof(DbFunctionInfo);
    char16_t* name = nullptr;
    uint32_t resultType = kDbTypeNone;
    uint32_t argumentCount = 0;
    DbFunctionArgument** arguments = nullptr;
    DbFunctionTypeList* typeList = nullptr;
    uint8_t unused[8] = {};
};
static_assert(sizeof(DbFunctionInfo) == 32);
static_assert(offsetof(DbFunctionInfo, name) == 4);
static_assert(offsetof(DbFunctionInfo, resultType) == 8);
static_assert(offsetof(DbFunctionInfo, argumentCount) == 12);
static_assert(offsetof(DbFunctionInfo, arguments) == 16);
static_assert(offsetof(DbFunctionInfo, typeList) == 20);

struct DbFunctionCategory {
    uint32_t size = sizeof(DbFunctionCategory);
    char16_t* name = nullptr;
    uint32_t functionCount = 0;
    DbFunctionInfo** functions = nullptr;
};
static_assert(sizeof(DbFunctionCategory) == 16);
static_assert(offsetof(DbFunctionCategory, name) == 4);
static_assert(offsetof(DbFunctionCategory, functionCount) == 8);
static_assert(offsetof(DbFunctionCategory, functions) == 12);

struct ServerFunctionInfo {
    uint32_t size = sizeof(ServerFunctionInfo);
    uint32_t categoryCount = 0;
    DbFunctionCategory** categories = nullptr;
};
static_assert(sizeof(ServerFunctionInfo) == 12);
static_assert(offsetof(ServerFunctionInfo, categoryCount) == 4);
static_assert(offsetof(ServerFunctionInfo, categories) == 8);

// The server handle of a logon: the host holds it from DbLogonServer to DbLogoffServer and hands
// it to every catalog and query export.
class DbServerHandle;

// What the host tells DbLogonServer beside its properties. Only the asynchronous word is read;
// the size is not consulted.
struct LogonOptions {
    uint32_t size;
    uint16_t asynchronous;  // non-zero: the connection's commands run asynchronously
    uint16_t unused;
};
static_assert(sizeof(LogonOptions) == 8);
static_assert(offsetof(LogonOptions, asynchronous) == 4);

// What DbMatchLogonInfo compares beside the server and the database. Only the word at 4 is read.
struct MatchLogonOptions {
    uint32_t size;
    uint16_t compareUser;  // non-zero: the user and the password must be equal too
    uint16_t unused;
};
static_assert(sizeof(MatchLogonOptions) == 8);
static_assert(offsetof(MatchLogonOptions, compareUser) == 4);

// The flags word of the password property among the logon properties DbLogonServer hands back.
inline constexpr uint32_t kPropertyFlagPassword = 8;

// ---- Queries, rowsets and bindings ------------------------------------------------------------
// DbExecuteQuery runs a QueryDescription and hands back a rowset, on which the host binds fields
// (DbBindToField, DbBindToFieldEx), reads records (DbReadRecord, DbReadRecordEx) and their values
// (DbReadFieldValue) until DbCloseRowset. One rowset lives on a server handle at a time.

// The rowset of one query: its statements, buffers and reading state, the driver's until
// DbCloseRowset.
class DbRowsetHandle;

// The user's texts around the FROM, WHERE and ORDER BY clauses of a query's statement.
struct ClauseTexts;

// How DbExecuteQuery and DbBuildCommand run a query. The size is not consulted.
struct BuildOptions {
    uint32_t size = sizeof(BuildOptions);
    uint32_t handedOn = 0xFFFFFFFFu;  // handed on to the legacy driver, which does not read it
    uint16_t wait = 0;                // non-zero: wait for a statement sent asynchronously
    uint16_t unused10 = 0;
    uint16_t unused12 = 0;
    uint16_t keyedReading = 0;  // non-zero asks for keyed reading; granted with a key condition
    ClauseTexts* clauseTexts = nullptr;  // or null
};
static_assert(sizeof(BuildOptions) == 20);
static_assert(offsetof(BuildOptions, handedOn) == 4);
static_assert(offsetof(BuildOptions, wait) == 8);
static_assert(offsetof(BuildOptions, keyedReading) == 14);
static_assert(offsetof(BuildOptions, clauseTexts) == 16);

// A mode DbExecuteQuery accepts (it takes 2, 4 and 5 and reads the mode no further).
inline constexpr uint32_t kQueryModeDefault = 2;

// Which field of a rowset a binding reads: by its 1-based position in the query's field list, or
// by name (a field named "Name(2)" is asked for as Name with occurrence 2).
struct FieldRef {
    uint32_t size = sizeof(FieldRef);
    uint32_t mode = 0;  // kFieldRefByPosition, anything else by name
    uint32_t position = 0;
    const char16_t* name = nullptr;
    uint32_t unused16 = 0;
    uint32_t occurrence = 0;
};
static_assert(sizeof(FieldRef) == 24);
static_assert(offsetof(FieldRef, mode) == 4);
static_assert(offsetof(FieldRef, position) == 8);
static_assert(offsetof(FieldRef, name) == 12);
static_assert(offsetof(FieldRef, occurrence) == 20);

inline constexpr uint32_t kFieldRefByPosition = 1;

// A FieldRef with a buffer of the host's that DbBindToFieldEx adopts for the binding when it
// holds the field's value in the type asked for; DbReadRecordEx then fills it with each record.
struct FieldBindingRequest {
    FieldRef field;
    void* buffer = nullptr;
    uint32_t bufferSize = 0;  // bytes; 0 adopts nothing
    uint32_t valueType = kDbTypeNone;
};
static_assert(sizeof(FieldBindingRequest) == 36);
static_assert(offsetof(FieldBindingRequest, buffer) == 24);
static_assert(offsetof(FieldBindingRequest, bufferSize) == 28);
static_assert(offsetof(FieldBindingRequest, valueType) == 32);

// Beside a record request: with request kReadSingleRecord, a word4 of 0 asks for one record only.
struct FetchInfo {
    uint32_t size = sizeof(FetchInfo);
    uint16_t word4 = 1;
    uint16_t unused = 0;
};
static_assert(sizeof(FetchInfo) == 8);
static_assert(offsetof(FetchInfo, word4) == 4);

inline constexpr uint32_t kReadNextRecord = 0;
inline constexpr uint32_t kReadSingleRecord = 1;

// Who owns a value DbReadFieldValue handed over: the driver allocated it (the host frees it with
// DbFreeFieldValue, a blob with DbFreeBlob), or it lies in the buffer the host passed.
inline constexpr uint32_t kValueInDriverBuffer = 0;
inline constexpr uint32_t kValueInCallerBuffer = 2;

extern "C" {

// Starts the driver for one host; every call with an InitializeInfo must be matched by one
// DbTerminate. The first starts the driver; later ones only take the mode. No InitializeInfo: 12.
DB_EXPORT DbError DB_API DbInitialize(const InitializeInfo* info, const char16_t* localeCode,
                                      ErrorInfoEntry** error);

// Ends one DbInitialize; the last tears the driver down. A DbTerminate without an outstanding
// DbInitialize answers 0 and changes nothing.
DB_EXPORT DbError DB_API DbTerminate(const char16_t* localeCode, ErrorInfoEntry** error);

// Whether the host may call the driver from several threads at once; needs no DbInitialize.
DB_EXPORT DbBool DB_API IsThreadSafe();

// Releases an error record and every record chained behind it; null is accepted. Always 0.
DB_EXPORT DbError DB_API DbFreeErrorInfo(ErrorInfoEntry* entry);

// The release family: each hands back what the driver allocated, accepts null, and answers 0.
// The list releases free each non-null element and then the array; a null array does nothing,
// and a count below 1 frees only the array.

// A movable global memory block: a blob field value.
DB_EXPORT DbError DB_API DbFreeBlob(void* block);
// A binding handle of DbBindToField or DbBindToFieldEx.
DB_EXPORT DbError DB_API DbFreeFieldBinding(DbBindingHandle* binding);
DB_EXPORT DbError DB_API DbFreeFieldList(int32_t count, FieldInfo** fields);
DB_EXPORT DbError DB_API DbFreeForeignKeyInfoList(int32_t count, ForeignKeyInfo** keys);
// The collection, the extra bytes when the record owns them, the value and the record.
DB_EXPORT DbError DB_API DbFreeLogonInfo(LogonInfo* info);
DB_EXPORT DbError DB_API DbFreeParametersList(int32_t count, ParameterInfo** parameters);
// Every property (texts, value, children) and the collection.
DB_EXPORT DbError DB_API DbFreePropertyCollection(PropertyCollection* collection);
DB_EXPORT DbError DB_API DbFreeServerFunctionInfo(ServerFunctionInfo* info);
// A text the driver handed over (a server name, a command text).
DB_EXPORT DbError DB_API DbFreeString(char16_t* text);
// A field value in a buffer of the driver's: the same function as DbFreeString (noexcept, as
// the function it names is).
DB_EXPORT DbError DB_API DbFreeFieldValue(void* value) noexcept;
// The texts, both qualifier arrays, the extra bytes when owned, the collection and the record.
DB_EXPORT DbError DB_API DbFreeTableInfo(TableInfo* table);
// The count is read through its pointer, which must be valid.
DB_EXPORT DbError DB_API DbFreeTableList(int32_t* count, TableInfo** tables);

// Logs on to the server the logon properties name ("Server", "Database", "User ID", "Password";
// "ServerType"; the older "PreQEServerName", "PreQEDatabaseName", "UserID" and "PreQEServerType"
// too, names compared without regard to case). `*server` null: a new handle is made there;
// otherwise the caller's is logged on again. 0 with `*used` a copy of the properties holding the
// values the logon used (one property per field; the password flagged kPropertyFlagPassword),
// which the host releases with DbFreeLogonInfo. A failed logon deletes the handle (also the
// caller's) and clears `*server`; its message comes as an error record (202 when the logon was
// refused or cancelled). 12 for missing properties or places, or a password over 511 characters
// (the handle then stays); 10 when memory runs out; 303 with a record while a rowset is open on
// the caller's handle. The fourth argument is not read.
DB_EXPORT DbError DB_API DbLogonServer(const LogonInfo* logon, LogonInfo** used,
                                       const LogonOptions* options, uint32_t notRead,
                                       const char16_t* localeCode, DbServerHandle** server,
                                       ErrorInfoEntry** error);

// Logs off and deletes a server handle (null: nothing): 0; 303 with a record, the handle kept,
// while a rowset is open on it.
DB_EXPORT DbError DB_API DbLogoffServer(DbServerHandle* server, ErrorInfoEntry** error);

// Whether two sets of logon properties name the same server and database (and, when the options
// ask, the same user and password), each compared as written, case included: `*match` 1 or 0,
// and 0. 12 when either set, its collection or the options are missing (`*match` 0). The three
// words are not read.
DB_EXPORT DbError DB_API DbMatchLogonInfo(const LogonInfo* a, const LogonInfo* b, uint32_t notRead1,
                                          uint32_t notRead2, uint32_t notRead3,
                                          const MatchLogonOptions* options, uint16_t* match);

// Runs `query` on the server handle (`mode` 2, 4 or 5; the three words are not read): 0 with
// `*rowset` the new rowset, or 300 (the server still executes; the rowset is usable) with a
// record. 12 for a missing handle, query, options, table or place; 13 for another mode; 303 with
// a record while a rowset is open on the handle (*rowset untouched); otherwise the failure, with
// the rowset gone and *rowset null. The host's query is never changed.
DB_EXPORT DbError DB_API DbExecuteQuery(DbServerHandle* server, uint32_t mode,
                                        const QueryDescription* query,
                                        const BuildOptions* options, uint32_t notRead1,
                                        uint32_t notRead2, DbRowsetHandle** rowset,
                                        uint32_t notRead3, ErrorInfoEntry** error);

// Asks the server to stop the rowset's statements; the server handle may be null. 12 without a
// rowset.
DB_EXPORT DbError DB_API DbCancelQuery(DbServerHandle* server, DbRowsetHandle* rowset,
                                       ErrorInfoEntry** error);

// Closes the rowset's statements and deletes it (null: nothing); the server handle takes the
// next query. Always 0; *error is never written. Bindings of the rowset must not be read after.
DB_EXPORT DbError DB_API DbCloseRowset(DbRowsetHandle* rowset, ErrorInfoEntry** error);

// Stores the key value of a new equality selection in a keyed rowset, which the next record read
// looks up: 0; 0 for a null selection (no key stored); 13 for a sequential rowset; 12 without a
// rowset.
DB_EXPORT DbError DB_API DbUpdateFilter(DbRowsetHandle* rowset, const SelectionNode* selection,
                                        ErrorInfoEntry** error);

// Binds one field of the rowset: `*binding` a new binding the host frees with DbFreeFieldBinding.
// 12 without a rowset or field, for a rowset without fields or a position outside the field list;
// 11 for a field that has no column to read (a second field on a column already read); 10 when
// memory runs out. An unknown name binds the first field. `error` is not used.
DB_EXPORT DbError DB_API DbBindToField(DbRowsetHandle* rowset, const FieldRef* field,
                                       DbBindingHandle** binding, ErrorInfoEntry** error);

// DbBindToField, then adopts the request's buffer when it is large enough for the field's value
// in the requested type, which must be the field's own (`*usingClientInfo` 1; 0 when not; not
// written for a request without a buffer size). Memo and blob fields are never adopted.
DB_EXPORT DbError DB_API DbBindToFieldEx(DbRowsetHandle* rowset,
                                         const FieldBindingRequest* request,
                                         uint16_t* usingClientInfo, DbBindingHandle** binding,
                                         ErrorInfoEntry** error);

// Moves the rowset to its next record: 0, 500 after the last. In sequential reading a single
// record request (kReadSingleRecord with word4 0) answers 501; in keyed reading it answers 0 and
// reads nothing. The third word is not read.
DB_EXPORT DbError DB_API DbReadRecord(DbRowsetHandle* rowset, uint32_t request, uint32_t notRead,
                                      const FetchInfo* info, ErrorInfoEntry** error);

// DbReadRecord, then the value of each of the `count` bindings that adopted a buffer of the host's
// into that buffer, with its null flag, value type and ownership at the same index; the entries
// of other bindings are not written. 12 for a missing array or pointer, or a null binding (after
// the record was read). The two pointers are not read but must not be null.
DB_EXPORT DbError DB_API DbReadRecordEx(DbRowsetHandle* rowset, uint32_t request,
                                        uint32_t notRead, const FetchInfo* info,
                                        DbBindingHandle** bindings, void* notRead1,
                                        void* notRead2, uint32_t count, uint16_t* isNull,
                                        uint32_t* valueType, uint32_t* ownership,
                                        ErrorInfoEntry** error);

// The bound field's value in the current record, in the field's own value type (`*valueType`):
// into the binding's adopted buffer; else into *value when `valueSize` bytes hold it (ownership
// kValueInCallerBuffer), else into a new buffer of the driver's in *value (kValueInDriverBuffer).
// A null value answers 0 with *isNull 1. 11 for a binding without a place to read or an adopted
// buffer too small; 13 when long values cannot be read; 12 without a rowset or binding.
DB_EXPORT DbError DB_API DbReadFieldValue(DbRowsetHandle* rowset, DbBindingHandle* binding,
                                          uint32_t notRead1, uint32_t notRead2, void** value,
                                          uint32_t valueSize, uint16_t* isNull,
                                          uint32_t* valueType, uint32_t* ownership,
                                          ErrorInfoEntry** error);

}  // extern "C"
