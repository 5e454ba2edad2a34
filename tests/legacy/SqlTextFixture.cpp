// SqlTextFixture.cpp - the records on the legacy heap where the builder releases or replaces
// them (handles, descriptions, RowsetRecords, display texts), everything else owned by the query.
#include "SqlTextFixture.h"

#include <algorithm>

#include "n3v/LegacyHeap.h"
#include "n3v/RowsetRecords.h"
#include "n3v/TableDescription.h"
#include "n3v/TableHandles.h"
#include "olddb/LegacyEntryPoints.h"

namespace legacytest {

// Works in one pass over the description, so offsets follow field order whatever the order of the
// name vectors, and a name given twice still counts once. Selected offsets advance by
// bufferLength, key offsets by declaredLength. With A (buffer 4, declared 4) and B (buffer 11,
// declared 10) both selected and B the key, B gets selectedOffset 4 and keyOffset 0,
// selectedRowSize ends at 15 and keySize at 10.
void MarkColumns(FieldList& list, const std::vector<std::string>& selected,
                 const std::vector<std::string>& keys) {
    // Compares text through std::string, so a name must match exactly, including case; a name that
    // matches no field is ignored without a failure.
    const auto named = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // The totals double as running offsets in the loop, so they must start at zero; this also lets
    // a list be marked again with other columns.
    list.selectedRowSize = list.selectedCount = list.keySize = list.keyFieldCount = 0;
    FieldDescription* fields = list.fields;
    for (uint16_t i = 0; i < list.fieldCount; ++i) {
        FieldDescription& field = fields[i];
        field.selected = field.selectedOffset = field.keyField = field.keyOffset = 0;
        if (named(selected, field.name)) {
            field.selected = 1;
            // The offset is taken before the total grows, so the first selected field lands at 0.
            field.selectedOffset = list.selectedRowSize;
            list.selectedRowSize = static_cast<uint16_t>(list.selectedRowSize + field.bufferLength);
            ++list.selectedCount;
        }
        if (named(keys, field.name)) {
            field.keyField = 1;
            field.keyOffset = list.keySize;
            list.keySize = static_cast<uint16_t>(list.keySize + field.declaredLength);
            ++list.keyFieldCount;
        }
    }
}

// Each column's descriptionOffset is the sum of the declared lengths before it, whether or not the
// column is selected: declared lengths 4 and 10 give offsets 0 and 4 and a descriptionSize of 14.
TestTable::TestTable(const std::string& opened, const std::string& tableName,
                     const std::vector<TestColumn>& columns, uint16_t kind) {
    handle_ = CreateTableHandle(nullptr, opened.c_str(), kind, 0);
    list_ = HeapNew<FieldList>();
    list_->tableKind = kind;
    list_->tablePart = HeapCopyText(tableName.c_str());
    list_->fieldCount = static_cast<uint16_t>(columns.size());
    list_->fields = HeapNewArray<FieldDescription>(columns.size());
    std::vector<std::string> selected;
    std::vector<std::string> keys;
    uint16_t offset = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TestColumn& column = columns[i];
        FieldDescription& field = list_->fields[i];
        field.name = HeapCopyText(column.name);
        field.valueType = column.valueType;
        field.serverDatatype = column.datatype;
        field.bufferLength = column.bufferLength;
        field.declaredLength = column.declaredLength;
        field.descriptionOffset = offset;
        offset = static_cast<uint16_t>(offset + column.declaredLength);
        if (column.selected) selected.emplace_back(column.name);
        if (column.key) keys.emplace_back(column.name);
    }
    list_->descriptionSize = offset;
    // Marking has to come last because it matches on the field names and adds up the lengths
    // filled in above.
    MarkColumns(*list_, selected, keys);
}

TestTable::~TestTable() {
    // The RowsetRecord is reached through the handle, so it is released while the handle still
    // exists.
    ReleaseRowsetRecord(handle_);
    DestroyTableHandle(handle_);
    FreeFieldList(list_);
}

uint16_t TestTable::position(const std::string& column) const {
    for (uint16_t i = 0; i < list_->fieldCount; ++i)
        if (column == list_->fields[i].name) return i;
    // ADD_FAILURE marks the test as failed but does not stop it, so a value must still be
    // returned; 0 is also the position of the first column.
    ADD_FAILURE() << "no column " << column;
    return 0;
}

// Handles and lists are parallel arrays sharing one count in parts(), so both grow together. Only
// pointers are stored: the TestTable keeps ownership and must outlive the use of the query.
void TestQuery::addTable(const TestTable& table) {
    tables.push_back(table.handle());
    lists.push_back(table.list());
}

