// PropertyCollectionTest.cpp - collections of named properties: lookup by name then second name
// without regard to case, deep-copying adds that change nothing when memory runs out, removal
// by name (here or in a child collection) and by index, and a property's value and text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HostRecordTesting.h"
#include "HostRecords.h"
#include "morlib/SWCharString.h"

namespace {

using hostrecords::HostRecordTest;
using hostrecords::scalarValue;
using hostrecords::text;
using hostrecords::textOf;

// A collection of the driver's own, built through add, released at the end of the test.
class PropertyCollectionTest : public HostRecordTest {
  protected:
    void SetUp() override {
        collection_ = NewRecord<PropertyCollection>();
        ASSERT_NE(collection_, nullptr);
    }
    void TearDown() override {
        // The collection is released first; the base tear-down has to be called by hand because
        // this override replaces it.
        DestroyRecord(collection_);
        HostRecordTest::TearDown();
    }

    // Adds a property of the given names with the text value `value` (none for null).
    void add(const char16_t* name, const char16_t* secondName, const char16_t* value = nullptr) {
        // The value and the source live on the stack, which works because add copies everything it
        // keeps. The casts are needed since the record's text fields are not const.
        PropertyValue textValue = scalarValue(kDbTypeString, const_cast<char16_t*>(value));
        Property source;
        source.name = const_cast<char16_t*>(name);
        source.secondName = const_cast<char16_t*>(secondName);
        source.valueType = kDbTypeString;
        source.value = value != nullptr ? &textValue : nullptr;
        // A failed ASSERT in a helper leaves just the helper, so the test that called it goes on.
        ASSERT_TRUE(collection_->add(&source));
    }

    // The names of the collection's properties, in order.
    std::vector<std::u16string> names() const {
        std::vector<std::u16string> result;
        for (uint32_t i = 0; i < collection_->count; ++i) result.push_back(textOf(collection_->properties[i]->name));
        return result;
    }

