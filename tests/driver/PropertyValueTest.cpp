// PropertyValueTest.cpp - property values: deep copies of every kind (each part new, absent parts
// made empty, failures leaving the value cleared), scalars set by copy or taken over, and the
// value's text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "HostRecordTesting.h"
#include "HostRecords.h"
#include "ValueConversion.h"
#include "morlib/SWCharString.h"

namespace {

using hostrecords::HostRecordTest;
using hostrecords::scalarValue;
using hostrecords::text;
using hostrecords::textOf;

using PropertyValueCopy = HostRecordTest;

// The data pointer is stored without a check that it fits the kind, so the caller has to match
// them: a RangeValue for kValueRange, a PropertyValueArray for kValueArray. The text tests below
// mismatch them on purpose.
PropertyValue ofKind(uint32_t kind, uint32_t type, void* data) {
    PropertyValue value = scalarValue(type, data);
    value.kind = kind;
    return value;
}

TEST_F(PropertyValueCopy, AScalarGetsDataOfItsOwn) {
    int32_t number = -42;
    PropertyValue host = scalarValue(kDbTypeInt32, &number);
    PropertyValue* copy = CopyRecord(&host);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kValueScalar);
    EXPECT_EQ(copy->valueType, kDbTypeInt32);
    ASSERT_NE(copy->data, nullptr);
    // The copy has its own integer; sharing the address would tie it to a local variable of the
    // test.
    EXPECT_NE(copy->data, &number);
    EXPECT_EQ(*static_cast<int32_t*>(copy->data), -42);

    PropertyValue textValue = scalarValue(kDbTypeString, text(u"Zürich"));
    // The record already holds the -42. copyFrom replaces kind, type and data in place, so one
    // record can take values of different types in turn.
    EXPECT_EQ(copy->copyFrom(&textValue), kDbOk);
    EXPECT_EQ(copy->valueType, kDbTypeString);
    EXPECT_NE(copy->data, textValue.data);
    EXPECT_EQ(textOf(static_cast<char16_t*>(copy->data)), u"Zürich");
    DestroyRecord(copy);
}

TEST_F(PropertyValueCopy, ARangeCopiesItsPresentBoundsAndMakesTheAbsentOnesEmpty) {
    int32_t low = 5;
    PropertyValue lower = scalarValue(kDbTypeInt32, &low);
    // A bound that exists but has no data counts as absent, just like a missing one.
    PropertyValue upperWithoutData = scalarValue(kDbTypeInt32, nullptr);
    RangeValue range;
    range.lower = &lower;
    range.lowerFlag = 1;
    range.upper = &upperWithoutData;
    range.upperFlag = 2;
    PropertyValue host = ofKind(kValueRange, kDbTypeInt32, &range);

    PropertyValue* copy = CopyRecord(&host);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kValueRange);
    auto* copied = static_cast<RangeValue*>(copy->data);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &range);
    EXPECT_EQ(copied->size, 24u);
    EXPECT_EQ(copied->lowerFlag, 1);
    // The flag is carried over even though its bound turns out empty.
    EXPECT_EQ(copied->upperFlag, 2);
    ASSERT_NE(copied->lower, nullptr);
    EXPECT_NE(copied->lower, &lower);
    EXPECT_EQ(*static_cast<int32_t*>(copied->lower->data), 5);
    ASSERT_NE(copied->upper, nullptr);
    EXPECT_EQ(copied->upper->kind, kValueEmpty);
    // The made-up bound keeps the type Int32 of its source; just the kind and the data are empty.
    EXPECT_EQ(copied->upper->valueType, kDbTypeInt32);
    EXPECT_EQ(copied->upper->data, nullptr);
    DestroyRecord(copy);
}

TEST_F(PropertyValueCopy, AnArrayCopiesEachElementAndMakesANullOneEmpty) {
    PropertyValue first = scalarValue(kDbTypeString, text(u"a"));
    PropertyValue* elements[] = {&first, nullptr};
    PropertyValueArray array;
    array.count = 2;
    array.values = elements;
    PropertyValue host = ofKind(kValueArray, kDbTypeString, &array);

    PropertyValue* copy = CopyRecord(&host);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kValueArray);
    auto* copied = static_cast<PropertyValueArray*>(copy->data);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->count, 2u);
    ASSERT_NE(copied->values, nullptr);
    EXPECT_EQ(textOf(copied->values[0]->getText()), u"a");
    // The null element becomes an empty value and is not dropped, so the count stays 2 and later
    // elements would keep their positions. This differs from a property's children, where a null
    // entry is left out.
    ASSERT_NE(copied->values[1], nullptr);
    EXPECT_EQ(copied->values[1]->kind, kValueEmpty);

    // No elements: an array record without an element array.
    array.count = 0;
    // The host still points at its elements; the count of 0 alone decides that none are copied.
    // The array of two from the first copy is replaced.
    EXPECT_EQ(copy->copyFrom(&host), kDbOk);
    copied = static_cast<PropertyValueArray*>(copy->data);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->count, 0u);
    EXPECT_EQ(copied->values, nullptr);
    DestroyRecord(copy);
}