LinkRecord& TestQuery::link(const TestTable& from, const TestTable& to,
                            const std::vector<std::pair<std::string, std::string>>& pairs,
                            uint16_t lookupType) {
    // A deque does not move its elements when it grows at the end, so the returned reference stays
    // usable after further links are added.
    LinkRecord& link = linkRecords.emplace_back();
    link.fromTable = from.list();
    link.toTable = to.list();
    for (size_t i = 0; i < pairs.size() && i < kMaxLinkFieldPairs; ++i) {
        // Columns are given by name but stored as positions, each looked up in the description of
        // its own side.
        link.fromFields[i] = from.position(pairs[i].first);
        link.toFields[i] = to.position(pairs[i].second);
    }
    link.pairCount = static_cast<uint16_t>(pairs.size());
    link.lookupType = lookupType;
    return link;
}

SelectionItem& TestQuery::item(const char* alias, const char* field, uint16_t valueType,
                               bool include) {
    SelectionItem& item = items.emplace_back();
    // A null alias is kept as null, since text() builds a std::string, which cannot be made from a
    // null pointer.
    item.tableAlias = alias != nullptr ? text(alias) : nullptr;
    item.fieldName = text(field);
    item.valueType = valueType;
    item.include = include ? 1 : 0;
    return item;
}

void TestQuery::range(SelectionItem& item, void* lower, bool lowerInclusive, void* upper,
                      bool upperInclusive) {
    // Each item's ranges live in an array of their own, grown as ranges are added.
    std::vector<SelectionRange>* ranges = nullptr;
    // An item's array is recognised by its address: the item's ranges pointer equals the data
    // pointer of the vector that holds them. The first range of an item finds no match and starts
    // a new vector; the second finds it and brings rangeCount to 2.
    for (auto& existing : ranges_)
        if (item.ranges != nullptr && existing.data() == item.ranges) ranges = &existing;
    if (ranges == nullptr) ranges = &ranges_.emplace_back();
    SelectionRange range;
    range.lower = lower;
    range.lowerInclusive = lowerInclusive ? 1 : 0;
    range.upper = upper;
    range.upperInclusive = upperInclusive ? 1 : 0;
    ranges->push_back(range);
    // Appending may reallocate the vector, so the pointer is refreshed after every addition; the
    // next call also relies on it to find the array.
    item.ranges = ranges->data();
    item.rangeCount = static_cast<uint16_t>(ranges->size());
}

SummaryItem& TestQuery::summary(const char* field, const char* alias, uint16_t aggregate,
                                bool expression, uint16_t valueType) {
    SummaryItem& item = summaries.emplace_back();
    item.fieldName = text(field);
    item.tableAlias = alias != nullptr ? text(alias) : nullptr;
    item.aggregateKind = aggregate;
    item.expressionFlag = expression ? 1 : 0;
    item.valueType = valueType;
    // Read after the item was appended, so positions count from 1.
    item.position = static_cast<uint16_t>(summaries.size());
    return item;
}

void TestQuery::expression(const char* name, const char* sql) {
    ExpressionItem& item = expressions.emplace_back();
    item.name = text(name);
    item.sqlText = text(sql);
}

void TestQuery::sortBy(const char* field, const char* alias, bool ascending) {
    withSort = true;
    SortEntry entry;
    entry.fieldName = text(field);
    entry.tableAlias = alias != nullptr ? text(alias) : nullptr;
    entry.ascending = ascending ? 1 : 0;
    // The entries sit in a vector that can move as it grows, so their address is taken only in
    // parts().
    sortEntries.push_back(entry);
}

void TestQuery::groupBy(const char* field, const char* alias) {
    withGroup = true;
    GroupEntry entry;
    entry.fieldName = text(field);
    entry.tableAlias = alias != nullptr ? text(alias) : nullptr;
    groupEntries.push_back(entry);
}

SelectionTreeNode* TestQuery::node(uint16_t kind, std::vector<SelectionTreeNode*> children) {
    SelectionTreeNode& node = nodes_.emplace_back();
    node.kind = kind;
    // The count is read before the vector is moved from on the next line. For an inner node
    // countOrItem is the number of children; for a leaf it is the item number, so a node over two
    // leaves holds 2 while leaf(3) holds 3.
    node.countOrItem = static_cast<uint16_t>(children.size());
    children_.push_back(std::move(children));
    // Points into the stored vector, whose buffer stays in place as children_ grows, so a tree can
    // be built from the leaves upward.
    node.children = children_.back().empty() ? nullptr : children_.back().data();
    return &node;
}

