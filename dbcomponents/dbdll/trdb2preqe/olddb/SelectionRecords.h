// SelectionRecords.h - the record selection of a query as the SQL text builder reads it: one
// SelectionItem a field with the ranges of values that select (or exclude) rows, and an optional
// AND/OR tree over the items. Packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Markers that make a string value a pattern: the text after "TARSEL_LIKE" is a pattern with
// '*' and '?' as wildcards and '\' quoting the character after it; the text after
// "TARSEL_STARTWITH" is a prefix. The driver interface puts them in, the SQL builder reads them.
inline constexpr std::string_view kLikeMarker = "TARSEL_LIKE";
inline constexpr std::string_view kStartsWithMarker = "TARSEL_STARTWITH";

#pragma pack(push, 1)

// Bounds point at values in the legacy form of the item's value type. A range without either
// bound is the null range: the field is null.
struct SelectionRange {
    void* lower = nullptr;  // null: no lower bound
    int16_t lowerInclusive = 0;
    void* upper = nullptr;  // null: no upper bound
    int16_t upperInclusive = 0;
};

struct SelectionItem {
    char* tableAlias = nullptr;  // the FieldList table name; null for an ExpressionItem's name
    char* fieldName = nullptr;
    uint16_t valueType = 0;  // of the bound values
    uint16_t length = 0;     // of the field in characters; not read by the builder
    int16_t include = 0;     // non-zero selects the rows in a range; 0 excludes them
    uint16_t rangeCount = 0;
    SelectionRange* ranges = nullptr;
};

// Kinds of a tree node.
inline constexpr uint16_t kSelectionAnd = 1;
inline constexpr uint16_t kSelectionOr = 2;
inline constexpr uint16_t kSelectionLeaf = 4;

struct SelectionTreeNode {
    uint16_t kind = 0;
    uint16_t countOrItem = 0;  // the child count, or a leaf's position in the item array
    SelectionTreeNode** children = nullptr;
};

#pragma pack(pop)

static_assert(sizeof(SelectionRange) == 12);
static_assert(offsetof(SelectionRange, lowerInclusive) == 4);
static_assert(offsetof(SelectionRange, upper) == 6);
static_assert(offsetof(SelectionRange, upperInclusive) == 10);

static_assert(sizeof(SelectionItem) == 20);
static_assert(offsetof(SelectionItem, fieldName) == 4);
static_assert(offsetof(SelectionItem, valueType) == 8);
static_assert(offsetof(SelectionItem, length) == 10);
static_assert(offsetof(SelectionItem, include) == 12);
static_assert(offsetof(SelectionItem, rangeCount) == 14);
static_assert(offsetof(SelectionItem, ranges) == 16);

static_assert(sizeof(SelectionTreeNode) == 8);
static_assert(offsetof(SelectionTreeNode, countOrItem) == 2);
static_assert(offsetof(SelectionTreeNode, children) == 4);
