// SelectionConversionTest.cpp - the record selection as legacy items and tree: every operator's
// ranges with their values in the field's legacy form, what the server is not given, the tree
// shapes of AND and OR, texts in the code page of the stored locale code, time operands, and
// outputs that are whole or absent when memory runs out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ConvertTesting.h"
#include "CurrentCodePage.h"
#include "HostRecordTesting.h"
#include "LegacyQueryRecords.h"
#include "LocaleStateScope.h"
#include "RangeCondition.h"
#include "SelectionConversion.h"

namespace {

using converttesting::copyOf;
using converttesting::HostQuery;
using converttesting::narrow;

// The default for convert(). The cases that pass 0 instead show that the pattern operators then
// give the server nothing, while "is null" still gives its range.
constexpr uint16_t kIndexSupport = 1;

// The selection the conversion made, released with the test.
struct Converted {
    LegacyStatus status = 0;
    SelectionItem** items = nullptr;
    uint32_t count = 0;
    SelectionTreeNode* tree = nullptr;

    Converted() = default;
    // The destructor releases the items and the tree, so a copy would release the same blocks a
    // second time.
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    ~Converted() {
        // The release call takes the address of a signed count while the conversion reports an
        // unsigned one, so the value goes through a local of the right type.
        const auto items32 = static_cast<int32_t>(count);
        // This also runs after conversions that handed out nothing, with items still null and a
        // count of 0. The tree is released by its own call, since its leaves refer to items by
        // position and not by pointer.
        FreePointerArray(items, &items32);
        FreeLegacyNodeTree(&tree);
    }
};

void convert(const SelectionNode* selection, Converted& out, bool withTree,
             uint16_t indexSupport = kIndexSupport) {
    // Passing null for the tree place is more than leaving out an output: it changes which items
    // come back. An OR of a and x gives no items when a tree is asked for, but gives the item a
    // when none is.
    out.status = ConvertRecordSelection(selection, &out.items, &out.count, indexSupport,
                                        withTree ? &out.tree : nullptr);
}

// A bound as the SQL builder reads it for the item's value type.
std::string valueText(const void* value, uint16_t type) {
    // A missing bound prints as "-", so "less than 5" reads "(-,5)" and "greater than 5" reads
    // "(5,-)".
    if (value == nullptr) return "-";
    char text[64] = {};
    switch (type) {
        case kDbTypeString:
        case kDbTypeMemo:
            return "'" + std::string(static_cast<const char*>(value)) + "'";
        case kDbTypeNumber:
        // Number and currency items both carry a double here. The bytes are copied out, so the
        // read does not depend on how the value is aligned.
        case kDbTypeCurrency: {
            double number = 0;
            std::memcpy(&number, value, sizeof number);
            // "%g" keeps six significant digits, enough for the values used here: 10000 prints as
            // "10000", but 1000000 would print as "1e+06". Larger expected values need another
            // format.
            std::snprintf(text, sizeof text, "%g", number);
            return text;
        }
        case kDbTypeInt32: {
            int32_t integer = 0;
            std::memcpy(&integer, value, sizeof integer);
            return std::to_string(integer);
        }
        // Two 32-bit words, the day and then the seconds: the record {2451544, 3600, 0} is
        // expected back as "2451544:3600".
        case kDbTypeDateTime: {
            uint32_t words[2] = {};
            std::memcpy(words, value, sizeof words);
            return std::to_string(words[0]) + ":" + std::to_string(words[1]);
        }
        default:
            // A value of a type not handled above shows up as "?" in the text, so the comparison
            // fails visibly instead of reading the value with a wrong layout.
            return "?";
    }
}

// "+" or "-" for the include flag, then each range: "=v" for one value as both bounds, "null"
// for the null range, else the bounds with "[" or "(" for their inclusive flags.
std::string rangesOf(const SelectionItem& item) {
    // The sign is the difference between an operator and its negation: equal to 1, 2, 3 gives "+
    // =1 =2 =3" and not equal gives "- =1 =2 =3", with the same ranges.
    std::string text = item.include != 0 ? "+" : "-";
    const SelectionRange* ranges = item.ranges;
    for (uint16_t i = 0; i < item.rangeCount; ++i) {
        const SelectionRange range = ranges[i];
        const uint16_t type = item.valueType;
        // Two missing bounds must be tested first, since two null pointers are also equal and
        // would otherwise print as "=-". The next test compares pointers, not values: two separate
        // blocks that both hold 5 would print as "[5,5]" and not "=5". "null?" marks a null range
        // whose inclusive flags are not both 1.
        if (range.lower == nullptr && range.upper == nullptr)
            text += range.lowerInclusive == 1 && range.upperInclusive == 1 ? " null" : " null?";
        else if (range.lower == range.upper)
            text += " =" + valueText(range.lower, type);
        else
            text += std::string(" ") + (range.lowerInclusive ? "[" : "(") +
                    valueText(range.lower, type) + "," + valueText(range.upper, type) +
                    (range.upperInclusive ? "]" : ")");
    }
    return text;
}

// The tree written out: a leaf as its item's position, AND and OR with their children.
std::string treeOf(const SelectionTreeNode* node) {
    // A missing tree gives the empty text, which is what the cases without a tree expect.
    if (node == nullptr) return "";
    // countOrItem has two meanings: in a leaf it is the index of the item in the converted list,
    // in other nodes the number of children. The kind has to be tested before it is used.
    if (node->kind == kSelectionLeaf) return std::to_string(node->countOrItem);
    std::string text = node->kind == kSelectionAnd ? "AND(" : node->kind == kSelectionOr ? "OR(" : "?(";
    SelectionTreeNode** children = node->children;
    for (uint16_t i = 0; i < node->countOrItem; ++i) {
        if (i > 0) text += ",";
        // A hole in the child array is written as "null". Passing it to treeOf would give an empty
        // text that is easy to miss between two commas.
        text += children != nullptr && children[i] != nullptr ? treeOf(children[i]) : "null";
    }
    return text + ")";
}

// The items' field names in order.
std::string namesOf(const Converted& converted) {
    // A field used in two conditions appears twice, because the names are taken item by item: the
    // expected "a b c c" has two items for c.
    std::string names;
    for (uint32_t i = 0; i < converted.count; ++i) {
        if (i > 0) names += " ";
        names += narrow(converted.items[i]->fieldName);
    }
    return names;
}

class SelectionConversion : public hostrecords::HostRecordTest {
  protected:
    HostQuery query_;
    // Declared after query_ because its initialiser calls query_, and members are initialised in
    // the order of their declaration.
    TableInfo* table_ = query_.table(u"t");
};

// ---- One condition a case ---------------------------------------------------------------------

using MakeOperand = PropertyValue* (*)(HostQuery&);

// The operand is a function and not a value: the case table is built before a fixture exists, so
// each operand is made later, from the running test's query_.
struct OperatorCase {
    const char* name;
    uint32_t fieldType;
    uint32_t op;
    MakeOperand operand;
    uint16_t indexSupport;
    LegacyStatus status;
    // With null here, status still tells two outcomes apart: 0 means the condition is valid but is
    // not given to the server, 11 means that the conversion fails.
    const char* ranges;  // null: the server is given nothing
};

// Right for the null tests, which need no operand. With "equal" the same missing operand is an
// error, status 11.
PropertyValue* noOperand(HostQuery&) {
    return nullptr;
}
PropertyValue* int5(HostQuery& q) {
    return q.scalar(kDbTypeInt32, int32_t{5});
}
PropertyValue* ints123(HostQuery& q) {
    return q.list(kDbTypeInt32, {q.scalar(kDbTypeInt32, int32_t{1}), q.scalar(kDbTypeInt32, int32_t{2}),
                                 q.scalar(kDbTypeInt32, int32_t{3})});
}
// The flags 1 and 0 make the lower bound inclusive and the upper one exclusive, hence "[10,20)".
// Combined with "greater or equal" the same range is refused with 11, and the failing condition of
// the tree cases relies on that.
PropertyValue* from10To20(HostQuery& q) {
    return q.range(kDbTypeInt32, q.scalar(kDbTypeInt32, int32_t{10}), 1,
                   q.scalar(kDbTypeInt32, int32_t{20}), 0);
}
// A list may mix single values and ranges; each entry becomes a range of the one item, in list
// order: "=5 [1,3]".
PropertyValue* valueAndRange(HostQuery& q) {
    return q.list(kDbTypeInt32, {int5(q), q.range(kDbTypeInt32, q.scalar(kDbTypeInt32, int32_t{1}), 1,
                                                  q.scalar(kDbTypeInt32, int32_t{3}), 1)});
}
// Both bounds are missing and both flags are 1, the very shape rangesOf prints as " null". The
// conversion must not hand it on, or a range without limits would turn into a test for null.
PropertyValue* boundless(HostQuery& q) {
    return q.range(kDbTypeInt32, nullptr, 1, nullptr, 1);
}
// The wildcards are expected to pass through unchanged behind the prefix: 'TARSEL_LIKEAB*C?'.
PropertyValue* starPattern(HostQuery& q) {
    return q.textValue(u"AB*C?");
}
PropertyValue* twoTexts(HostQuery& q) {
    return q.list(kDbTypeString, {q.textValue(u"ab"), q.textValue(u"cd")});
}
// A range inside a list is accepted for "equal", as valueAndRange shows, but a pattern operator
// needs texts, so here it gives status 11.
PropertyValue* listOfRange(HostQuery& q) {
    return q.list(kDbTypeInt32, {from10To20(q)});
}
// The stored integer counts ten-thousandths, so 123400 is 12.34. The legacy item wants hundredths
// as a double: 1234.
PropertyValue* currency1234(HostQuery& q) {
    return q.scalar(kDbTypeCurrency, int64_t{123400});
}
PropertyValue* number2point5(HostQuery& q) {
    return q.scalar(kDbTypeNumber, 2.5);
}
// On a money field the plain integer 100 is a whole amount and becomes 10000 hundredths.
PropertyValue* int100(HostQuery& q) {
    return q.scalar(kDbTypeInt32, int32_t{100});
}
PropertyValue* textAbc(HostQuery& q) {
    return q.textValue(u"abc");
}
PropertyValue* text42(HostQuery& q) {
    return q.textValue(u"42");
}
// The operand is a field of another table and not a value, so there is no bound to write into a
// range. The outcome is status 0 with no items.
PropertyValue* otherField(HostQuery& q) {
    return q.fieldValue(q.field(q.table(u"u"), u"g", kDbTypeInt32));
}
PropertyValue* dateTime(HostQuery& q) {
    return q.scalar(kDbTypeDateTime, DateRecord{2451544, 3600, 0});
}

// To add a case, choose the status with care: a field type or operand that merely cannot be
// expressed expects 0 and null ranges, while a malformed condition, such as an operator past 12 or
// a missing operand, expects 11 and null ranges.
const OperatorCase kOperatorCases[] = {
    {"equal to one of three", kDbTypeInt32, kSelectEqual, ints123, 1, 0, "+ =1 =2 =3"},
    {"not equal to one of three", kDbTypeInt32, kSelectNotEqual, ints123, 1, 0, "- =1 =2 =3"},
    {"within [inclusive, exclusive)", kDbTypeInt32, kSelectEqual, from10To20, 1, 0, "+ [10,20)"},
    {"one of a value and a range", kDbTypeInt32, kSelectEqual, valueAndRange, 1, 0, "+ =5 [1,3]"},
    {"less than", kDbTypeInt32, kSelectLess, int5, 1, 0, "+ (-,5)"},
    {"greater or equal", kDbTypeInt32, kSelectGreaterOrEqual, int5, 1, 0, "+ [5,-)"},
    {"greater than", kDbTypeInt32, kSelectGreater, int5, 1, 0, "+ (5,-)"},
    {"less or equal", kDbTypeInt32, kSelectLessOrEqual, int5, 1, 0, "+ (-,5]"},
    {"greater or equal a range", kDbTypeInt32, kSelectGreaterOrEqual, from10To20, 1, 11, nullptr},
    {"like", kDbTypeString, kSelectLike, starPattern, 1, 0, "+ ='TARSEL_LIKEAB*C?'"},
    {"not starting with either", kDbTypeString, kSelectNotStartsWith, twoTexts, 1, 0,
     "- ='TARSEL_STARTWITHab' ='TARSEL_STARTWITHcd'"},
    {"like a list holding a range", kDbTypeString, kSelectLike, listOfRange, 1, 11, nullptr},
    {"is null", kDbTypeInt32, kSelectIsNull, noOperand, 1, 0, "+ null"},
    {"is not null", kDbTypeInt32, kSelectIsNotNull, noOperand, 1, 0, "- null"},
    {"is null on a time field", kDbTypeTime, kSelectIsNull, noOperand, 1, 0, "+ null"},
    {"currency in hundredths", kDbTypeCurrency, kSelectEqual, currency1234, 1, 0, "+ =1234"},
    {"number in hundredths", kDbTypeNumber, kSelectEqual, number2point5, 1, 0, "+ =250"},
    {"an int on a money field", kDbTypeCurrency, kSelectEqual, int100, 1, 0, "+ =10000"},
    {"a number text on an int field", kDbTypeInt32, kSelectEqual, text42, 1, 0, "+ =42"},
    {"date-time", kDbTypeDateTime, kSelectLess, dateTime, 1, 0, "+ (-,2451544:3600)"},
    {"a text that is no number on an int field", kDbTypeInt32, kSelectEqual, textAbc, 1, 0, nullptr},
    {"like without index support", kDbTypeString, kSelectLike, starPattern, 0, 0, nullptr},
    {"not like without index support", kDbTypeString, kSelectNotLike, starPattern, 0, 0, nullptr},
    {"starts with without index support", kDbTypeString, kSelectStartsWith, starPattern, 0, 0, nullptr},
    {"not starting with, no index support", kDbTypeString, kSelectNotStartsWith, starPattern, 0, 0, nullptr},
    {"is null without index support", kDbTypeString, kSelectIsNull, noOperand, 0, 0, "+ null"},
    {"a range without bounds", kDbTypeInt32, kSelectEqual, boundless, 1, 0, nullptr},
    {"a time field", kDbTypeTime, kSelectEqual, int5, 1, 0, nullptr},
    {"a blob field", kDbTypeBlob, kSelectEqual, int5, 1, 0, nullptr},
    {"a decimal field", kDbTypeDecimal, kSelectGreater, int5, 1, 0, nullptr},
    {"a field of no type", kDbTypeNone, kSelectEqual, int5, 1, 0, nullptr},
    {"a pattern on an int field", kDbTypeInt32, kSelectLike, int5, 1, 0, nullptr},
    {"compared with another field", kDbTypeInt32, kSelectEqual, otherField, 1, 0, nullptr},
    {"an operator past 12", kDbTypeInt32, 13, int5, 1, 11, nullptr},
    {"equal without operand", kDbTypeInt32, kSelectEqual, noOperand, 1, 11, nullptr},
};

TEST_F(SelectionConversion, EachOperatorGivesItsRangesOrNothing) {
    for (const OperatorCase& c : kOperatorCases) {
        SCOPED_TRACE(c.name);
        FieldInfo* field = query_.field(table_, u"f", c.fieldType, 40);
        Converted converted;
        convert(query_.condition(field, c.op, c.operand(query_)), converted, true, c.indexSupport);
        EXPECT_EQ(converted.status, c.status);
        // The outputs must be empty for both statuses, 0 and 11. The round ends here because the
        // checks below read the first item.
        if (c.ranges == nullptr) {
            EXPECT_EQ(converted.count, 0u);
            EXPECT_EQ(converted.items, nullptr);
            EXPECT_EQ(converted.tree, nullptr);
            continue;
        }
        ASSERT_EQ(converted.count, 1u);
        EXPECT_EQ(rangesOf(*converted.items[0]), c.ranges);
        // The item carries the type of the field, not of the operand: the text "42" compared with
        // an int field arrives as an int32 item.
        EXPECT_EQ(copyOf(converted.items[0]->valueType), c.fieldType);
        // A single condition becomes a bare leaf that points at item 0, with no AND around it.
        EXPECT_EQ(treeOf(converted.tree), "0");
    }
}

TEST_F(SelectionConversion, AnItemNamesItsFieldTableAndLength) {
    struct NameCase {
        const char* name;
        FieldInfo* field;
        const char* alias;
        uint16_t length;
    };
    // The text field's size of 40 is expected as 20 and the int's 4 stays 4. An expression and a
    // table with an empty alias both give the literal text "(null)" as alias.
    const NameCase cases[] = {
        {"a text field", query_.field(table_, u"name", kDbTypeString, 40), "t", 20},
        {"an int field", query_.field(table_, u"name", kDbTypeInt32, 4), "t", 4},
        {"an expression", query_.expression(u"name", u"a + b", kDbTypeInt32), "(null)", 4},
        {"a table without alias", query_.field(query_.table(u""), u"name", kDbTypeInt32), "(null)", 4},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Converted converted;
        // "Is null" needs no operand, so the cases differ in nothing but the field.
        convert(query_.condition(c.field, kSelectIsNull), converted, false);
        ASSERT_EQ(converted.count, 1u);
        EXPECT_EQ(narrow(converted.items[0]->fieldName), "name");
        EXPECT_EQ(narrow(converted.items[0]->tableAlias), c.alias);
        EXPECT_EQ(copyOf(converted.items[0]->length), c.length);
    }
}

// ---- Tree shapes ----------------------------------------------------------------------------

// Conditions on the fields a, b, c that the server can be given, one (x) that it cannot, and one
// whose conversion fails.
struct Conditions {
    SelectionNode* a;
    SelectionNode* b;
    SelectionNode* c;
    SelectionNode* x;
    SelectionNode* failing;
};

struct TreeCase {
    const char* name;
    // The cases use lambdas without captures, which convert to this plain function pointer. The
    // builder and the conditions therefore have to come in as parameters.
    SelectionNode* (*selection)(HostQuery&, const Conditions&);
    bool withTree;
    LegacyStatus status;
    const char* tree;
    const char* items;
};

// An AND may drop a child the server cannot take, since that only lets more records through. An OR
// may not, since records matching the dropped child alone would be lost. So AND(a, x) keeps
// "AND(0)" while OR(a, x) at the top gives nothing. An OR left out below an AND still leaves its
// usable item in the list: AND(a, OR(b, x)) gives the tree "AND(0)" with the items "a b".
const TreeCase kTreeCases[] = {
    {"AND with a field-to-field comparison",
     [](HostQuery& q, const Conditions& s) { return q.all({s.a, s.x}); }, true, 0, "AND(0)", "a"},
    {"OR at the top that the server cannot take whole",
     [](HostQuery& q, const Conditions& s) { return q.any({s.a, s.x}); }, true, 0, "", ""},
    {"the same OR without a tree",
     [](HostQuery& q, const Conditions& s) { return q.any({s.a, s.x}); }, false, 0, "", "a"},
    {"AND over an OR the server cannot take whole",
     [](HostQuery& q, const Conditions& s) { return q.all({s.a, q.any({s.b, s.x})}); }, true, 0,
     "AND(0)", "a b"},
    {"an OR the server takes whole",
     [](HostQuery& q, const Conditions& s) { return q.any({s.a, s.b}); }, true, 0, "OR(0,1)", "a b"},
    {"AND within AND",
     [](HostQuery& q, const Conditions& s) { return q.all({s.a, q.all({s.b, s.x}), s.c}); }, true,
     0, "AND(0,AND(1),2)", "a b c"},
    {"OR within AND within OR",
     [](HostQuery& q, const Conditions& s) { return q.any({q.all({s.a, q.any({s.b, s.c})}), s.c}); },
     true, 0, "OR(AND(0,OR(1,2)),3)", "a b c c"},
    {"one condition", [](HostQuery&, const Conditions& s) { return s.a; }, true, 0, "0", "a"},
    {"one condition the server cannot take", [](HostQuery&, const Conditions& s) { return s.x; },
     true, 0, "", ""},
    {"an AND of nothing the server takes",
     [](HostQuery& q, const Conditions& s) { return q.all({s.x}); }, true, 0, "", ""},
    {"a failing condition before a good one",
     [](HostQuery& q, const Conditions& s) { return q.all({s.failing, s.a}); }, true, 11, "", ""},
    {"a failing condition after good ones",
     [](HostQuery& q, const Conditions& s) { return q.all({s.a, q.any({s.b, s.failing})}); }, true,
     11, "", ""},
    {"a null child", [](HostQuery& q, const Conditions& s) { return q.all({s.a, nullptr}); }, true,
     12, "", ""},
    {"a node of kind 5", [](HostQuery& q, const Conditions& s) { return q.all({s.a, q.ofKind(5)}); },
     true, 12, "", ""},
    {"a node of kind 5 at the top", [](HostQuery& q, const Conditions&) { return q.ofKind(5); },
     true, 11, "", ""},
    {"a node of kind 4", [](HostQuery& q, const Conditions&) { return q.ofKind(4); }, true, 0, "",
     ""},
    {"no selection", [](HostQuery&, const Conditions&) -> SelectionNode* { return nullptr; }, true,
     11, "", ""},
};

TEST_F(SelectionConversion, TheTreeHoldsWhatTheServerEvaluatesAsTheHostDoes) {
    for (const TreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.name);
        // Builds a new field and condition on every call, so the conditions of one case are not
        // shared with the next.
        auto equalsOne = [&](const char16_t* name) {
            return query_.condition(query_.field(table_, name, kDbTypeInt32), kSelectEqual,
                                    query_.scalar(kDbTypeInt32, int32_t{1}));
        };
        FieldInfo* other = query_.field(table_, u"y", kDbTypeInt32);
        const Conditions conditions{
            equalsOne(u"a"), equalsOne(u"b"), equalsOne(u"c"),
            query_.condition(query_.field(table_, u"x", kDbTypeInt32), kSelectEqual,
                             query_.fieldValue(other)),
            query_.condition(query_.field(table_, u"z", kDbTypeInt32), kSelectGreaterOrEqual,
                             from10To20(query_)),
        };
        // Lives for one round, so the items and the tree are released before the next case starts.
        Converted converted;
        convert(c.selection(query_, conditions), converted, c.withTree);
        // A bad node is reported differently by place: as a child, a null or a node of kind 5
        // gives 12, while at the top both give 11.
        EXPECT_EQ(converted.status, c.status);
        EXPECT_EQ(treeOf(converted.tree), c.tree);
        EXPECT_EQ(namesOf(converted), c.items);
    }
}