SelectionTreeNode* TestQuery::leaf(uint16_t item) {
    SelectionTreeNode& node = nodes_.emplace_back();
    node.kind = kSelectionLeaf;
    node.countOrItem = item;
    return &node;
}

char* TestQuery::text(const std::string& text) {
    // Deque elements keep their address as more are appended, so the pointer holds even for short
    // strings kept inside the string object itself.
    return texts_.emplace_back(text).data();
}

// Rebuilds the pointer arrays from scratch on each call, so records added or changed since the
// last call are picked up and none is listed twice. The result owns nothing: it points into this
// query, its tables included.
QueryParts TestQuery::parts(uint16_t layout) {
    linkPointers_.clear();
    for (LinkRecord& link : linkRecords) linkPointers_.push_back(&link);
    itemPointers_.clear();
    for (SelectionItem& item : items) itemPointers_.push_back(&item);
    summaryPointers_.clear();
    for (SummaryItem& item : summaries) summaryPointers_.push_back(&item);
    expressionPointers_.clear();
    for (ExpressionItem& item : expressions) expressionPointers_.push_back(&item);
    sort_.entries = sortEntries.empty() ? nullptr : sortEntries.data();
    sort_.count = static_cast<uint16_t>(sortEntries.size());
    group_.entries = groupEntries.empty() ? nullptr : groupEntries.data();
    group_.count = static_cast<uint16_t>(groupEntries.size());

    QueryParts parts;
    parts.tables = tables.data();
    parts.fieldLists = lists.data();
    parts.tableCount = static_cast<uint16_t>(tables.size());
    parts.links = linkPointers_.data();
    parts.linkCount = static_cast<uint16_t>(linkPointers_.size());
    parts.items = itemPointers_.data();
    parts.itemCount = static_cast<uint16_t>(itemPointers_.size());
    // Presence depends on the flag, not on the entries: a test that sets withSort itself without
    // calling sortBy passes a list with null entries and count 0, which differs from passing no
    // list.
    parts.sort = withSort ? &sort_ : nullptr;
    parts.group = withGroup ? &group_ : nullptr;
    parts.suppressSummaries = suppressSummaries;
    parts.summaries = summaryPointers_.data();
    parts.summaryCount = static_cast<uint16_t>(summaryPointers_.size());
    parts.expressions = expressionPointers_.data();
    parts.expressionCount = static_cast<uint16_t>(expressionPointers_.size());
    // Stays null until a test first calls additions(), and likewise for options(), so merely
    // asking for either makes it part of the query.
    parts.additions = additions_ ? &*additions_ : nullptr;
    parts.options = options_ ? &*options_ : nullptr;
    parts.layout = layout;
    return parts;
}

namespace {

std::optional<std::string> textOf(const char* text) {
    // Keeps a null text apart from an empty one, so tests can tell the two cases from each other.
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

}  // namespace

BuildResult BuildQuery(TestQuery& query, uint16_t layout) {
    const QueryParts parts = query.parts(layout);
    SqlTextRecord record;
    BuildResult result;
    result.status = SetDisplayKeywords(layout, &record, parts.options);
    QueryTexts texts;
    // Runs only if the keywords were set; otherwise the first status is returned and statement,
    // measured and clauses keep their initial values.
    if (result.status == kLegacyOk) result.status = BuildQueryTexts(parts, &record, texts);
    result.statement = texts.statement;
    result.measured = texts.measured;
    result.clauses = texts.clauses;
    DisplayTexts& display = result.display;
    // The display texts are copied whatever the status, so a test can also look at what a failed
    // build left in the record.
    display.selectKeyword = textOf(record.selectKeyword);
    display.selectList = textOf(record.selectList);
    display.fromKeyword = textOf(record.fromKeyword);
    display.fromList = textOf(record.fromList);
    display.whereKeyword = textOf(record.whereKeyword);
    display.whereText = textOf(record.whereText);
    display.orderByKeyword = textOf(record.orderByKeyword);
    display.orderByList = textOf(record.orderByList);
    display.groupByKeyword = textOf(record.groupByKeyword);
    display.groupByList = textOf(record.groupByList);
    char mode[] = "GROUPBY";
    // Must follow the copies above: the record holds plain pointers to the texts released here,
    // while the result has its own strings.
    SQLFreeQueryText(&record, mode, nullptr);
    return result;
}

}  // namespace legacytest
