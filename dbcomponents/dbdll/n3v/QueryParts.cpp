// QueryParts.cpp - the expression lookup and the separators the clause writers share.
#include "QueryParts.h"

#include <cstring>

// The first match wins; null and unnamed entries are passed over. A matching item whose sqlText is
// null also gives null, so a caller cannot tell it from a name that is not in the list.
const char* QueryParts::expressionText(const char* name) const {
    if (name == nullptr || expressions == nullptr) return nullptr;
    for (uint16_t i = 0; i < expressionCount; ++i) {
        const ExpressionItem* expression = expressions[i];
        if (expression == nullptr || expression->name == nullptr) continue;
        if (std::strcmp(expression->name, name) == 0) return expression->sqlText;
    }
    return nullptr;
}

const char* ListSeparator(const QueryParts& query) {
    return query.display() ? ",\r\n    " : ", ";
}

const char* AndConnector(const QueryParts& query) {
    return query.display() ? " AND\r\n    " : " AND ";
}

const char* OrConnector(const QueryParts& query) {
    return query.display() ? " OR\r\n    " : " OR ";
}