// ---- Texts in the stored locale's code page ----------------------------------------------------

TEST_F(SelectionConversion, NamesAliasesAndValuesAreInTheLocalesCodePage) {
    struct LocaleCase {
        const char16_t* localeCode;
        const char16_t* alias;
        const char16_t* name;
        const char16_t* value;
        const char* narrowAlias;
        const char* narrowName;
        const char* narrowValue;
    };
    // The Vietnamese bytes are UTF-8, the Chinese ones two bytes to a character. A hex escape
    // takes in every hex digit that follows it, which works here because the next letter is "n";
    // before a letter from a to f the literal would have to be split.
    const LocaleCase cases[] = {
        {u"VI", u"bảng", u"Tên", u"Nguyễn", "b\xe1\xba\xa3ng", "T\xc3\xaan", "Nguy\xe1\xbb\x85n"},
        {u"ZH_CN", u"表", u"名字", u"张三", "\xb1\xed", "\xc3\xfb\xd7\xd6", "\xd5\xc5\xc8\xfd"},
    };
    for (const LocaleCase& c : cases) {
        LocaleStateScope locale;
        // Must come before convert(), because the expected bytes depend on the stored code. The
        // inputs themselves are UTF-16 and the same for any locale.
        StoreLocaleCode(c.localeCode);
        FieldInfo* field = query_.field(query_.table(c.alias), c.name, kDbTypeString, 40);
        Converted converted;
        // "Like" is used so that the value also gets its prefix: the ASCII marker must stand
        // unchanged in front of the converted bytes.
        convert(query_.condition(field, kSelectLike, query_.textValue(c.value)), converted, true);
        ASSERT_EQ(converted.count, 1u);
        const SelectionItem& item = *converted.items[0];
        EXPECT_EQ(narrow(item.tableAlias), c.narrowAlias);
        EXPECT_EQ(narrow(item.fieldName), c.narrowName);
        EXPECT_EQ(rangesOf(item), std::string("+ ='TARSEL_LIKE") + c.narrowValue + "'");
    }
}

