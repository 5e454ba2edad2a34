// DbReleaseTest.cpp - the release family on the driver's own records: every block of a record
// goes back, null records and null elements are skipped, a count below 1 frees only the array;
// and the array allocators, whose partial results the releases take back.
#include <gtest/gtest.h>

#include <cstdint>

#include "DbBindingHandle.h"
#include "HostRecordTesting.h"
#include "HostRecords.h"
#include "platform/GlobalMemory.h"

namespace {

using hostrecords::HostRecordTest;

using Release = HostRecordTest;

// The list releases get a count of 3 beside a null array, so the array must be checked before the
// count is used to index it. DbFreeTableList takes its count by address and therefore has a second
// null case: count and array both missing.
TEST_F(Release, NullIsAcceptedByEveryRelease) {
    int32_t count = 3;
    EXPECT_EQ(DbFreeBlob(nullptr), kDbOk);
    EXPECT_EQ(DbFreeFieldBinding(nullptr), kDbOk);
    EXPECT_EQ(DbFreeFieldList(3, nullptr), kDbOk);
    EXPECT_EQ(DbFreeForeignKeyInfoList(3, nullptr), kDbOk);
    EXPECT_EQ(DbFreeLogonInfo(nullptr), kDbOk);
    EXPECT_EQ(DbFreeParametersList(3, nullptr), kDbOk);
    EXPECT_EQ(DbFreePropertyCollection(nullptr), kDbOk);
    EXPECT_EQ(DbFreeServerFunctionInfo(nullptr), kDbOk);
    EXPECT_EQ(DbFreeString(nullptr), kDbOk);
    EXPECT_EQ(DbFreeFieldValue(nullptr), kDbOk);
    EXPECT_EQ(DbFreeTableInfo(nullptr), kDbOk);
    EXPECT_EQ(DbFreeTableList(&count, nullptr), kDbOk);
    EXPECT_EQ(DbFreeTableList(nullptr, nullptr), kDbOk);
}

TEST_F(Release, ListsFreeEachElementSkippingNullOnes) {
    int32_t count = 3;
    TableInfo** tables = nullptr;
    ASSERT_EQ(AllocTableInfoArray(&count, &tables), kDbOk);
    tables[0]->displayName = DupWideString(u"Orders");
    // Two slots are declared but only slot 1 is filled, so the release has to step over the empty
    // slot 0 to reach the text. The test relies on NewPointerArray handing out null slots.
    tables[0]->qualifierCount = 2;
    tables[0]->qualifiers = NewPointerArray<char16_t>(2);
    tables[0]->qualifiers[1] = DupWideString(u"dbo");
    // The record is destroyed by hand and its slot then cleared. Without the null, the list
    // release would free the same record a second time.
    DestroyRecord(tables[1]);
    tables[1] = nullptr;
    EXPECT_EQ(DbFreeTableList(&count, tables), kDbOk);

    FieldInfo** fields = nullptr;
    ASSERT_EQ(AllocFieldArray(&count, &fields), kDbOk);
    fields[2]->fourthText = DupWideString(u"fourth");
    DestroyRecord(fields[0]);
    fields[0] = nullptr;
    EXPECT_EQ(DbFreeFieldList(count, fields), kDbOk);

    ForeignKeyInfo** keys = nullptr;
    ASSERT_EQ(AllocForeignKeyInfoArray(&count, &keys), kDbOk);
    // The allocator is expected to create the nested columns record along with each key. It is
    // asserted because the lines below write through it.
    ASSERT_NE(keys[0]->columns, nullptr);
    keys[0]->columns->columnCount = 2;
    keys[0]->columns->firstColumns = NewPointerArray<char16_t>(2);
    keys[0]->columns->firstColumns[0] = DupWideString(u"id");
    keys[0]->firstText = DupWideString(u"FK_Orders");
    EXPECT_EQ(DbFreeForeignKeyInfoList(count, keys), kDbOk);

    // No array allocator is used here: the list is built by hand with slot 0 left empty, and the
    // release must still reach the name and default value behind slot 1.
    auto** parameters = NewPointerArray<ParameterInfo>(2);
    parameters[1] = NewRecord<ParameterInfo>();
    parameters[1]->name = DupWideString(u"@from");
    parameters[1]->defaultValue = NewPropertyValue(kDbTypeString);
    parameters[1]->defaultValue->setScalar(kDbTypeString, const_cast<char16_t*>(u"x"), true);
    EXPECT_EQ(DbFreeParametersList(2, parameters), kDbOk);
}

TEST_F(Release, ACountBelowOneFreesOnlyTheArray) {
    // Zero and a negative count must behave alike: no element is looked at, yet the array itself
    // goes back.
    for (int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        FieldInfo* kept = NewRecord<FieldInfo>();
        auto** fields = NewPointerArray<FieldInfo>(1);
        fields[0] = kept;
        // Taken after both the record and the array exist, so the array is the only block that may
        // disappear. A release that followed fields[0] in spite of the count would lower the total
        // further.
        const int64_t before = blocksLeft();
        EXPECT_EQ(DbFreeFieldList(count, fields), kDbOk);
        EXPECT_EQ(blocksLeft(), before - 1);
        int32_t tableCount = count;
        auto** tables = NewPointerArray<TableInfo>(1);
        EXPECT_EQ(DbFreeTableList(&tableCount, tables), kDbOk);
        // Still one less than before: the table array was allocated and released since the last
        // check, which cancels out.
        EXPECT_EQ(blocksLeft(), before - 1);
        // The record outlived its array and still belongs to the test, so it is destroyed here,
        // before the next count is tried.
        DestroyRecord(kept);
    }
}

TEST_F(Release, ARecordGoesWithEverythingItOwns) {
    // A bare nullptr names no record type, so the cast is what selects the LogonInfo copy. Copying
    // from null has to yield a usable record, as its properties are dereferenced below.
    LogonInfo* logon = CopyRecord(static_cast<const LogonInfo*>(nullptr));
    Property property;
    property.name = const_cast<char16_t*>(u"Server");
    Property child;
    child.name = const_cast<char16_t*>(u"Nested");
    Property* childEntries[] = {&child};
    PropertyCollection children{sizeof(PropertyCollection), 1, childEntries};
    property.children = &children;
    // The property, its child and their names are stack objects and literals, and the same
    // property goes into three owners that are each released. That works only if add keeps its own
    // copy, nested children included.
    ASSERT_TRUE(logon->properties->add(&property));
    // These bytes come from hostAlloc because the release gives them back. ownsExtraBytes is not
    // touched, so the test relies on a new record owning its extra bytes by default.
    logon->extraBytes = static_cast<uint8_t*>(hostAlloc(4));
    logon->extraLength = 4;
    logon->value = NewPropertyValue(kDbTypeString);
    EXPECT_EQ(DbFreeLogonInfo(logon), kDbOk);

    PropertyCollection* collection = NewRecord<PropertyCollection>();
    ASSERT_TRUE(collection->add(&property));
    EXPECT_EQ(DbFreePropertyCollection(collection), kDbOk);

    TableInfo* table = NewRecord<TableInfo>();
    table->extraBytes = static_cast<uint8_t*>(hostAlloc(3));
    table->extraLength = 3;
    // One count serves both qualifier arrays. Here only the second array is set, so the release
    // must cope with a count of 1 while the first array is absent.
    table->qualifierCount = 1;
    table->secondQualifiers = NewPointerArray<char16_t>(1);
    table->secondQualifiers[0] = DupWideString(u"Sales");
    ASSERT_TRUE(table->properties->add(&property));
    EXPECT_EQ(DbFreeTableInfo(table), kDbOk);
}

// Extra bytes the record does not own stay with their owner.
TEST_F(Release, ExtraBytesNotOwnedAreLeft) {
    // A stack array stands for memory of another owner: handing it to the allocator would be
    // invalid. It is lent to two records in turn, so it also has to survive the first release.
    uint8_t extra[4] = {};
    LogonInfo* logon = CopyRecord(static_cast<const LogonInfo*>(nullptr));
    logon->extraBytes = extra;
    logon->extraLength = sizeof extra;
    logon->ownsExtraBytes = 0;
    EXPECT_EQ(DbFreeLogonInfo(logon), kDbOk);

    TableInfo* table = NewRecord<TableInfo>();
    table->extraBytes = extra;
    table->extraLength = sizeof extra;
    table->ownsExtraBytes = 0;
    EXPECT_EQ(DbFreeTableInfo(table), kDbOk);
}

// Builds one path through the whole tree: categories, functions, then arguments and the type list
// with its entries and their text. Each array is left partly empty, so every level must skip null
// slots as well as descend.
TEST_F(Release, AServerFunctionListGoesWithEveryLevel) {
    auto* info = NewRecord<ServerFunctionInfo>();
    info->categoryCount = 2;
    info->categories = NewPointerArray<DbFunctionCategory>(2);
    DbFunctionCategory* category = info->categories[1] = NewRecord<DbFunctionCategory>();
    category->name = DupWideString(u"Conversion");
    category->functionCount = 2;
    category->functions = NewPointerArray<DbFunctionInfo>(2);
    DbFunctionInfo* function = category->functions[0] = NewRecord<DbFunctionInfo>();
    function->name = DupWideString(u"convert");
    function->argumentCount = 2;
    function->arguments = NewPointerArray<DbFunctionArgument>(2);
    function->arguments[0] = NewRecord<DbFunctionArgument>();
    function->typeList = NewRecord<DbFunctionTypeList>();
    function->typeList->count = 3;
    function->typeList->entries = NewPointerArray<DbFunctionArgument>(3);
    // The last of three slots is the filled one. A loop that stopped at the first null, instead of
    // running to count, would leave this entry and its text behind.
    function->typeList->entries[2] = NewRecord<DbFunctionArgument>();
    function->typeList->entries[2]->text = DupWideString(u"varchar");
    EXPECT_EQ(DbFreeServerFunctionInfo(info), kDbOk);
}

// Because both names share one address, the release cannot tell from the call what the block
// holds. The test therefore sends a text through the field value name and a double through the
// string name.
TEST_F(Release, TextAndFieldValueReleasesAreOneFunction) {
    EXPECT_EQ(reinterpret_cast<void*>(&DbFreeString), reinterpret_cast<void*>(&DbFreeFieldValue));
    EXPECT_EQ(DbFreeFieldValue(DupWideString(u"a text")), kDbOk);
    auto* value = static_cast<double*>(hostAlloc(sizeof(double)));
    EXPECT_EQ(DbFreeString(reinterpret_cast<char16_t*>(value)), kDbOk);
}

TEST_F(Release, ABlobAndABindingGoBack) {
    // A blob is a global memory handle rather than a block from hostAlloc, so it needs its own
    // release.
    platform::GlobalHandle blob = platform::allocateGlobal(platform::kGlobalMovable, 16);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(DbFreeBlob(blob), kDbOk);

    auto* binding = new DbBindingHandle();
    EXPECT_EQ(binding->callerValueType, kDbTypeNone);
    // The binding shows up as one host block, so plain new on this class draws on the counted host
    // allocator, and DbFreeFieldBinding is the matching way back.
    EXPECT_EQ(blocksLeft(), 1);
    EXPECT_EQ(DbFreeFieldBinding(binding), kDbOk);
}

TEST_F(Release, ABindingThatCannotBeAllocatedIsNull) {
    // With zero successes left, the very next allocation fails. The nothrow form then yields null
    // without running the constructor, while the plain form throws.
    hostmemory::test::failAllocationsAfter(0);
    auto* binding = new (std::nothrow) DbBindingHandle();
    EXPECT_THROW(new DbBindingHandle(), std::bad_alloc);
    hostmemory::test::allowAllAllocations();
    EXPECT_EQ(binding, nullptr);
}

using RecordArrays = HostRecordTest;

// A count of 0 or below is not an error: the answer is kDbOk, and not even an empty array is
// handed out, so there is nothing to release.
TEST_F(RecordArrays, ACountBelowOneAllocatesNothing) {
    for (int32_t count : {0, -5}) {
        TableInfo** tables = nullptr;
        EXPECT_EQ(AllocTableInfoArray(&count, &tables), kDbOk);
        EXPECT_EQ(tables, nullptr);
    }
    EXPECT_EQ(blocksLeft(), 0);
}

TEST_F(RecordArrays, EveryElementIsANewRecordWithItsDefaults) {
    int32_t count = 2;
    ForeignKeyInfo** keys = nullptr;
    ASSERT_EQ(AllocForeignKeyInfoArray(&count, &keys), kDbOk);
    for (int32_t i = 0; i < count; ++i) {
        ASSERT_NE(keys[i], nullptr);
        // Sizes and defaults are written as plain numbers, so a changed record layout or default
        // value shows up here.
        EXPECT_EQ(keys[i]->size, 24u);
        EXPECT_EQ(keys[i]->word16, 1u);
        EXPECT_EQ(keys[i]->word20, 4u);
        ASSERT_NE(keys[i]->columns, nullptr);
        EXPECT_EQ(keys[i]->columns->size, 24u);
    }
    EXPECT_EQ(DbFreeForeignKeyInfoList(count, keys), kDbOk);
}

// The array, two fields, then nothing: 10, with the two fields in the array for the release.
TEST_F(RecordArrays, AFailureAtTheThirdRecordLeavesTheFirstTwo) {
    int32_t count = 4;
    FieldInfo** fields = nullptr;
    hostmemory::test::failAllocationsAfter(3);
    EXPECT_EQ(AllocFieldArray(&count, &fields), kDbOutOfMemory);
    hostmemory::test::allowAllAllocations();
    ASSERT_NE(fields, nullptr);
    EXPECT_NE(fields[0], nullptr);
    EXPECT_NE(fields[1], nullptr);
    // Slots that were never reached are null, which is why the release below can be given the full
    // count of 4 although only two records exist.
    EXPECT_EQ(fields[2], nullptr);
    EXPECT_EQ(fields[3], nullptr);
    EXPECT_EQ(DbFreeFieldList(count, fields), kDbOk);

    // Now the array itself cannot be allocated. fields still holds the pointer released above, so
    // the null expected below proves that the allocator writes its out parameter on failure too.
    hostmemory::test::failAllocationsAfter(0);
    EXPECT_EQ(AllocFieldArray(&count, &fields), kDbOutOfMemory);
    hostmemory::test::allowAllAllocations();
    EXPECT_EQ(fields, nullptr);
}

}  // namespace
