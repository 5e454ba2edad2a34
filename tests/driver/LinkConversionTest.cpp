// LinkConversionTest.cpp - a query's link tree as LinkRecords: lookup types by join kind and
// comparison, field pairs found by alias and column name, what is refused, the ten-pair limit,
// and the key columns laid out by what the key reader writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvertTesting.h"
#include "CurrentCodePage.h"
#include "HostRecordTesting.h"
#include "LegacyQueryRecords.h"
#include "LinkConversion.h"
#include "LocaleStateScope.h"
#include "TreeNodeTesting.h"

namespace {

using converttesting::Description;
using converttesting::copyOf;
using converttesting::HostQuery;
using MorlibKQ500::SWCharString;
using treetesting::HostTree;

// A condition node that combines comparisons.
constexpr uint32_t kCombineAll = 1;

// Takes the results of one conversion and frees the link array at the end of its scope, also after
// a refusal, when links is null and count 0. Copying is deleted because two objects would free the
// same array.
struct Converted {
    LegacyStatus status = 0;
    LinkRecord** links = nullptr;
    uint16_t count = 0;
    uint16_t tooMany = 0;
    std::vector<uint32_t> from;
    std::vector<uint32_t> to;

    Converted() = default;
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    ~Converted() { FreeLinkArray(&links, count); }
};

// The pairs of a link as "from-to" column positions.
std::string pairsOf(const LinkRecord& link) {
    std::string pairs;
    for (uint16_t i = 0; i < link.pairCount; ++i) {
        if (i > 0) pairs += " ";
        pairs += std::to_string(link.fromFields[i]) + "-" + std::to_string(link.toFields[i]);
    }
    return pairs;
}

// Builds a host query and the legacy descriptions side by side. A test combines compare, all and
// link into a tree and passes it to convert, which fills a Converted. Position i in descriptions_
// and in aliases_ means the same table, and from and to report tables by that position: orders 0,
// customers 1, items 2.
class LinkConversion : public hostrecords::HostRecordTest {
  protected:
    ExprTreeNode* compare(uint32_t code, FieldInfo* from, FieldInfo* to) {
        return conditions_.inner(code, conditions_.leaf(query_.fieldValue(from)),
                                 conditions_.leaf(query_.fieldValue(to)));
    }
    // Chains to the left, so three comparisons become ((a, b), c). The list must not be empty, as
    // its first entry is read unconditionally; a single comparison comes back without a combining
    // node.
    ExprTreeNode* all(std::vector<ExprTreeNode*> comparisons) {
        ExprTreeNode* node = comparisons[0];
        for (size_t i = 1; i < comparisons.size(); ++i)
            node = conditions_.inner(kCombineAll, node, comparisons[i]);
        return node;
    }
    // The leaves name no table, so the tables of a record can come only from the fields in its
    // condition.
    QueryTreeNode* link(uint32_t joinKind, ExprTreeNode* condition) {
        QueryTreeNode* node = links_.inner(joinKind, links_.leaf(), links_.leaf());
        node->condition = condition;
        return node;
    }
    void convert(QueryTreeNode* tree, Converted& out) {
        out.status = ConvertTablesAndLinks(tree, descriptions_, 3, aliases_, &out.links, &out.count,
                                           &out.from, &out.to, &out.tooMany);
    }

    // Declared before the tables and fields, whose initializers call it; members are initialized
    // in the order they are declared.
    HostQuery query_;
    TableInfo* orders_ = query_.table(u"orders");
    TableInfo* customers_ = query_.table(u"customers");
    TableInfo* items_ = query_.table(u"items");
    FieldInfo* ordersId_ = query_.field(orders_, u"id", kDbTypeInt32);
    FieldInfo* ordersCustomer_ = query_.field(orders_, u"custid", kDbTypeInt32);
    FieldInfo* ordersRegion_ = query_.field(orders_, u"region", kDbTypeString, 20);
    FieldInfo* customersId_ = query_.field(customers_, u"id", kDbTypeInt32);
    FieldInfo* customersRegion_ = query_.field(customers_, u"region", kDbTypeString, 20);
    FieldInfo* itemsOrder_ = query_.field(items_, u"orderid", kDbTypeInt32);

