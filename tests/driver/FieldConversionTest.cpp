// FieldConversionTest.cpp - a query's fields for the legacy driver: the column map that sends
// computed fields to the end, "Expr" column names, summary items with their retyping, named
// expressions, and what running out of memory leaves.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "ConvertShared.h"
#include "ConvertTesting.h"
#include "FieldConversion.h"
#include "HostRecordTesting.h"
#include "LegacyQueryRecords.h"

namespace {

using converttesting::copyOf;
using converttesting::HostQuery;
using converttesting::narrow;

// orders_ is initialised from query_, and members are initialised in the order they are declared,
// so query_ has to stay first.
class FieldConversion : public hostrecords::HostRecordTest {
  protected:
    HostQuery query_;
    TableInfo* orders_ = query_.table(u"orders");
};

// Joins the names without a separator, so with one-letter names the order of the fields reads as a
// single string. No element may be null.
std::u16string namesOf(FieldInfo* const* fields, size_t count) {
    std::u16string names;
    for (size_t i = 0; i < count; ++i) names += fields[i]->name;
    return names;
}

// A and C are plain fields, B is an expression and D a summary. The plain ones move to the front
// and the computed ones follow, each group keeping its own order, which gives ACBD. B and C have
// thus traded positions 1 and 2, as the map shows.
TEST_F(FieldConversion, TheColumnMapPutsComputedFieldsLast) {
    FieldInfo* summary = query_.field(orders_, u"D", kDbTypeInt32);
    summary->summaryKind = 1;
    FieldInfo* fields[] = {query_.field(orders_, u"A", kDbTypeInt32),
                           query_.expression(u"B", u"a + b", kDbTypeInt32),
                           query_.field(orders_, u"C", kDbTypeInt32), summary};
    uint32_t* map = nullptr;
    EXPECT_EQ(BuildColumnMap(fields, 4, &map), 0u);
    EXPECT_EQ(namesOf(fields, 4), u"ACBD");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(map, map + 4), (std::vector<uint32_t>{0, 2, 1, 3}));
    // The map is a host block that belongs to the caller once it is handed out.
    hostFree(map);

    // After the reordering fields[2] is the expression B, so a run that had begun moving fields
    // would have put A in front of it. Finding B still first shows that a null element is refused
    // before anything moves. map holds a freed pointer at this point, so its null must come from
    // the call. A null array, unlike a null element, is no error and answers 0.
    FieldInfo* withNull[] = {fields[2], nullptr, fields[0]};
    EXPECT_EQ(BuildColumnMap(withNull, 3, &map), 12u);
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(withNull[0], fields[2]) << "the fields stay as they were";
    EXPECT_EQ(BuildColumnMap(nullptr, 3, &map), 0u);
    EXPECT_EQ(map, nullptr);
}

TEST_F(FieldConversion, ExprNamesGiveTheirColumnPosition) {
    struct ExprCase {
        const char16_t* name;
        int32_t position;
    };
    // The position is the number after "Expr" less 1000. Reading stops at the first character that
    // is not a digit, so "Expr10x" gives 10 - 1000 = -990 and "Exprx" gives 0 - 1000. A number too
    // large is held at 2147483647 before the subtraction. A missing or differently cased prefix,
    // or nothing after it, gives -1.
    const ExprCase cases[] = {
        {u"Expr1000", 0}, {u"Expr1003", 3},  {u"Expr", -1},          {u"expr1003", -1},
        {u"Exp", -1},     {u"Expr10x", -990}, {u"Exprx", -1000},     {u"", -1},
        {u"Expr99999999999999", 2147483647 - 1000},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ParseExprColumnIndex(MorlibKQ500::SWCharString(cases[i].name)), cases[i].position)
            << "case " << i;
}

TEST_F(FieldConversion, SummariesRetypeTheirItems) {
    struct RetypeCase {
        uint32_t summaryKind;
        uint32_t valueType;
        uint32_t byteSize;
        uint16_t itemType;
        uint16_t itemLength;
    };
    // Kind 0 keeps the field's type, and a string's length turns from bytes to characters plus
    // one: 40 / 2 + 1 = 21. Kinds 1 and 2 turn integers into an 8-byte number, while currency
    // stays under 1 and 8. Kinds 3 and 4 widen integers but leave dates and strings alone. Kinds 5
    // and 6 give a 4-byte integer, with an unsigned one kept under 5. Kinds 9 and 10 give a number
    // whatever they are applied to here.
    const RetypeCase cases[] = {
        {0, kDbTypeString, 40, kDbTypeString, 21},  // characters and terminator
        {0, kDbTypeInt32, 4, kDbTypeInt32, 4},
        {1, kDbTypeInt32, 4, kDbTypeNumber, 8},
        {1, kDbTypeCurrency, 8, kDbTypeCurrency, 8},
        {2, kDbTypeInt16, 2, kDbTypeNumber, 8},
        {8, kDbTypeCurrency, 8, kDbTypeCurrency, 8},
        {3, kDbTypeInt32, 4, kDbTypeNumber, 8},
        {4, kDbTypeUInt64, 8, kDbTypeNumber, 8},
        {3, kDbTypeDate, 12, kDbTypeDate, 12},
        {4, kDbTypeString, 40, kDbTypeString, 21},
        {5, kDbTypeString, 40, kDbTypeInt32, 4},
        {5, kDbTypeUInt32, 4, kDbTypeUInt32, 4},
        {6, kDbTypeNumber, 8, kDbTypeInt32, 4},
        {9, kDbTypeString, 40, kDbTypeNumber, 8},
        {10, kDbTypeDate, 12, kDbTypeNumber, 8},
        {11, kDbTypeDate, 12, kDbTypeDate, 12},
    };
    for (const RetypeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "summary " << c.summaryKind << " of type " << c.valueType);
        FieldInfo* field = query_.field(orders_, u"amount", c.valueType, c.byteSize);
        field->summaryKind = c.summaryKind;
        SummaryItem** items = nullptr;
        // The address of the single pointer serves as an array of one field.
        ASSERT_EQ(ConvertResultFields(&field, 1, &items), 0u);
        EXPECT_EQ(copyOf(items[0]->valueType), c.itemType);
        EXPECT_EQ(copyOf(items[0]->valueLength), c.itemLength);
        EXPECT_EQ(copyOf(items[0]->aggregateKind), c.summaryKind);
        FreeSummaryItems(&items, 1);
    }
}

