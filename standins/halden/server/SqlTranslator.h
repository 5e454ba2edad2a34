// SqlTranslator.h - the one step every statement passes through between the client and SQLite:
// rules rewrite the statement's tokens, values leave the text as bound parameters, and the SQL
// text is the joined tokens. The dialect's rules are added to this list, each on its own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ColumnType.h"
#include "ServerMessage.h"
#include "SqlTokenizer.h"
#include "values/Value.h"

namespace halden {

class Session;

struct TranslatedStatement {
    std::string sql;
    std::vector<Value> parameters;                       // for the Parameter tokens, in order
    std::vector<std::optional<ColumnType>> columnTypes;  // a rule's type for a result column
};

// What a rule may ask and change while it works on one statement.
struct TranslationContext {
    Session& session;
    MessageSink& messages;
    TokenList tokens;               // the statement, rewritten in place by the rules
    std::vector<Value> parameters;  // one per Parameter token, in order
    std::vector<std::optional<ColumnType>> columnTypes;
};

class TranslationRule {
  public:
    virtual ~TranslationRule() = default;
    // False with a server message in `error` when the statement cannot be taken.
    virtual bool apply(TranslationContext& context, ServerMessage& error) const = 0;
};

class SqlTranslator {
  public:
    SqlTranslator();
    ~SqlTranslator();

    // The statement as SQLite runs it; false with a server message when a rule refuses it.
    bool translate(const TokenList& statement, Session& session, MessageSink& messages,
                   TranslatedStatement& out, ServerMessage& error) const;

  private:
    std::vector<std::unique_ptr<TranslationRule>> rules_;
};

}  // namespace halden
