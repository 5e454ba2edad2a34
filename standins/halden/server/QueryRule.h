// QueryRule.h - the structure of the dialect's statements rewritten for SQLite: object names of
// one, two or three parts checked against the catalog and mapped to the session's schemas,
// outer joins of the WHERE made joins of the FROM, subqueries at their own level, the T-SQL
// "name = expression" select item, and what is known of the result columns before the statement
// runs (an expression's empty name and its type).
#pragma once

#include "SqlTranslator.h"

namespace halden {

class QueryRule final : public TranslationRule {
  public:
    bool apply(TranslationContext& context, ServerMessage& error) const override;
};

}  // namespace halden