    PropertyCollection* collection_ = nullptr;
};

// The index is the position find must answer, or -1 when nothing matches.
struct FindCase {
    const char16_t* name;
    int32_t index;
};

TEST_F(PropertyCollectionTest, FindMatchesNamesFirstThenSecondNamesIgnoringCase) {
    // "Database" is the second name of property 0 and the name of property 1. A single pass that
    // tried both names of each property would answer 0; the expected 1 means that the names of all
    // properties are tried before any second name.
    add(u"Server", u"Database");
    add(u"Database", u"DSN");
    add(nullptr, u"Password");
    add(u"User ID", nullptr);
    const FindCase cases[] = {
        {u"database", 1},   // one property's second name, another's name: the name wins
        {u"DSN", 1},        // only a second name
        {u"PASSWORD", 2},   // a property without a name is found by its second name
        {u"user id", 3},
        {u"Server ", -1},   // no trimming
        {u"", -1},
        {nullptr, -1},
    };
    for (const FindCase& c : cases) EXPECT_EQ(collection_->find(c.name), c.index) << "case " << (&c - cases);
}

TEST_F(PropertyCollectionTest, FindIgnoresTheCaseOfNonAsciiNames) {
    add(u"Überprüfung", nullptr);
    add(u"ΣΕΡΒΕΡ", nullptr);
    // The case pairs reach beyond ASCII, but an accent still counts: "Uberprufung" below is a
    // different name.
    EXPECT_EQ(collection_->find(u"überprüfung"), 0);
    EXPECT_EQ(collection_->find(u"σερβερ"), 1);
    EXPECT_EQ(collection_->find(u"Uberprufung"), -1);
}

TEST_F(PropertyCollectionTest, AddCopiesEverythingDeeply) {
    PropertyValue childValue = scalarValue(kDbTypeString, text(u"inner"));
    Property child;
    child.name = text(u"Child");
    child.valueType = kDbTypeString;
    child.value = &childValue;
    // The null entry is counted in the source's 2 but not in the copy, whose count must come out
    // as 1.
    Property* childEntries[] = {&child, nullptr};
    PropertyCollection children;
    children.count = 2;
    children.properties = childEntries;

    PropertyValue value = scalarValue(kDbTypeString, text(u"outer"));
    Property source;
    source.name = text(u"Parent");
    source.secondName = text(u"Second");
    source.thirdText = text(u"Third");
    source.valueType = kDbTypeString;
    source.value = &value;
    source.flags = 8;
    source.children = &children;
    ASSERT_TRUE(collection_->add(&source));

    ASSERT_EQ(collection_->count, 1u);
    const Property* copy = collection_->properties[0];
    EXPECT_EQ(copy->size, 32u);
    EXPECT_EQ(textOf(copy->name), u"Parent");
    // Equal text at another address: the copy has to outlive the source's strings.
    EXPECT_NE(copy->name, source.name);
    EXPECT_EQ(textOf(copy->secondName), u"Second");
    EXPECT_EQ(textOf(copy->thirdText), u"Third");
    EXPECT_EQ(copy->valueType, kDbTypeString);
    EXPECT_EQ(copy->flags, 8u);
    EXPECT_NE(copy->value, &value);
    EXPECT_EQ(textOf(copy->valueText()), u"outer");
    ASSERT_NE(copy->children, nullptr);
    ASSERT_EQ(copy->children->count, 1u);  // the null child is not carried
    EXPECT_EQ(textOf(copy->children->properties[0]->valueText()), u"inner");
}

// A source value without data is not copied: the copy keeps the empty value of its own.
TEST_F(PropertyCollectionTest, AddKeepsAnEmptyValueForASourceWithout) {
    add(u"Empty", nullptr);
    const Property* copy = collection_->properties[0];
    // The helper passes no value at all, yet the copy has a value record. Its type is kDbTypeNone
    // although the property's own type is text, so the property's type does not reach the empty
    // value.
    ASSERT_NE(copy->value, nullptr);
    EXPECT_EQ(copy->value->kind, kValueEmpty);
    EXPECT_EQ(copy->value->valueType, kDbTypeNone);
    EXPECT_EQ(copy->valueText().getNChars(), 0u);
}

TEST_F(PropertyCollectionTest, AFailedAddLeavesTheCollectionUnchanged) {
    add(u"First", nullptr, u"1");
    // Remembered to show that a failed add does not even exchange the array for a larger one.
    Property** array = collection_->properties;
    const int64_t before = blocksLeft();
    PropertyValue value = scalarValue(kDbTypeString, text(u"2"));
    Property source;
    source.name = text(u"Second");
    source.valueType = kDbTypeString;
    source.value = &value;
    // Each round allows one more allocation than the last, so the failure moves through the steps
    // of add one by one until a round gets through. That last round ends the loop.
    for (uint32_t allowed = 0;; ++allowed) {
        hostmemory::test::failAllocationsAfter(allowed);
        bool added = collection_->add(&source);
        // The limit is lifted before anything is checked, so that it bears on add alone.
        hostmemory::test::allowAllAllocations();
        if (added) break;
        EXPECT_EQ(collection_->count, 1u) << allowed;
        EXPECT_EQ(collection_->properties, array) << allowed;
        // An equal block count means that the parts copied before the failure were released again.
        EXPECT_EQ(blocksLeft(), before) << allowed;
    }
    // One "Second" after several tries: no failed round left a property behind.
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"First", u"Second"}));
    EXPECT_FALSE(collection_->add(nullptr));
}

TEST_F(PropertyCollectionTest, RemoveTakesTheFirstOfTheName) {
    add(u"Description", nullptr, u"x");
    add(u"Server", nullptr);
    add(u"Description", nullptr, u"");
    EXPECT_TRUE(collection_->remove(u"description"));
    ASSERT_EQ(names(), (std::vector<std::u16string>{u"Server", u"Description"}));
    // The two properties differ in their values. The one left has the empty text, which proves
    // that the first, with "x", was removed.
    EXPECT_EQ(collection_->properties[1]->valueText().getNChars(), 0u);
    EXPECT_FALSE(collection_->remove(u"Missing"));
    EXPECT_EQ(collection_->count, 2u);
}

TEST_F(PropertyCollectionTest, RemoveFindsANameOnlyAChildHolds) {
    // The source is built from the inside out because each level needs the address of the one
    // below it.
    Property grandchild;
    grandchild.name = text(u"Deep");
    Property* grandchildEntries[] = {&grandchild};
    PropertyCollection grandchildren;
    grandchildren.count = 1;
    grandchildren.properties = grandchildEntries;
    Property child;
    child.name = text(u"Middle");
    child.children = &grandchildren;
    Property* childEntries[] = {&child};
    PropertyCollection children;
    children.count = 1;
    children.properties = childEntries;
    Property top;
    top.name = text(u"Top");
    top.children = &children;
    add(u"Other", nullptr);
    // The tree is copied here, so the removal works on the collection's own records and not on
    // those on the stack.
    ASSERT_TRUE(collection_->add(&top));

    EXPECT_TRUE(collection_->remove(u"Deep"));
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"Other", u"Top"}));
    // Follows the copy from "Top" to "Middle" to its children. That collection stays in place with
    // a count of 0; just the property was taken out.
    const PropertyCollection* middle = collection_->properties[1]->children->properties[0]->children;
    EXPECT_EQ(middle->count, 0u);
    EXPECT_FALSE(collection_->remove(u"Deep"));
}

