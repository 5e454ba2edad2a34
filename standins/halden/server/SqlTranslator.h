// SqlTranslator.h - the one step every statement passes through between the client and SQLite:
// rules rewrite the statement's tokens, values leave the text as bound parameters, and the SQL
// text is the joined tokens. The dialect's rules are added to this list, each on its own.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ColumnType.h"
#include "ServerMessage.h"
#include "SqlTokenizer.h"
#include "values/Value.h"

namespace halden {

class Session;

// What the translator knows of a result column before the statement runs: an expression's name
// ("" when it has none) and its type. Unset parts are taken from the engine.
struct ResultColumnHint {
    std::optional<std::string> name;
    std::optional<ColumnType> type;
};

// A running stored procedure: its parameters' values and types, and its database, where names
// without a database resolve.
struct ProcedureFrame {
    struct Variable {
        std::string name;  // with its '@'
        Value value;
        ColumnType type;
    };
    std::vector<Variable> variables;
    std::string database;
    int32_t depth = 1;     // procedures running, this one included
    int32_t ownerUid = 0;  // its owner's user in its database: the objects it uses freely
};

inline constexpr const char* kEveryTable = "*";

struct TranslatedStatement {
    std::string sql;
    std::vector<Value> parameters;          // for the Parameter tokens ?1, ?2 and so on
    std::vector<ResultColumnHint> columns;  // one per result column, or empty when unknown
    // The tables ("schema.table") whose columns may be null in the result whatever their
    // declarations say: an outer join may give no row of them. kEveryTable when a view is read,
    // whose columns the catalog keeps as nullable.
    std::set<std::string> nullableTables;
};

struct TranslationOptions {
    const ProcedureFrame* frame = nullptr;
    // Definitions the engine keeps (views, defaults) can bind no values: their literals stay in
    // the text as SQL literals.
    bool literalsInText = false;
};

// What a rule may ask and change while it works on one statement.
struct TranslationContext {
    Session& session;
    MessageSink& messages;
    TokenList tokens;               // the statement's significant tokens, rewritten in place
    std::vector<Value> parameters;  // parameter N is parameters[N - 1]
    std::vector<std::optional<ColumnType>> parameterTypes;  // declared types, when known
    std::vector<ResultColumnHint> columns;
    std::set<std::string> nullableTables;
    TranslationOptions options;

    // A new bound value; its token is parameterToken(number).
    size_t addParameter(Value value, std::optional<ColumnType> type = std::nullopt) {
        parameters.push_back(std::move(value));
        parameterTypes.push_back(type);
        return parameters.size();
    }
    // The database names without one resolve in.
    std::string defaultDatabase() const;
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
                   TranslatedStatement& out, ServerMessage& error,
                   const TranslationOptions& options = {}) const;

  private:
    std::vector<std::unique_ptr<TranslationRule>> rules_;
};

// The one translator of the process.
const SqlTranslator& sqlTranslator();

// A statement the server refuses: its message with the translation-failure number.
ServerMessage translationError(const std::string& text,
                               int32_t number = message::kTranslationFailed);

}  // namespace halden