    // Each column gives its name, type, buffer length and declared length; a region of 10
    // characters has a buffer of 11 for the terminator. The order matters: a column's position
    // here is the number a link record stores for it.
    Description ordersColumns_{{{"id", 4, 4, 4}, {"custid", 4, 4, 4}, {"region", 11, 11, 10}}};
    Description customersColumns_{{{"id", 4, 4, 4}, {"region", 11, 11, 10}}};
    Description itemsColumns_{{{"orderid", 4, 4, 4}}};
    FieldList* descriptions_[3] = {ordersColumns_.list(), customersColumns_.list(),
                                   itemsColumns_.list()};
    const SWCharString aliases_[3] = {SWCharString(u"orders"), SWCharString(u"customers"),
                                      SWCharString(u"items")};
    HostTree<ExprTreeNode> conditions_;
    HostTree<QueryTreeNode> links_;
};

TEST_F(LinkConversion, ALeftOuterLinkOfTwoEqualitiesIsOneRecord) {
    Converted converted;
    convert(link(kJoinLeftOuter, all({compare(kCompareEqual, ordersCustomer_, customersId_),
                                      compare(kCompareEqual, ordersRegion_, customersRegion_)})),
            converted);
    EXPECT_EQ(converted.status, 0u);
    ASSERT_EQ(converted.count, 1u);
    const LinkRecord& record = *converted.links[0];
    EXPECT_EQ(copyOf(record.fromTable), ordersColumns_.list());
    EXPECT_EQ(copyOf(record.toTable), customersColumns_.list());
    // custid is column 1 of orders and id column 0 of customers, then region is column 2 and
    // column 1.
    EXPECT_EQ(pairsOf(record), "1-0 2-1");
    EXPECT_EQ(copyOf(record.lookupType), kLookupLeftOuter);
    EXPECT_EQ(converted.from, std::vector<uint32_t>{0});
    EXPECT_EQ(converted.to, std::vector<uint32_t>{1});
    EXPECT_EQ(converted.tooMany, 0u);
}

TEST_F(LinkConversion, EachComparisonGivesItsLookupTypeOrIsRefused) {
    // Three outcomes are possible: a record with its lookup type, a refusal with status 8, or
    // status 0 with no record because the node joins nothing. Among these cases an outer join is
    // accepted only with equality.
    struct LookupCase {
        uint32_t joinKind;
        uint32_t code;
        LegacyStatus status;
        uint16_t lookupType;  // 0: no record
    };
    const LookupCase cases[] = {
        {kJoinInner, kCompareEqual, 0, kLookupEqual},
        {kJoinLeftOuter, kCompareEqual, 0, kLookupLeftOuter},
        {kJoinRightOuter, kCompareEqual, 0, kLookupRightOuter},
        {kJoinFullOuter, kCompareEqual, 0, kLookupFullOuter},
        {kJoinInner, kCompareNotEqual, 0, kLookupNotEqual},
        {kJoinInner, kCompareLess, 0, kLookupLessThan},
        {kJoinInner, kCompareLessOrEqual, 0, kLookupLessOrEqual},
        {kJoinInner, kCompareGreater, 0, kLookupGreaterThan},
        {kJoinInner, kCompareGreaterOrEqual, 0, kLookupGreaterOrEqual},
        {kJoinLeftOuter, kCompareLess, 8, 0},
        {kJoinFullOuter, kCompareNotEqual, 8, 0},
        {kJoinInner, 256, 8, 0},
        {kJoinInner, 4096, 8, 0},
        {kJoinInner, 2, 0, 0},  // a combination between two fields joins nothing
        {3, kCompareEqual, 8, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "join " << c.joinKind << ", comparison " << c.code);
        Converted converted;
        convert(link(c.joinKind, compare(c.code, ordersCustomer_, customersId_)), converted);
        EXPECT_EQ(converted.status, c.status);
        if (c.lookupType == 0) {
            EXPECT_EQ(converted.count, 0u);
            continue;
        }
        ASSERT_EQ(converted.count, 1u);
        EXPECT_EQ(copyOf(converted.links[0]->lookupType), c.lookupType);
        EXPECT_EQ(pairsOf(*converted.links[0]), "1-0");
    }
}

TEST_F(LinkConversion, SidesThatCannotBeWrittenAreRefused) {
    // Has a host record but neither description nor alias, so the search by alias finds nothing.
    FieldInfo* stranger = query_.field(query_.table(u"elsewhere"), u"id", kDbTypeInt32);
    FieldInfo* noColumn = query_.field(customers_, u"missing", kDbTypeInt32);
    FieldInfo* expression = query_.expression(u"total", u"a + b", kDbTypeInt32);
    PropertyValue* nullField = query_.fieldValue(customersId_);
    nullField->data = nullptr;
    int32_t one = 1;
    PropertyValue* constant = query_.scalar(kDbTypeInt32, one);
    // Status 7 stands here for a side or pair that cannot be matched to the tables and columns at
    // hand, status 8 for one that is recognised but has no form in a single link record. The
    // comparison with a constant is no error and simply gives no record.
    struct RefusedCase {
        const char* name;
        ExprTreeNode* condition;
        LegacyStatus status;
    };
    const RefusedCase cases[] = {
        {"a table that is not the query's", compare(kCompareEqual, ordersCustomer_, stranger), 7},
        {"a column the table does not have", compare(kCompareEqual, ordersCustomer_, noColumn), 7},
        {"a second pair between other tables",
         all({compare(kCompareEqual, ordersCustomer_, customersId_),
              compare(kCompareEqual, ordersId_, itemsOrder_)}),
         7},
        {"an expression field", compare(kCompareEqual, ordersCustomer_, expression), 8},
        {"a field reference without field",
         conditions_.inner(kCompareEqual, conditions_.leaf(query_.fieldValue(ordersCustomer_)),
                           conditions_.leaf(nullField)),
         7},
        {"a side without leaf",
         conditions_.inner(kCompareEqual, conditions_.leaf(query_.fieldValue(ordersCustomer_)),
                           nullptr),
         7},
        {"pairs that compare differently",
         all({compare(kCompareEqual, ordersCustomer_, customersId_),
              compare(kCompareLess, ordersRegion_, customersRegion_)}),
         8},
        {"a comparison with a constant joins nothing",
         conditions_.inner(kCompareEqual, conditions_.leaf(query_.fieldValue(ordersCustomer_)),
                           conditions_.leaf(constant)),
         0},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Converted converted;
        convert(link(kJoinInner, c.condition), converted);
        EXPECT_EQ(converted.status, c.status);
        // Nothing is handed out after a refusal, even where the first pair of the condition was
        // good and the second one failed.
        EXPECT_EQ(converted.count, 0u);
        EXPECT_EQ(converted.links, nullptr);
    }
}

TEST_F(LinkConversion, TenPairsFitAndAnEleventhSetsTheTooManyFlag) {
    std::vector<Description::Column> columns;
    std::vector<std::string> names;
    for (int i = 0; i < 11; ++i) names.push_back("c" + std::to_string(i));
    // A second loop, because adding to names may move its strings and invalidate pointers taken
    // with c_str(); names must be complete before the first one is taken.
    for (const std::string& name : names) columns.push_back({name.c_str(), 4, 4, 4});
    Description wide(columns);
    Description wider(columns);
    // Replaces the fixture's descriptions for this test; wide and wider are declared outside the
    // loop so that they outlive the links made from them.
    descriptions_[0] = wide.list();
    descriptions_[1] = wider.list();
    std::vector<ExprTreeNode*> comparisons;
    for (const std::string& name : names) {
        const char16_t* column = query_.text(std::u16string(name.begin(), name.end()).c_str());
        comparisons.push_back(compare(kCompareEqual, query_.field(orders_, column, kDbTypeInt32),
                                      query_.field(customers_, column, kDbTypeInt32)));
    }
    for (size_t pairs : {size_t{10}, size_t{11}}) {
        SCOPED_TRACE(pairs);
        Converted converted;
        convert(link(kJoinInner, all(std::vector<ExprTreeNode*>(comparisons.begin(),
                                                                comparisons.begin() + pairs))),
                converted);
        EXPECT_EQ(converted.status, 0u);
        // An eleventh pair is not an error: the status stays 0 and the record keeps the first ten,
        // with c9 as the last and c10 left out. The flag alone tells the caller.
        EXPECT_EQ(converted.tooMany, pairs > 10 ? 1u : 0u);
        ASSERT_EQ(converted.count, 1u);
        EXPECT_EQ(copyOf(converted.links[0]->pairCount), 10u);
        EXPECT_EQ(copyOf(converted.links[0]->fromFields[9]), 9u);
    }
}

TEST_F(LinkConversion, OnlyLinksWithAConditionGiveRecords) {
    QueryTreeNode* inner = link(kJoinInner, compare(kCompareEqual, ordersCustomer_, customersId_));
    // The outer node has the inner link as its left child, so the walk must go on below a node
    // that gives no record itself.
    QueryTreeNode* outer = links_.inner(kJoinInner, inner, links_.leaf());
    outer->condition = nullptr;
    Converted converted;
    convert(outer, converted);
    EXPECT_EQ(converted.status, 0u);
    EXPECT_EQ(converted.count, 1u);

    Converted withoutTree;
    convert(nullptr, withoutTree);
    EXPECT_EQ(withoutTree.status, 7u);
    Converted emptyRoot;
    convert(links_.empty(), emptyRoot);
    EXPECT_EQ(emptyRoot.status, 7u) << "a walk that cannot start";
}

TEST_F(LinkConversion, ColumnNamesAreReadInTheLocalesCodePage) {
    // The bytes C3 AA are ê in UTF-8. Read as a single-byte code page they become two characters,
    // the name no longer equals Tên, and the field fails as a missing column with status 7.
    Description columns({{"T\xc3\xaan", 11, 11, 10}});
    descriptions_[1] = columns.list();
    FieldInfo* name = query_.field(customers_, u"Tên", kDbTypeString, 20);
    struct CodePageCase {
        const char* name;
        const char16_t* localeCode;
        LegacyStatus status;
    };
    const CodePageCase cases[] = {{"VI, UTF-8", u"VI", 0}, {"EN, a single-byte code page", u"EN", 7}};
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleStateScope locale;
        // Must come before the conversion, which takes its code page from the stored locale and
        // not from an argument.
        StoreLocaleCode(c.localeCode);
        Converted converted;
        convert(link(kJoinInner, compare(kCompareEqual, ordersRegion_, name)), converted);
        EXPECT_EQ(converted.status, c.status);
    }
}