TEST_F(PropertyCollectionTest, RemoveAtClosesUpFromAnyIndex) {
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) add(name, nullptr);
    // The marked ones, from the last to the first, as the logon's clean-up removes them.
    EXPECT_TRUE(collection_->removeAt(3));
    // Index 1 is still B, since removing the last one moved nothing before it. In the opposite
    // order, removing B first would leave A, C, D and index 3 would be out of range.
    EXPECT_TRUE(collection_->removeAt(1));
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"A", u"C"}));
    // Two are left, so index 2 is just past the end and is refused, as is a negative one.
    EXPECT_FALSE(collection_->removeAt(2));
    EXPECT_FALSE(collection_->removeAt(-1));
    EXPECT_TRUE(collection_->removeAt(0));
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"C"}));
}

TEST_F(PropertyCollectionTest, ClearLeavesNoArray) {
    add(u"A", nullptr, u"a");
    add(u"B", nullptr);
    collection_->clear();
    EXPECT_EQ(collection_->count, 0u);
    // The array itself is gone, not merely counted as empty, and find below has to cope with that.
    EXPECT_EQ(collection_->properties, nullptr);
    EXPECT_EQ(collection_->find(u"A"), -1);
}

using PropertyOperations = HostRecordTest;

TEST_F(PropertyOperations, SetTextStoresACopyInTheValueTheConstructorMade) {
    Property* property = NewRecord<Property>();
    ASSERT_NE(property, nullptr);
    // Kept to show that setText fills this same record instead of putting a new one in its place.
    PropertyValue* made = property->value;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(property->setText(u"first"), kDbFailed);  // not a text property yet

    property->valueType = kDbTypeString;
    char16_t textValue[] = u"second";
    EXPECT_EQ(property->setText(textValue), kDbOk);
    EXPECT_EQ(property->value, made);
    EXPECT_EQ(made->valueType, kDbTypeString);
    // The text is copied, so the local array stays the test's own.
    EXPECT_NE(made->data, textValue);
    EXPECT_EQ(textOf(property->valueText()), u"second");

    // A text whose copy cannot be made is not stored, and says so.
    hostmemory::test::failAllocationsAfter(0);
    EXPECT_EQ(property->setText(u"third"), kDbOutOfMemory);
    hostmemory::test::allowAllAllocations();
    EXPECT_EQ(property->value, made);
    // The earlier "second" is lost as well: the value is cleared rather than kept when the new
    // copy fails.
    EXPECT_EQ(made->kind, kValueEmpty);

    int32_t number = 12;
    property->valueType = kDbTypeInt32;
    // The number is a local variable, so it must be copied (true); handing it over would leave the
    // property owning stack memory.
    EXPECT_EQ(property->setValue(&number, true), kDbOk);
    EXPECT_EQ(textOf(property->valueText()), u"12");
    DestroyRecord(property);
}

TEST_F(PropertyOperations, SetValueMakesAValueWhenThereIsNone) {
    Property* property = NewRecord<Property>();
    ASSERT_NE(property, nullptr);
    DestroyRecord(property->value);
    // The pointer is set to null after the release, since the property would otherwise still point
    // at the destroyed record.
    property->value = nullptr;
    property->valueType = kDbTypeString;
    EXPECT_EQ(property->valueText().getNChars(), 0u);

    hostmemory::test::failAllocationsAfter(0);
    EXPECT_EQ(property->setText(u"x"), kDbOutOfMemory);
    hostmemory::test::allowAllAllocations();
    // When no value record can be made the property stays without one, and the next setText starts
    // from the same state.
    EXPECT_EQ(property->value, nullptr);

    EXPECT_EQ(property->setText(u"x"), kDbOk);
    EXPECT_EQ(textOf(property->valueText()), u"x");
    DestroyRecord(property);
}

}  // namespace