TEST_F(PropertyValueCopy, NullDataStaysNullOrBecomesADefaultDescription) {
    struct NullDataCase {
        uint32_t kind;
        bool madeDefault;
    };
    // The first three kinds keep null data, while a field or parameter without data gets a
    // description filled with defaults.
    const NullDataCase cases[] = {{kValueScalar, false},
                                  {kValueRange, false},
                                  {kValueArray, false},
                                  {kValueField, true},
                                  {kValueParameter, true}};
    // One record serves all rows, so each row also has to replace what the one before it left.
    PropertyValue* copy = NewRecord<PropertyValue>();
    ASSERT_NE(copy, nullptr);
    for (const NullDataCase& c : cases) {
        SCOPED_TRACE(c.kind);
        PropertyValue host = ofKind(c.kind, kDbTypeInt32, nullptr);
        EXPECT_EQ(copy->copyFrom(&host), kDbOk);
        EXPECT_EQ(copy->kind, c.kind);
        EXPECT_EQ(copy->data != nullptr, c.madeDefault);
    }
    ASSERT_NE(copy->data, nullptr);
    // The casts hold because kValueParameter is the last row and its description is still in the
    // record. A new row added at the end would change what data points to.
    EXPECT_EQ(static_cast<ParameterInfo*>(copy->data)->size, 60u);
    EXPECT_EQ(static_cast<ParameterInfo*>(copy->data)->optionalWords[6], 1);
    DestroyRecord(copy);
}

TEST_F(PropertyValueCopy, AFieldDescriptionIsCopiedWithItsTexts) {
    FieldInfo field;
    field.name = text(u"Name");
    PropertyValue host = ofKind(kValueField, kDbTypeNone, &field);
    PropertyValue* copy = CopyRecord(&host);
    ASSERT_NE(copy, nullptr);
    auto* copied = static_cast<FieldInfo*>(copy->data);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &field);
    EXPECT_EQ(textOf(copied->name), u"Name");
    DestroyRecord(copy);
}

TEST_F(PropertyValueCopy, AnUnknownKindAnswersElevenAndLeavesTheValueCleared) {
    int32_t number = 1;
    PropertyValue* copy = NewRecord<PropertyValue>();
    ASSERT_NE(copy, nullptr);
    // The value is filled first, so that the empty state after the failed copy is a change and not
    // just how it began.
    ASSERT_TRUE(copy->setScalar(kDbTypeInt32, &number, true));
    PropertyValue host = ofKind(6, kDbTypeString, text(u"x"));
    EXPECT_EQ(copy->copyFrom(&host), kDbFailed);
    EXPECT_EQ(copy->kind, kValueEmpty);
    EXPECT_EQ(copy->data, nullptr);
    // The type is already the source's although the copy failed: the value is cleared of its data
    // but takes the new type.
    EXPECT_EQ(copy->valueType, kDbTypeString);
    DestroyRecord(copy);
}

// Each allocation of a copy fails in turn: the copy answers 10, is left cleared, and leaves
// nothing behind.
TEST_F(PropertyValueCopy, AFailedAllocationAnswersTenAndLeavesNothing) {
    int32_t low = 1;
    int32_t high = 9;
    PropertyValue lower = scalarValue(kDbTypeInt32, &low);
    PropertyValue upper = scalarValue(kDbTypeInt32, &high);
    RangeValue range;
    range.lower = &lower;
    range.upper = &upper;
    PropertyValue rangeValue = ofKind(kValueRange, kDbTypeInt32, &range);
    PropertyValue* elements[] = {&lower, &upper};
    PropertyValueArray array;
    array.count = 2;
    array.values = elements;
    PropertyValue arrayValue = ofKind(kValueArray, kDbTypeInt32, &array);
    PropertyValue textValue = scalarValue(kDbTypeString, text(u"text"));

    // The three sources differ in depth: a range and an array need records and data below their
    // own, while a text needs just its characters.
    for (const PropertyValue* source : {&rangeValue, &arrayValue, &textValue}) {
        SCOPED_TRACE(source->kind);
        PropertyValue* copy = NewRecord<PropertyValue>();
        ASSERT_NE(copy, nullptr);
        // Taken after the record itself was made, so that its own block is part of the baseline
        // and just the parts of the copy are measured.
        const int64_t before = blocksLeft();
        // The number of allowed allocations grows by one each round, which puts the failure at
        // each step of the copy in turn until one succeeds.
        for (uint32_t allowed = 0;; ++allowed) {
            hostmemory::test::failAllocationsAfter(allowed);
            // The same record is used again after each failure, so it has to be left in a state
            // from which the next copy can start.
            DbError code = copy->copyFrom(source);
            hostmemory::test::allowAllAllocations();
            if (code == kDbOk) break;
            EXPECT_EQ(code, kDbOutOfMemory) << allowed;
            EXPECT_EQ(copy->kind, kValueEmpty) << allowed;
            EXPECT_EQ(copy->data, nullptr) << allowed;
            // A range that fails at its upper bound must already have given back the lower one, or
            // the block count would be higher than before.
            EXPECT_EQ(blocksLeft(), before) << allowed;
        }
        EXPECT_EQ(copy->kind, source->kind);
        DestroyRecord(copy);
    }
}

