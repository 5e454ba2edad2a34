// HostRecordCopyTest.cpp - copies of the size-versioned host records: each trailing field comes
// from the source only when its size reaches the field, else keeps its default, and every copy
// is independent of the host's record (new texts, new arrays, its own property collection).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HostRecordTesting.h"
#include "HostRecords.h"

namespace {

using hostrecords::HostRecordTest;
using hostrecords::scalarValue;
using hostrecords::ShortRecord;
using hostrecords::text;
using hostrecords::textOf;

using HostRecordCopy = HostRecordTest;

// A host's property "Key" = "v" in a collection of one.
struct HostProperties {
    // The record points into its own object: property at value, collection at entries and entries
    // at property. Copying or moving the struct would leave the pointers aimed at the original, so
    // it is built in place.
    HostProperties() {
        value = scalarValue(kDbTypeString, text(u"v"));
        property.name = text(u"Key");
        property.valueType = kDbTypeString;
        property.value = &value;
        collection.count = 1;
        collection.properties = entries;
    }
    PropertyValue value;
    Property property;
    Property* entries[1] = {&property};
    PropertyCollection collection;
};

// A table with every field set to something other than its default.
struct HostTable {
    HostTable() {
        table.displayName = text(u"Orders");
        table.secondName = text(u"Second");
        table.serverName = text(u"sales.dbo.Orders");
        table.qualifierCount = 2;
        table.qualifiers = qualifiers;
        table.tableType = kTableTypeView;
        table.alias = text(u"o");
        table.flag = 7;
        table.linkable = 1;
        table.furtherText1 = text(u"text at 36");
        table.furtherWord1 = 40;
        table.furtherText2 = text(u"text at 44");
        table.extraBytes = extra;
        table.extraLength = sizeof extra;
        table.ownsExtraBytes = 0;
        // No count is set for this array alone; when qualifierCount is 0 the copy is expected to
        // have neither array.
        table.secondQualifiers = secondQualifiers;
        table.furtherWord2 = 64;
        table.furtherWord3 = 66;
        table.properties = &properties.collection;
    }
    char16_t* qualifiers[2] = {text(u"sales"), text(u"dbo")};
    // The two arrays differ only in case, enough to show one copied in place of the other.
    char16_t* secondQualifiers[2] = {text(u"Sales"), text(u"Dbo")};
    // A zero in the middle: a copy made as text would stop after the first byte.
    uint8_t extra[3] = {0xA1, 0x00, 0xA3};
    HostProperties properties;
    TableInfo table;
};

// A flag is true where the size covers the end of the field, not just its start: the two-byte word
// at 40 counts from size 42, the four-byte text pointer at 44 from size 48.
struct TableCase {
    uint32_t size;
    bool furtherText1, furtherWord1, furtherText2, extraBytes, secondQualifiers, furtherWord2,
        furtherWord3, properties;
};

// clang-format off
const TableCase kTableSizes[] = {
    {36, false, false, false, false, false, false, false, false},
    {40, true,  false, false, false, false, false, false, false},
    {42, true,  true,  false, false, false, false, false, false},
    {48, true,  true,  true,  false, false, false, false, false},
    {58, true,  true,  true,  true,  false, false, false, false},
    {64, true,  true,  true,  true,  true,  false, false, false},
    {66, true,  true,  true,  true,  true,  true,  false, false},
    {68, true,  true,  true,  true,  true,  true,  true,  false},
    {76, true,  true,  true,  true,  true,  true,  true,  true},
};
// clang-format on

TEST_F(HostRecordCopy, ATableTakesTheTrailingFieldsItsSizeReaches) {
    HostTable host;
    for (const TableCase& c : kTableSizes) {
        SCOPED_TRACE(c.size);
        // The cut copies the pointers as they are, so the short record refers to the same texts
        // and arrays as host, and the address checks below can compare against host directly.
        ShortRecord<TableInfo> source(host.table, c.size);
        TableInfo* copy = CopyRecord(source.get());
        ASSERT_NE(copy, nullptr);

        // The copy is a full record whatever the source's size was, so its size word must say so;
        // otherwise a later reader would take its trailing fields as absent.
        EXPECT_EQ(copy->size, sizeof(TableInfo));
        EXPECT_EQ(textOf(copy->displayName), u"Orders");
        EXPECT_NE(copy->displayName, host.table.displayName);
        EXPECT_EQ(textOf(copy->secondName), u"Second");
        EXPECT_EQ(textOf(copy->serverName), u"sales.dbo.Orders");
        ASSERT_EQ(copy->qualifierCount, 2u);
        ASSERT_NE(copy->qualifiers, nullptr);
        EXPECT_NE(copy->qualifiers, host.qualifiers);
        EXPECT_EQ(textOf(copy->qualifiers[0]), u"sales");
        EXPECT_EQ(textOf(copy->qualifiers[1]), u"dbo");
        EXPECT_EQ(copy->tableType, kTableTypeView);
        EXPECT_EQ(textOf(copy->alias), u"o");
        EXPECT_EQ(copy->flag, 7);
        EXPECT_EQ(copy->linkable, 1);

        // textOf turns a null pointer into a readable text, so one comparison covers both the
        // taken and the defaulted case.
        EXPECT_EQ(textOf(copy->furtherText1), c.furtherText1 ? u"text at 36" : u"(null)");
        EXPECT_EQ(copy->furtherWord1, c.furtherWord1 ? 40 : 0);
        EXPECT_EQ(textOf(copy->furtherText2), c.furtherText2 ? u"text at 44" : u"(null)");
        if (c.extraBytes) {
            ASSERT_NE(copy->extraBytes, nullptr);
            EXPECT_NE(copy->extraBytes, host.extra);
            // Compared by length, so the zero inside the bytes does not end the check early.
            EXPECT_EQ(std::vector<uint8_t>(copy->extraBytes, copy->extraBytes + copy->extraLength),
                      std::vector<uint8_t>(host.extra, host.extra + sizeof host.extra));
        } else {
            EXPECT_EQ(copy->extraBytes, nullptr);
            EXPECT_EQ(copy->extraLength, 0u);
        }
        // Set even where the size does not reach the extra bytes and the pointer stays null: the
        // value is the copy's own, not taken from the host's 0.
        EXPECT_EQ(copy->ownsExtraBytes, 1);
        if (c.secondQualifiers) {
            ASSERT_NE(copy->secondQualifiers, nullptr);
            EXPECT_EQ(textOf(copy->secondQualifiers[0]), u"Sales");
            EXPECT_EQ(textOf(copy->secondQualifiers[1]), u"Dbo");
        } else {
            EXPECT_EQ(copy->secondQualifiers, nullptr);
        }
        EXPECT_EQ(copy->furtherWord2, c.furtherWord2 ? 64 : 0);
        EXPECT_EQ(copy->furtherWord3, c.furtherWord3 ? 66 : 0);

        // Every copy has a collection of its own: the host's properties, or none.
        ASSERT_NE(copy->properties, nullptr);
        EXPECT_NE(copy->properties, &host.properties.collection);
        // A size short of the field gives an empty collection, not a null pointer; the count must
        // be checked before the first entry is read.
        ASSERT_EQ(copy->properties->count, c.properties ? 1u : 0u);
        if (c.properties) {
            const Property* property = copy->properties->properties[0];
            EXPECT_EQ(textOf(property->name), u"Key");
            EXPECT_EQ(textOf(static_cast<const char16_t*>(property->value->data)), u"v");
        }
        // Destroyed in each round because the fixture counts outstanding blocks at the end. An
        // ASSERT that fails above returns before this, so its report is followed by one about
        // blocks left behind.
        DestroyRecord(copy);
    }
}

TEST_F(HostRecordCopy, ATableWithoutExtraBytesOrQualifiersCopiesNone) {
    HostTable host;
    // Only the counts are cleared while the pointers still lead to data, so the copy has to go by
    // the count: a zero length gives a null pointer, not an empty block.
    host.table.extraLength = 0;
    host.table.qualifierCount = 0;
    host.table.properties = nullptr;
    TableInfo* copy = CopyRecord(&host.table);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->extraBytes, nullptr);
    EXPECT_EQ(copy->extraLength, 0u);
    EXPECT_EQ(copy->qualifiers, nullptr);
    EXPECT_EQ(copy->secondQualifiers, nullptr);
    ASSERT_NE(copy->properties, nullptr);
    EXPECT_EQ(copy->properties->count, 0u);
    DestroyRecord(copy);
}

