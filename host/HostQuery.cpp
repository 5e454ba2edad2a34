// HostQuery.cpp - the records of a query description made from the query options: a table per
// --table, a field per --field and --expr in their order, a link tree that joins the tables left
// to right, one condition a --where under an AND, and the sort items.
#include "host/HostQuery.h"

#include "host/HostText.h"

namespace host {

namespace {

// Condition trees: a field comparison, and the combination of two.
constexpr uint32_t kCompareEqual = 4;
// Shares codeWord with kCompareEqual. In the trees built here a comparison has two leaves below
// it, while an AND has two inner nodes.
constexpr uint32_t kCombineAnd = 1;

}  // namespace

// The order of the steps matters. Tables come first because columnField looks aliases up in
// tables_, and expressions come before buildSort, which finds them by name in expressions_. Links,
// conditions and sort items make further records in fields_, but only the fields of this loop
// enter fieldPointers_ and so count as query fields.
HostQuery::HostQuery(const QueryArguments& arguments) {
    for (const TableArgument& argument : arguments.tables) {
        TableInfo& table = tables_.emplace_back();
        // The records hold non-const pointers, hence the casts; the text stays owned by texts_.
        // displayName and serverName share one buffer.
        table.displayName = const_cast<char16_t*>(keep(argument.name));
        table.serverName = table.displayName;
        table.alias = const_cast<char16_t*>(keep(argument.alias));
        table.tableType = kTableTypeTable;
        table.linkable = 1;
        tablePointers_.push_back(&table);
    }
    for (const FieldArgument& argument : arguments.fields) {
        FieldInfo* field = argument.expression ? expressionField(argument)
                                               : columnField(argument.column);
        fieldPointers_.push_back(field);
    }
    // The array addresses are taken only once both vectors are full, since a later push_back could
    // move their storage.
    query_.tableCount = static_cast<uint32_t>(tablePointers_.size());
    query_.tables = tablePointers_.data();
    query_.fieldCount = static_cast<uint32_t>(fieldPointers_.size());
    query_.fields = fieldPointers_.data();
    buildLinks(arguments.links);
    buildSelection(arguments.conditions);
    buildSort(arguments.sorts);
}

// The returned pointer lasts as long as the HostQuery: emplace_back on a deque leaves existing
// elements in place, so even a short string stored inside its own object keeps its address.
const char16_t* HostQuery::keep(const std::string& text) {
    return texts_.emplace_back(utf16(text)).c_str();
}

// Compares exactly, case included. The first table with the alias wins, and an unknown alias gives
// null, which checkQueryArguments rules out beforehand.
TableInfo* HostQuery::tableOf(const std::string& alias) {
    const std::u16string wanted = utf16(alias);
    for (TableInfo& table : tables_)
        if (wanted == table.alias) return &table;
    return nullptr;
}

// Makes a new record on every call, even for a column already used. A column in both --field and
// --where thus has two records, so buildSelection can set type and size on its own without
// altering the selected field.
FieldInfo* HostQuery::columnField(const ColumnName& column) {
    FieldInfo& field = fields_.emplace_back();
    field.table = tableOf(column.alias);
    field.fieldKind = kFieldKindDatabase;
    field.name = const_cast<char16_t*>(keep(column.column));
    return &field;
}

FieldInfo* HostQuery::expressionField(const FieldArgument& argument) {
    FieldInfo& field = fields_.emplace_back();
    field.fieldKind = kFieldKindExpression;
    field.name = const_cast<char16_t*>(keep(argument.name));
    field.secondName = const_cast<char16_t*>(keep(argument.sql));
    field.valueType = argument.valueType;
    field.byteSize = argument.byteSize;
    // Registered under the UTF-8 name as given, so that buildSort can point a sort item at this
    // same record.
    expressions_.emplace_back(argument.name, &field);
    return &field;
}

PropertyValue* HostQuery::fieldValue(FieldInfo* field) {
    PropertyValue& value = values_.emplace_back();
    value.kind = kValueField;
    value.data = field;
    return &value;
}

// The value only points at its data, so the literal is first copied into the deque of its type.
// The last branch takes whatever is neither string nor 32-bit integer, which for literals read by
// QueryArguments.cpp means currency.
PropertyValue* HostQuery::literalValue(const Literal& literal) {
    PropertyValue& value = values_.emplace_back();
    value.kind = kValueScalar;
    value.valueType = literal.type;
    if (literal.type == kDbTypeString)
        value.data = texts_.emplace_back(literal.text).data();
    else if (literal.type == kDbTypeInt32)
        value.data = &integers_.emplace_back(literal.integer);
    else
        value.data = &currencies_.emplace_back(literal.currency);
    return &value;
}

ExprTreeNode* HostQuery::fieldLeaf(FieldInfo* field, ExprTreeNode* parent) {
    ExprTreeNode& leaf = conditionNodes_.emplace_back();
    leaf.kind = kTreeNodeLeaf;
    leaf.leafValue = fieldValue(field);
    leaf.parent = parent;
    return &leaf;
}

// Each pair an equality; two or more combined left to right.
ExprTreeNode* HostQuery::linkCondition(const LinkArgument& link) {
    // Three pairs p1, p2, p3 become AND(AND(p1, p2), p3). A single pair stays a bare comparison,
    // and no pairs would give null.
    ExprTreeNode* condition = nullptr;
    for (const auto& [from, to] : link.pairs) {
        ExprTreeNode& comparison = conditionNodes_.emplace_back();
        comparison.kind = kTreeNodeInner;
        comparison.codeWord = kCompareEqual;
        comparison.left = fieldLeaf(columnField(from), &comparison);
        comparison.right = fieldLeaf(columnField(to), &comparison);
        if (condition == nullptr) {
            condition = &comparison;
            continue;
        }
        ExprTreeNode& both = conditionNodes_.emplace_back();
        both.kind = kTreeNodeInner;
        both.codeWord = kCombineAnd;
        both.left = condition;
        both.right = &comparison;
        // The old root gets its parent only now, when the node above it exists; the newest root
        // keeps the default parent.
        condition->parent = &both;
        comparison.parent = &both;
        condition = &both;
    }
    return condition;
}

QueryTreeNode* HostQuery::tableLeaf(const std::string& alias, QueryTreeNode* parent) {
    QueryTreeNode& leaf = linkNodes_.emplace_back();
    leaf.kind = kTreeNodeLeaf;
    leaf.leafValue = tableOf(alias);
    leaf.parent = parent;
    return &leaf;
}

// The first link joins its two tables; each later one joins the tree so far to its to-table.
void HostQuery::buildLinks(const std::vector<LinkArgument>& links) {
    // Links A-B and then B-C give node1(A, B) and node2(node1, C). The from-table of a later link
    // appears only in that link's condition, not as a leaf of its own.
    QueryTreeNode* root = nullptr;
    for (const LinkArgument& link : links) {
        QueryTreeNode& node = linkNodes_.emplace_back();
        node.kind = kTreeNodeInner;
        node.codeWord = link.joinKind;
        node.condition = linkCondition(link);
        // front() needs at least one pair; parseLink stores no link without one.
        const std::string& toAlias = link.pairs.front().second.alias;
        if (root == nullptr) {
            node.left = tableLeaf(link.pairs.front().first.alias, &node);
        } else {
            node.left = root;
            root->parent = &node;
        }
        node.right = tableLeaf(toAlias, &node);
        root = &node;
    }
    query_.linkTree = root;
}

void HostQuery::buildSelection(const std::vector<ConditionArgument>& conditions) {
    for (const ConditionArgument& argument : conditions) {
        FieldInfo* field = columnField(argument.column);
        SelectionCondition& condition = conditions_.emplace_back();
        condition.field = field;
        condition.op = argument.op;
        if (argument.operand) {
            // The field is compared as a value of the operand's type.
            field->valueType = argument.operand->type;
            // Two bytes per UTF-16 unit without a terminator, so 'abc' gives 6. Integer and
            // currency operands both get 8.
            field->byteSize = argument.operand->type == kDbTypeString
                                  ? static_cast<uint32_t>(argument.operand->text.size() * 2)
                                  : 8;
            condition.operand = literalValue(*argument.operand);
        }
        SelectionNode& node = selectionNodes_.emplace_back();
        node.kind = kSelectionCondition;
        node.condition = &condition;
        selectionChildren_.push_back(&node);
    }
    // Without conditions recordSelection keeps its initial value, and a single condition becomes
    // the root itself, so an AND node has at least two children.
    if (selectionChildren_.empty()) return;
    if (selectionChildren_.size() == 1) {
        query_.recordSelection = selectionChildren_.front();
        return;
    }
    SelectionNode& all = selectionNodes_.emplace_back();
    all.kind = kSelectionAll;
    all.childCount = static_cast<uint32_t>(selectionChildren_.size());
    // Safe to take here because no child is added after this point.
    all.children = selectionChildren_.data();
    query_.recordSelection = &all;
}

void HostQuery::buildSort(const std::vector<SortArgument>& sorts) {
    for (const SortArgument& argument : sorts) {
        SortItem& item = sortItems_.emplace_back();
        if (argument.column.alias.empty()) {
            // The loop runs to the end, so of several expressions with the same name the last one
            // is used.
            for (const auto& [name, field] : expressions_)
                if (name == argument.column.column) item.field = field;
        } else {
            item.field = columnField(argument.column);
        }
        item.ascending = argument.ascending ? 1 : 0;
        sortPointers_.push_back(&item);
    }
    query_.sortCount = static_cast<uint32_t>(sortPointers_.size());
    query_.sortItems = sortPointers_.empty() ? nullptr : sortPointers_.data();
}

}  // namespace host
