// ListConversionTest.cpp - sort and group lists and clause texts for the SQL builder: entries of
// the items that name a field, expression fields without table alias, and the user's texts with
// their replace flags.
#include <gtest/gtest.h>

#include <string>

#include "ConvertTesting.h"
#include "HostRecordTesting.h"
#include "LegacyQueryRecords.h"
#include "ListConversion.h"

namespace {

using converttesting::copyOf;
using converttesting::HostQuery;
using converttesting::narrow;

class ListConversion : public hostrecords::HostRecordTest {
  protected:
    // Must stay the first member: the initialisers below call it, and members are initialised in
    // the order they are declared.
    HostQuery query_;
    TableInfo* orders_ = query_.table(u"orders");
    FieldInfo* customer_ = query_.field(orders_, u"custid", kDbTypeInt32);
    FieldInfo* total_ = query_.expression(u"total", u"a + b", kDbTypeNumber);
    FieldInfo* noTable_ = query_.field(nullptr, u"loose", kDbTypeInt32);
};

// Entries as "name alias", one a line.
template <typename Entry>
std::string entriesOf(const Entry* entries, uint16_t count) {
    // A null name or alias shows up as "(null)", so one string comparison checks the order of the
    // entries and which of them lack an alias.
    std::string text;
    for (uint16_t i = 0; i < count; ++i)
        text += narrow(entries[i].fieldName) + " " + narrow(entries[i].tableAlias) + "\n";
    return text;
}

TEST_F(ListConversion, SortEntriesComeFromTheItemsThatNameAField) {
    SortItem ascending;
    ascending.field = customer_;
    SortItem onExpression;
    onExpression.field = total_;
    onExpression.ascending = 0;
    SortItem withoutField;
    SortItem onLooseField;
    onLooseField.field = noTable_;
    // Five items, two of which give no entry: the null pointer and the item whose field was never
    // set. The other three keep their order and close up, so onExpression moves from index 2 to
    // entry 1.
    SortItem* items[] = {&ascending, nullptr, &onExpression, &withoutField, &onLooseField};

    SortList* list = NewSortList(5);
    ASSERT_NE(list, nullptr);
    ConvertSortList(5, items, list);
    // An assertion that ends the case, because entries 0 and 1 are read by index below.
    ASSERT_EQ(copyOf(list->count), 3u);
    EXPECT_EQ(entriesOf(list->entries, list->count),
              "custid orders\ntotal (null)\nloose (null)\n");
    // The first item never set its direction, so this also checks that a new SortItem is
    // ascending.
    EXPECT_EQ(copyOf(list->entries[0].ascending), 1);
    EXPECT_EQ(copyOf(list->entries[1].ascending), 0);
    DeleteSortList(list);
}

TEST_F(ListConversion, GroupEntriesComeFromTheItemsThatNameAField) {
    GroupItem onCustomer;
    onCustomer.field = customer_;
    GroupItem onExpression;
    onExpression.field = total_;
    GroupItem* items[] = {nullptr, &onCustomer, &onExpression};

    GroupList* list = NewGroupList(3);
    ASSERT_NE(list, nullptr);
    ConvertGroupList(3, items, list);
    EXPECT_EQ(copyOf(list->size), 8u);
    ASSERT_EQ(copyOf(list->count), 2u);
    EXPECT_EQ(entriesOf(list->entries, list->count), "custid orders\ntotal (null)\n");
    EXPECT_EQ(copyOf(list->entries[0].size), 10u);

    // The list still holds the two entries from the call above, and a null item array must not
    // clear them.
    ConvertGroupList(2, nullptr, list);
    EXPECT_EQ(copyOf(list->count), 2u) << "no items: the list stays as it was";
    DeleteGroupList(list);
}

TEST_F(ListConversion, ClauseTextsKeepTheirGroupsAndReplaceFlags) {
    ClauseTexts texts;
    // 0x10001 has bit 16 and bit 0 set; keeping only the low 16 bits leaves the 1 expected below.
    texts.from = {0x10001u, query_.text(u"dbo.extra x,"), nullptr};
    texts.where = {0, nullptr, query_.text(u"x.id = 1")};
    // An empty text is not the same as a null one: it comes back as "", while the null from.after
    // reads "(null)".
    texts.orderBy = {2, query_.text(u"x.id,"), query_.text(u"")};
    SqlClauseAdditions additions;
    EXPECT_EQ(ConvertClauseTexts(&texts, &additions), 0u);
    EXPECT_EQ(copyOf(additions.from.replace), 1) << "the low 16 bits";
    EXPECT_EQ(narrow(additions.from.before), "dbo.extra x,");
    EXPECT_EQ(narrow(additions.from.after), "(null)");
    EXPECT_EQ(copyOf(additions.where.replace), 0);
    EXPECT_EQ(narrow(additions.where.after), "x.id = 1");
    EXPECT_EQ(copyOf(additions.orderBy.replace), 2);
    EXPECT_EQ(narrow(additions.orderBy.before), "x.id,");
    EXPECT_EQ(narrow(additions.orderBy.after), "");
    EXPECT_EQ(copyOf(additions.groupBy.before), nullptr);
    FreeClauseAdditions(&additions);
    // Freeing also resets the pointers to null, so no freed text stays reachable through
    // additions.
    EXPECT_EQ(copyOf(additions.orderBy.before), nullptr);
    EXPECT_EQ(ConvertClauseTexts(nullptr, &additions), 0u);
}

}  // namespace