TEST_F(HostRecordCopy, ANullTableGivesTheDefaults) {
    // The cast names the record type, which a bare nullptr would leave open.
    TableInfo* copy = CopyRecord(static_cast<const TableInfo*>(nullptr));
    ASSERT_NE(copy, nullptr);
    // Written as a number where the size test above uses sizeof, which would follow a change of
    // the struct's layout unnoticed.
    EXPECT_EQ(copy->size, 76u);
    EXPECT_EQ(copy->tableType, kTableTypeTable);
    EXPECT_EQ(copy->displayName, nullptr);
    EXPECT_EQ(copy->ownsExtraBytes, 1);
    ASSERT_NE(copy->properties, nullptr);
    EXPECT_EQ(copy->properties->count, 0u);
    DestroyRecord(copy);
}

// A logon record whose every field is set.
struct HostLogon {
    // Holds pointers to its own members like HostProperties, so it must stay where it was built.
    HostLogon() {
        logon.properties = &properties.collection;
        logon.extraBytes = extra;
        logon.extraLength = sizeof extra;
        logon.ownsExtraBytes = 0;
        value = scalarValue(kDbTypeString, text(u"carried"));
        logon.value = &value;
    }
    HostProperties properties;
    uint8_t extra[2] = {0x10, 0x20};
    PropertyValue value;
    LogonInfo logon;
};

