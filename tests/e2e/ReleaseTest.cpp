// ReleaseTest.cpp - the release family as a host meets it: bound by name from the real driver,
// each accepting null, and each taking back records the host built with the process allocator,
// every block of them (the sanitizer build reports any left behind).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "DriverSession.h"
#include "platform/GlobalMemory.h"

namespace {

// The release exports, bound once the driver is loaded.
class Releases : public e2e::DriverSession {
  protected:
    // The base SetUp runs first because a name can only be looked up in a loaded driver. A name
    // that is not found fails inside bind, which returns only from bind, so the remaining names
    // are still tried and one run reports each missing export. GoogleTest then skips the test
    // body, so no null slot is called.
    void SetUp() override {
        DriverSession::SetUp();
        bind(freeBlob_, "DbFreeBlob");
        bind(freeFieldBinding_, "DbFreeFieldBinding");
        bind(freeFieldList_, "DbFreeFieldList");
        bind(freeFieldValue_, "DbFreeFieldValue");
        bind(freeForeignKeyInfoList_, "DbFreeForeignKeyInfoList");
        bind(freeLogonInfo_, "DbFreeLogonInfo");
        bind(freeParametersList_, "DbFreeParametersList");
        bind(freePropertyCollection_, "DbFreePropertyCollection");
        bind(freeServerFunctionInfo_, "DbFreeServerFunctionInfo");
        bind(freeString_, "DbFreeString");
        bind(freeTableInfo_, "DbFreeTableInfo");
        bind(freeTableList_, "DbFreeTableList");
    }

    // Fn is deduced from the slot, so the looked-up address gets exactly the signature the header
    // declares for that export.
    template <typename Fn>
    void bind(Fn& slot, const char* name) {
        slot = entry<Fn>(name);
        ASSERT_NE(slot, nullptr) << name;
    }

