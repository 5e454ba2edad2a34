// HostQuery.h - a query description as a host builds it for DbExecuteQuery: the tables, fields,
// link tree, record selection and sort of the query options, in records of the host's own that
// the driver only reads.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "DbInterface.h"
#include "host/QueryArguments.h"

namespace host {

class HostQuery {
  public:
    // Builds the records of `arguments`, which checkQueryArguments accepted.
    explicit HostQuery(const QueryArguments& arguments);
    HostQuery(const HostQuery&) = delete;
    HostQuery& operator=(const HostQuery&) = delete;

    const QueryDescription* description() const { return &query_; }

  private:
    const char16_t* keep(const std::string& text);
    TableInfo* tableOf(const std::string& alias);
    // A new database field of the table `column` names, or an expression field.
    FieldInfo* columnField(const ColumnName& column);
    FieldInfo* expressionField(const FieldArgument& field);
    PropertyValue* fieldValue(FieldInfo* field);
    PropertyValue* literalValue(const Literal& literal);
    ExprTreeNode* fieldLeaf(FieldInfo* field, ExprTreeNode* parent);
    ExprTreeNode* linkCondition(const LinkArgument& link);
    QueryTreeNode* tableLeaf(const std::string& alias, QueryTreeNode* parent);
    void buildLinks(const std::vector<LinkArgument>& links);
    void buildSelection(const std::vector<ConditionArgument>& conditions);
    void buildSort(const std::vector<SortArgument>& sorts);

    // Deques keep every record where it was made: the records point at each other.
    std::deque<std::u16string> texts_;
    std::deque<TableInfo> tables_;
    std::deque<FieldInfo> fields_;
    std::deque<PropertyValue> values_;
    std::deque<int32_t> integers_;
    std::deque<int64_t> currencies_;
    std::deque<ExprTreeNode> conditionNodes_;
    std::deque<QueryTreeNode> linkNodes_;
    std::deque<SelectionNode> selectionNodes_;
    std::deque<SelectionCondition> conditions_;
    std::deque<SortItem> sortItems_;
    std::vector<TableInfo*> tablePointers_;
    std::vector<FieldInfo*> fieldPointers_;
    std::vector<SelectionNode*> selectionChildren_;
    std::vector<SortItem*> sortPointers_;
    std::vector<std::pair<std::string, FieldInfo*>> expressions_;
    QueryDescription query_;
};

}  // namespace host