// The properties have no flag because even the smallest size here includes them. At 18 the extra
// bytes and their length arrive together; at 24 the value joins them.
struct LogonCase {
    uint32_t size;
    bool extraBytes, value;
};
const LogonCase kLogonSizes[] = {{16, false, false}, {18, true, false}, {24, true, true}};

TEST_F(HostRecordCopy, ALogonInfoTakesTheTrailingFieldsItsSizeReaches) {
    HostLogon host;
    for (const LogonCase& c : kLogonSizes) {
        SCOPED_TRACE(c.size);
        ShortRecord<LogonInfo> source(host.logon, c.size);
        LogonInfo* copy = CopyRecord(source.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->size, sizeof(LogonInfo));
        ASSERT_NE(copy->properties, nullptr);
        ASSERT_EQ(copy->properties->count, 1u);
        EXPECT_EQ(textOf(copy->properties->properties[0]->name), u"Key");
        EXPECT_EQ(copy->extraLength, c.extraBytes ? 2u : 0u);
        EXPECT_EQ(copy->extraBytes != nullptr, c.extraBytes);
        if (c.extraBytes) {
            EXPECT_EQ(copy->extraBytes[1], 0x20);
        }
        EXPECT_EQ(copy->ownsExtraBytes, 1);
        ASSERT_EQ(copy->value != nullptr, c.value);
        if (c.value) {
            EXPECT_NE(copy->value, &host.value);
            EXPECT_EQ(textOf(copy->value->getText()), u"carried");
        }
        DestroyRecord(copy);
    }
}

// A collection with no entries is how a copy of nothing differs from the failed copy in the next
// test, where the collection is null.
TEST_F(HostRecordCopy, ANullLogonInfoGivesAnEmptyCollection) {
    LogonInfo* copy = CopyRecord(static_cast<const LogonInfo*>(nullptr));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->properties, nullptr);
    EXPECT_EQ(copy->properties->count, 0u);
    EXPECT_EQ(copy->extraBytes, nullptr);
    EXPECT_EQ(copy->value, nullptr);
    EXPECT_EQ(copy->ownsExtraBytes, 1);
    DestroyRecord(copy);
}

// A logon copy that could not take every property has no collection at all, so that the logon
// answers out of memory instead of going on without one of them.
TEST_F(HostRecordCopy, ALogonInfoShortOfAPropertyHasNoCollection) {
    HostLogon host;
    // The record, its collection, the property's record and its empty value; the property's
    // name fails.
    hostmemory::test::failAllocationsAfter(4);
    // Only the copy runs under the limit: its fifth allocation fails. The four blocks before it
    // are not all kept, since the collection, the property record and its value must be freed
    // again for the fixture's count to come out even.
    LogonInfo* copy = CopyRecord(&host.logon);
    hostmemory::test::allowAllAllocations();
    // The record itself was the first allocation, so the failure shows inside it and not as a null
    // result.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->properties, nullptr);
    DestroyRecord(copy);
}

// Counting from 0, word k ends at byte 46 + 2k: word 2 is in reach at size 50, word 6 only at 58.
// The last word defaults to 1 and the others to 0; size 60 adds no further word.
struct ParameterCase {
    uint32_t size;
    uint16_t words[kParameterOptionalWords];
};

// clang-format off
const ParameterCase kParameterSizes[] = {
    {44, {0, 0, 0, 0, 0, 0, 1}},
    {46, {11, 0, 0, 0, 0, 0, 1}},
    {50, {11, 12, 13, 0, 0, 0, 1}},
    {56, {11, 12, 13, 14, 15, 16, 1}},
    {58, {11, 12, 13, 14, 15, 16, 17}},
    {60, {11, 12, 13, 14, 15, 16, 17}},
};
// clang-format on