// ---- Time operands, memory -------------------------------------------------------------------

TEST_F(SelectionConversion, TimeOperandsBecomeTheirSecondsOfTheDay) {
    // The records come from hostAlloc because DestroySelectionItem at the end releases them
    // together with the item.
    auto dateRecord = [](int32_t seconds) {
        auto* value = static_cast<DateRecord*>(hostAlloc(sizeof(DateRecord)));
        *value = DateRecord{kNoDay, seconds, 0};
        return value;
    };
    auto* ranges = static_cast<SelectionRange*>(hostAlloc(2 * sizeof(SelectionRange)));
    DateRecord* both = dateRecord(3600);
    // Both bounds share one block, the form in which a single value is held. Narrowing has to keep
    // them shared, or the release would no longer match the blocks.
    ranges[0] = SelectionRange{both, 1, both, 1};
    DateRecord* second = dateRecord(60);
    ranges[1] = SelectionRange{second, 1, second, 1};
    auto* item = static_cast<SelectionItem*>(hostAlloc(sizeof(SelectionItem)));
    *item = SelectionItem{nullptr, nullptr, kDbTypeTime, 0, 1, 2, ranges};

    EXPECT_EQ(NarrowTimeOperands(item), 0u);
    // Read again after the call, because narrowing replaces the bounds in the range array itself.
    const SelectionRange first = ranges[0];
    const void* lower = first.lower;
    const void* upper = first.upper;
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower, upper) << "one value for both bounds, as before";
    // The bound is now a plain 32-bit count of seconds, 3600, where a whole DateRecord stood
    // before.
    EXPECT_EQ(*static_cast<const int32_t*>(lower), 3600);
    EXPECT_EQ(copyOf(ranges[1].lower), second) << "only the first range is narrowed";
    // Comes after the last read of the bounds, since it releases the ranges and the values they
    // point to.
    DestroySelectionItem(item);

    // This item is a local with no blocks of its own, so it is not passed to DestroySelectionItem.
    SelectionItem noRanges{nullptr, nullptr, kDbTypeTime, 0, 1, 0, nullptr};
    EXPECT_EQ(NarrowTimeOperands(&noRanges), 12u);
    // The item still has no ranges, yet the answer changes from 12 to 0: the missing ranges count
    // as an error for the time type and not for this one.
    noRanges.valueType = kDbTypeInt32;
    EXPECT_EQ(NarrowTimeOperands(&noRanges), 0u) << "other types are left as they are";
}