TEST_F(FieldConversion, EachFieldIsOneSummaryItemInItsPosition) {
    FieldInfo* amount = query_.field(orders_, u"amount", kDbTypeCurrency, 8);
    amount->columnWord = 7;
    FieldInfo* fields[] = {amount, query_.expression(u"total", u"a + b", kDbTypeNumber)};
    SummaryItem** items = nullptr;
    ASSERT_EQ(ConvertResultFields(fields, 2, &items), 0u);
    EXPECT_EQ(narrow(items[0]->fieldName), "amount");
    EXPECT_EQ(narrow(items[0]->tableAlias), "orders");
    EXPECT_EQ(copyOf(items[0]->expressionFlag), 0);
    EXPECT_EQ(copyOf(items[0]->hostWord), 7u);
    // Positions in the items count from 1, while the array index counts from 0.
    EXPECT_EQ(copyOf(items[0]->position), 1u);
    EXPECT_EQ(narrow(items[1]->fieldName), "total");
    EXPECT_EQ(narrow(items[1]->tableAlias), "(null)");
    EXPECT_EQ(copyOf(items[1]->expressionFlag), 1);
    EXPECT_EQ(copyOf(items[1]->position), 2u);
    EXPECT_EQ(copyOf(items[1]->size), 44u);
    FreeSummaryItems(&items, 2);
    // The release takes the address of the list pointer so that it can clear it.
    EXPECT_EQ(items, nullptr);
}

TEST_F(FieldConversion, ExpressionFieldsBecomeNamedExpressions) {
    FieldInfo* fields[] = {query_.field(orders_, u"id", kDbTypeInt32),
                           query_.expression(u"total", u"a + b", kDbTypeNumber),
                           query_.expression(u"half", u"a / 2", kDbTypeNumber)};
    ExpressionItem** items = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(ConvertExpressionItems(fields, 3, &items, &count), 0u);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(narrow(items[0]->name), "total");
    EXPECT_EQ(narrow(items[0]->sqlText), "a + b");
    EXPECT_EQ(narrow(items[1]->name), "half");
    EXPECT_EQ(narrow(items[1]->sqlText), "a / 2");
    // The conversion reports an unsigned count, but the release reads a signed one through a
    // pointer, so a converted copy is needed.
    const auto items32 = static_cast<int32_t>(count);
    FreeNameRecordArray(items, &items32);

    // A null element makes the whole result empty, even though a good expression comes before it,
    // and the status is still 0, where BuildColumnMap answers 12. items was passed to the release
    // by value and still holds the old address, so the null is written by the conversion.
    FieldInfo* withNull[] = {fields[1], nullptr};
    EXPECT_EQ(ConvertExpressionItems(withNull, 2, &items, &count), 0u);
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(ConvertExpressionItems(fields, 1, &items, &count), 0u);
    EXPECT_EQ(items, nullptr) << "no expression fields";
}

// Every allocation fails in turn: 10 with nothing handed out, or the whole list.
TEST_F(FieldConversion, RunningOutOfMemoryHandsOutNothing) {
    FieldInfo* fields[] = {query_.field(orders_, u"id", kDbTypeInt32),
                           query_.expression(u"total", u"a + b", kDbTypeNumber)};
    for (uint32_t successes = 0; successes < 12; ++successes) {
        SCOPED_TRACE(successes);
        SummaryItem** summaries = nullptr;
        ExpressionItem** expressions = nullptr;
        uint32_t count = 0;
        hostmemory::test::failAllocationsAfter(successes);
        const LegacyStatus summaryStatus = ConvertResultFields(fields, 2, &summaries);
        // The first conversion has used up part of the allowance, so it is set again to give both
        // conversions the same number of successes.
        hostmemory::test::failAllocationsAfter(successes);
        const LegacyStatus expressionStatus = ConvertExpressionItems(fields, 2, &expressions, &count);
        hostmemory::test::allowAllAllocations();
        EXPECT_TRUE(summaryStatus == 0 || summaryStatus == 10) << summaryStatus;
        // The status and the pointer must agree in every round: a list on 0, null on 10. A partly
        // built list must not reach the caller.
        EXPECT_EQ(summaryStatus == 0, summaries != nullptr);
        EXPECT_TRUE(expressionStatus == 0 || expressionStatus == 10) << expressionStatus;
        EXPECT_EQ(expressionStatus == 0, count == 1);
        EXPECT_EQ(count == 1, expressions != nullptr);
        // Failed rounds come through here as well, so both releases must accept a null list, the
        // second one with a count of 0.
        FreeSummaryItems(&summaries, 2);
        const auto count32 = static_cast<int32_t>(count);
        FreeNameRecordArray(expressions, &count32);
    }
}

}  // namespace