TEST_F(PropertyValueCopy, ANullSourceClears) {
    PropertyValue* copy = NewRecord<PropertyValue>();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->setScalar(kDbTypeString, text(u"x"), true));
    // A null source is not an error: the text set above is released and the answer is kDbOk.
    EXPECT_EQ(copy->copyFrom(nullptr), kDbOk);
    EXPECT_EQ(copy->kind, kValueEmpty);
    EXPECT_EQ(copy->data, nullptr);
    DestroyRecord(copy);
}

using PropertyValueScalar = HostRecordTest;

TEST_F(PropertyValueScalar, ACopiedScalarIsNewAndATakenOneIsTheCallers) {
    PropertyValue* value = NewPropertyValue(kDbTypeString);
    ASSERT_NE(value, nullptr);
    char16_t literal[] = u"copied";
    EXPECT_TRUE(value->setScalar(kDbTypeString, literal, true));
    EXPECT_EQ(value->kind, kValueScalar);
    // With true the value makes its own copy, so the local array stays with the test.
    EXPECT_NE(value->data, literal);

    // With false the value takes the pointer itself and later releases it. It therefore needs a
    // string from DupWideString; the local array above would not do.
    char16_t* owned = DupWideString(u"taken over");
    EXPECT_TRUE(value->setScalar(kDbTypeString, owned, false));
    EXPECT_EQ(value->data, owned);

    // No data gives false, but the value is still changed: the string it held is gone and the type
    // is now Int32.
    EXPECT_FALSE(value->setScalar(kDbTypeInt32, nullptr, true));
    EXPECT_EQ(value->kind, kValueEmpty);
    EXPECT_EQ(value->valueType, kDbTypeInt32);
    DestroyRecord(value);
}

using PropertyValueText = HostRecordTest;

TEST_F(PropertyValueText, TextIsItselfAndOtherTypesAreConverted) {
    int32_t number = -1234;
    double real = 3.14159;
    char16_t longMemo[300];
    // 299 characters and the terminator fill the array; the length expected below does not count
    // the terminator.
    for (size_t i = 0; i < 299; ++i) longMemo[i] = u'm';
    longMemo[299] = u'\0';

    EXPECT_EQ(textOf(scalarValue(kDbTypeString, text(u"Grüße")).getText()), u"Grüße");
    EXPECT_EQ(textOf(scalarValue(kDbTypeInt32, &number).getText()), u"-1234");
    // A number of this type is written with two decimals, so 3.14159 reads as 3.14.
    EXPECT_EQ(textOf(scalarValue(kDbTypeNumber, &real).getText()), u"3.14");
    // A memo is text already, and comes whole.
    EXPECT_EQ(scalarValue(kDbTypeMemo, longMemo).getText().getNChars(), 299u);
}

TEST_F(PropertyValueText, ADateTimeReadsAsItsConvertedText) {
    // The middle member is 13 hours, 5 minutes and 9 seconds in seconds, 47109.
    DateRecord when{2451544, 3600 * 13 + 60 * 5 + 9, 0};
    char16_t expected[128] = {};
    // The expected text comes from the converter and is not spelled out, so the test holds getText
    // to the same result whatever the format is. The size is passed in bytes, 256 for these 128
    // characters.
    ASSERT_EQ(ConvertValue(&when, kDbTypeDateTime, 0, expected, kDbTypeString, sizeof expected), kDbOk);
    // Without this check two empty texts would count as equal and the comparison would prove
    // nothing.
    ASSERT_NE(expected[0], u'\0');
    EXPECT_EQ(textOf(scalarValue(kDbTypeDateTime, &when).getText()), expected);
}

TEST_F(PropertyValueText, EverythingButAScalarWithDataIsEmpty) {
    int32_t number = 7;
    struct EmptyCase {
        uint32_t kind, type;
        void* data;
    };
    // The first two rows do have data, so the kind must be looked at before the pointer is read:
    // in the second row, an integer taken for an array record would be misread.
    const EmptyCase cases[] = {
        {kValueEmpty, kDbTypeInt32, &number},
        {kValueArray, kDbTypeInt32, &number},
        {kValueScalar, kDbTypeInt32, nullptr},
        {kValueScalar, kDbTypeBlob, &number},  // no text form
    };
    for (const EmptyCase& c : cases) {
        // Puts both numbers into one trace value: a kind of 2 and a type of 7 would show as 2007.
        SCOPED_TRACE(c.kind * 1000 + c.type);
        EXPECT_EQ(ofKind(c.kind, c.type, c.data).getText().getNChars(), 0u);
    }
}

}  // namespace