TEST_F(HostRecordCopy, AParameterTakesTheOptionalWordsItsSizeReaches) {
    PropertyValue defaultValue = scalarValue(kDbTypeString, text(u"dflt"));
    ParameterInfo host;
    host.name = text(u"@from");
    host.secondText = text(u"second");
    host.direction = kParameterInput;
    host.valueType = kDbTypeString;
    host.byteSize = 20;
    // Each of these fields gets a number of its own, so that one copied into another's place
    // shows.
    host.word24 = 24;
    host.word28 = 28;
    host.half32 = 32;
    host.half34 = 34;
    host.half36 = 36;
    host.defaultValue = &defaultValue;
    // The values start at 11 to stay clear of the defaults 0 and 1.
    for (size_t k = 0; k < kParameterOptionalWords; ++k) host.optionalWords[k] = static_cast<uint16_t>(11 + k);

    for (const ParameterCase& c : kParameterSizes) {
        SCOPED_TRACE(c.size);
        ShortRecord<ParameterInfo> source(host, c.size);
        ParameterInfo* copy = CopyRecord(source.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->size, sizeof(ParameterInfo));
        EXPECT_EQ(textOf(copy->name), u"@from");
        EXPECT_EQ(textOf(copy->secondText), u"second");
        EXPECT_EQ(copy->direction, kParameterInput);
        EXPECT_EQ(copy->valueType, kDbTypeString);
        EXPECT_EQ(copy->byteSize, 20u);
        EXPECT_EQ(copy->word24, 24u);
        EXPECT_EQ(copy->word28, 28u);
        EXPECT_EQ(copy->half32, 32);
        EXPECT_EQ(copy->half34, 34);
        EXPECT_EQ(copy->half36, 36);
        ASSERT_NE(copy->defaultValue, nullptr);
        EXPECT_NE(copy->defaultValue, &defaultValue);
        EXPECT_EQ(textOf(copy->defaultValue->getText()), u"dflt");
        for (size_t k = 0; k < kParameterOptionalWords; ++k)
            EXPECT_EQ(copy->optionalWords[k], c.words[k]) << "optional word " << k + 1;
        DestroyRecord(copy);
    }
}

TEST_F(HostRecordCopy, AFieldTakesTheTrailingFieldsItsSizeReachesAndKeepsItsTable) {
    TableInfo table;
    FieldInfo host;
    // The table belongs to the test and lies on its stack. The copy takes the pointer as it is, so
    // destroying the copy must leave the table alone, and the table must outlive any use of it
    // through the copy.
    host.table = &table;
    host.fieldKind = kFieldKindExpression;
    host.name = text(u"Amount");
    host.secondName = text(u"price * 2");
    host.summaryKind = 3;
    host.thirdText = text(u"third");
    host.valueType = 6;
    host.byteSize = 8;
    host.word36 = 36;
    host.columnWord = 40;
    host.fourthText = text(u"fourth");
    host.furtherWord = 48;

    struct FieldCase {
        uint32_t size;
        bool fourthText, furtherWord;
    };
    // Only the first element spells out its type; the list's element type is deduced from it and
    // the braces after it follow.
    for (const FieldCase& c : {FieldCase{44, false, false}, {48, true, false}, {52, true, true}}) {
        SCOPED_TRACE(c.size);
        ShortRecord<FieldInfo> source(host, c.size);
        FieldInfo* copy = CopyRecord(source.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->size, sizeof(FieldInfo));
        EXPECT_EQ(copy->table, &table);
        EXPECT_EQ(copy->fieldKind, kFieldKindExpression);
        EXPECT_EQ(textOf(copy->name), u"Amount");
        EXPECT_NE(copy->name, host.name);
        EXPECT_EQ(textOf(copy->secondName), u"price * 2");
        EXPECT_EQ(copy->summaryKind, 3u);
        EXPECT_EQ(textOf(copy->thirdText), u"third");
        EXPECT_EQ(copy->valueType, 6u);
        EXPECT_EQ(copy->byteSize, 8u);
        EXPECT_EQ(copy->word36, 36u);
        EXPECT_EQ(copy->columnWord, 40u);
        EXPECT_EQ(textOf(copy->fourthText), c.fourthText ? u"fourth" : u"(null)");
        EXPECT_EQ(copy->furtherWord, c.furtherWord ? 48u : 0u);
        DestroyRecord(copy);
    }
}

// The word occupies bytes 8 and 9, so size 8 leaves it at 0 and size 10 is the first here to carry
// 9. Size 16 is the full record.
TEST_F(HostRecordCopy, ATableInfoHeaderTakesItsWordFromSizeTen) {
    DbTableInfoHeader host;
    host.tableType = kTableTypeProcedure;
    host.word8 = 9;
    for (uint32_t size : {8u, 10u, 16u}) {
        SCOPED_TRACE(size);
        ShortRecord<DbTableInfoHeader> source(host, size);
        DbTableInfoHeader* copy = CopyRecord(source.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->size, 16u);
        EXPECT_EQ(copy->tableType, kTableTypeProcedure);
        EXPECT_EQ(copy->word8, size >= 10 ? 9 : 0);
        DestroyRecord(copy);
    }
}

}  // namespace