// ---- Key columns ------------------------------------------------------------------------------

TEST_F(LinkConversion, KeyColumnsAreLaidOutByWhatTheKeyReaderWrites) {
    Description from({
        {"id", kLegacyInt32, 4, 4},       // 0: 4 bytes at 0
        {"code", kLegacyString, 11, 10},  // 1: char(10), 11 and its terminator at 4
        {"rate", kLegacyNumber, 8, 4},    // 2: a real, read as 8 bytes, at 16
        {"flag", kLegacyBoolean, 2, 1},   // 3: a bit, 2 bytes at 24
        {"note", kLegacyString, 0, 5},    // 4: no buffer length: declared 5 and terminator at 26
    });
    LinkRecord first;
    first.fromTable = from.list();
    first.pairCount = 2;
    first.fromFields[0] = 0;
    first.fromFields[1] = 1;
    LinkRecord second;
    second.fromTable = from.list();
    second.pairCount = 4;
    second.fromFields[0] = 1;  // already a key of the first link
    second.fromFields[1] = 2;
    second.fromFields[2] = 3;
    second.fromFields[3] = 4;
    // The null entry must be passed over without ending the walk, or the columns of the second
    // link would stay unmarked.
    LinkRecord* links[] = {&first, nullptr, &second};

    EXPECT_EQ(MarkLinkKeyFields(links, 3), 0u);
    // Offsets follow from the widths: 4 + 11 ends at 15 and rate starts at 16, one byte further;
    // 16 + 8 is 24, 24 + 2 is 26, and 26 + 6 gives the key size of 32.
    const uint16_t offsets[] = {0, 4, 16, 24, 26};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copyOf(from.column(i).keyField), 1u);
        EXPECT_EQ(copyOf(from.column(i).keyOffset), offsets[i]);
    }
    EXPECT_EQ(copyOf(from.list()->keySize), 32u);
    // Six pairs give five key fields, since code occurs in both links and is laid out once.
    EXPECT_EQ(copyOf(from.list()->keyFieldCount), 5u);
}

// Each column fits alone; together they need 70000 bytes, more than 16 bits can count.
TEST_F(LinkConversion, AKeyBufferPast65535BytesIsRefused) {
    Description from({{"a", kLegacyString, 40000, 39999}, {"b", kLegacyString, 30000, 29999}});
    LinkRecord link;
    link.fromTable = from.list();
    link.pairCount = 2;
    link.fromFields[1] = 1;
    LinkRecord* links[] = {&link};
    EXPECT_EQ(MarkLinkKeyFields(links, 1), 8u);
}

}  // namespace