    // decltype does not evaluate its operand, so these members take the declared signatures
    // without needing the test to link against the functions.
    decltype(&DbFreeBlob) freeBlob_ = nullptr;
    decltype(&DbFreeFieldBinding) freeFieldBinding_ = nullptr;
    decltype(&DbFreeFieldList) freeFieldList_ = nullptr;
    decltype(&DbFreeFieldValue) freeFieldValue_ = nullptr;
    decltype(&DbFreeForeignKeyInfoList) freeForeignKeyInfoList_ = nullptr;
    decltype(&DbFreeLogonInfo) freeLogonInfo_ = nullptr;
    decltype(&DbFreeParametersList) freeParametersList_ = nullptr;
    decltype(&DbFreePropertyCollection) freePropertyCollection_ = nullptr;
    decltype(&DbFreeServerFunctionInfo) freeServerFunctionInfo_ = nullptr;
    decltype(&DbFreeString) freeString_ = nullptr;
    decltype(&DbFreeTableInfo) freeTableInfo_ = nullptr;
    decltype(&DbFreeTableList) freeTableList_ = nullptr;
};

// Blocks of the process allocator, as a host makes them.
template <typename Record>
Record* hostRecord() {
    // The release side frees with the process allocator, so the memory must come from malloc and
    // not from a plain new. Record{} value-initializes the block, which leaves each pointer a test
    // does not set at null.
    return new (std::malloc(sizeof(Record))) Record{};
}

template <typename Element>
Element** hostArray(size_t count) {
    // calloc leaves the slots null, so a test can skip an element and hand over an array with a
    // gap in it.
    auto** array = static_cast<Element**>(std::calloc(count, sizeof(Element*)));
    return array;
}

char16_t* hostText(const char16_t* text) {
    // The terminator is counted in and the units are two bytes wide: u"dbo" has 3 units, so (3 +
    // 1) * 2 = 8 bytes are copied.
    size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(std::malloc(bytes));
    std::memcpy(copy, text, bytes);
    return copy;
}

// A text property, with `children` below it.
Property* hostProperty(const char16_t* name, const char16_t* value, PropertyCollection* children) {
    // The property takes over `children`, so a caller frees only the outermost collection and must
    // not free the nested one again.
    auto* property = hostRecord<Property>();
    property->name = hostText(name);
    property->valueType = kDbTypeString;
    property->value = hostRecord<PropertyValue>();
    property->value->kind = kValueScalar;
    property->value->valueType = kDbTypeString;
    property->value->data = hostText(value);
    property->children = children;
    return property;
}

PropertyCollection* hostCollection(Property* first, Property* second) {
    auto* collection = hostRecord<PropertyCollection>();
    // The count stays 2 even when `second` is null, so such a collection checks that a release
    // steps over an empty slot within the count.
    collection->count = 2;
    collection->properties = hostArray<Property>(2);
    collection->properties[0] = first;
    collection->properties[1] = second;
    return collection;
}

TableInfo* hostTable(const char16_t* name) {
    auto* table = hostRecord<TableInfo>();
    table->displayName = hostText(name);
    table->qualifierCount = 2;
    table->qualifiers = hostArray<char16_t>(2);
    table->qualifiers[0] = hostText(u"sales");
    table->qualifiers[1] = hostText(u"dbo");
    // The three bytes stay unset, since only the return of the block matters here.
    table->extraBytes = static_cast<uint8_t*>(std::malloc(3));
    table->extraLength = 3;
    table->properties = hostCollection(hostProperty(u"Owner", u"dbo", nullptr), nullptr);
    return table;
}

TEST_F(Releases, EveryReleaseAcceptsNull) {
    // The count claims two elements while the array is null, so the list releases have to look at
    // the array before they trust the count.
    int32_t count = 2;
    EXPECT_EQ(freeBlob_(nullptr), kDbOk);
    EXPECT_EQ(freeFieldBinding_(nullptr), kDbOk);
    EXPECT_EQ(freeFieldList_(2, nullptr), kDbOk);
    EXPECT_EQ(freeFieldValue_(nullptr), kDbOk);
    EXPECT_EQ(freeForeignKeyInfoList_(2, nullptr), kDbOk);
    EXPECT_EQ(freeLogonInfo_(nullptr), kDbOk);
    EXPECT_EQ(freeParametersList_(2, nullptr), kDbOk);
    EXPECT_EQ(freePropertyCollection_(nullptr), kDbOk);
    EXPECT_EQ(freeServerFunctionInfo_(nullptr), kDbOk);
    EXPECT_EQ(freeString_(nullptr), kDbOk);
    EXPECT_EQ(freeTableInfo_(nullptr), kDbOk);
    EXPECT_EQ(freeTableList_(&count, nullptr), kDbOk);
}

TEST_F(Releases, ListsOfTablesAndFieldsGoBackWhole) {
    int32_t tableCount = 3;
    TableInfo** tables = hostArray<TableInfo>(3);
    tables[0] = hostTable(u"Orders");
    // Slot 1 stays null between two filled tables, so the release must go on past a gap to reach
    // Customers.
    tables[2] = hostTable(u"Customers");
    EXPECT_EQ(freeTableList_(&tableCount, tables), kDbOk);

    FieldInfo** fields = hostArray<FieldInfo>(2);
    fields[0] = hostRecord<FieldInfo>();
    fields[0]->name = hostText(u"Amount");
    fields[0]->fourthText = hostText(u"fourth");
    fields[1] = hostRecord<FieldInfo>();
    // The two fields fill different text members and leave the others null, so each text has to be
    // freed independently of the rest.
    fields[1]->secondName = hostText(u"price * 2");
    EXPECT_EQ(freeFieldList_(2, fields), kDbOk);

    // A count of 0 leaves only the array to free.
    EXPECT_EQ(freeFieldList_(0, hostArray<FieldInfo>(1)), kDbOk);
}

TEST_F(Releases, NestedPropertiesAndALogonInfoGoBackWhole) {
    // This collection becomes the children of Server, two levels below the released root, so the
    // single call has to descend to free it.
    PropertyCollection* inner = hostCollection(hostProperty(u"Deep", u"1", nullptr), nullptr);
    PropertyCollection* collection =
        hostCollection(hostProperty(u"Server", u"sample", inner), hostProperty(u"Database", u"sales", nullptr));
    EXPECT_EQ(freePropertyCollection_(collection), kDbOk);

    auto* logon = hostRecord<LogonInfo>();
    logon->properties = hostCollection(hostProperty(u"User ID", u"report", nullptr), nullptr);
    logon->extraBytes = static_cast<uint8_t*>(std::malloc(8));
    logon->extraLength = 8;
    // The flag is set together with the 8-byte block, so the record hands that block over to the
    // release.
    logon->ownsExtraBytes = 1;
    logon->value = hostRecord<PropertyValue>();
    EXPECT_EQ(freeLogonInfo_(logon), kDbOk);
}

TEST_F(Releases, TextsValuesAndBlobsGoBack) {
    EXPECT_EQ(freeString_(hostText(u"server name")), kDbOk);
    EXPECT_EQ(freeFieldValue_(hostText(u"a field value")), kDbOk);
    // The same export takes back a block that is no text, so it cannot depend on finding a
    // terminator.
    EXPECT_EQ(freeFieldValue_(std::malloc(sizeof(double))), kDbOk);

    platform::GlobalHandle blob = platform::allocateGlobal(platform::kGlobalMovable, 64);
    // The release also accepts null, so without this check a failed allocation would let the test
    // pass with nothing freed.
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(freeBlob_(blob), kDbOk);
}

}  // namespace