// Every allocation of the conversion fails in turn: the answer is 10 with nothing handed out,
// or the whole selection; no block is left behind either way (the fixture counts them).
TEST_F(SelectionConversion, RunningOutOfMemoryHandsOutNothing) {
    FieldInfo* money = query_.field(table_, u"amount", kDbTypeCurrency, 8);
    FieldInfo* name = query_.field(table_, u"name", kDbTypeString, 40);
    // Chosen to pass through many kinds of allocation: a range, a list of patterns, a list of ints
    // turned into texts for a string field, a nested OR and a single bound. It makes four items,
    // and the same selection serves every round.
    SelectionNode* selection = query_.all({
        query_.condition(money, kSelectEqual, from10To20(query_)),
        query_.any({query_.condition(name, kSelectLike, twoTexts(query_)),
                    query_.condition(name, kSelectEqual, ints123(query_))}),
        query_.condition(money, kSelectLess, int100(query_)),
    });
    bool completed = false;
    // Each round lets one more allocation succeed than the round before, so the failure moves
    // through the conversion step by step until a round completes. The limit of 200 ends the loop
    // if none does.
    for (uint32_t successes = 0; successes < 200 && !completed; ++successes) {
        SCOPED_TRACE(successes);
        Converted converted;
        hostmemory::test::failAllocationsAfter(successes);
        convert(selection, converted, true);
        // Lifted straight after the call, so that the checks and the release of the result do not
        // run with failing allocations.
        hostmemory::test::allowAllAllocations();
        if (converted.status == 0) {
            completed = true;
            EXPECT_EQ(treeOf(converted.tree), "AND(0,OR(1,2),3)");
            // Item 3 is the last condition, amount less than 100, with its bound in hundredths.
            EXPECT_EQ(rangesOf(*converted.items[3]), "+ (-,10000)");
            continue;
        }
        EXPECT_EQ(converted.status, 10u);
        EXPECT_EQ(converted.items, nullptr);
        EXPECT_EQ(converted.count, 0u);
        EXPECT_EQ(converted.tree, nullptr);
    }
    // Without this check the test would pass even if the conversion reported 10 in all 200 rounds.
    EXPECT_TRUE(completed);
}

}  // namespace
