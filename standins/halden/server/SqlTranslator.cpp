// SqlTranslator.cpp - runs the rules in order over a statement's significant tokens: first the
// literals and names of values become bound parameters, then the queries' structure (object
// names, outer joins, subqueries, result column types) is rewritten for SQLite.
#include "SqlTranslator.h"

#include "LiteralRule.h"
#include "QueryRule.h"
#include "Session.h"

namespace halden {

std::string TranslationContext::defaultDatabase() const {
    return options.frame != nullptr ? options.frame->database : session.currentDatabase();
}

ServerMessage translationError(const std::string& text, int32_t number) {
    return statementError(number, text);
}

SqlTranslator::SqlTranslator() {
    rules_.push_back(std::make_unique<LiteralRule>());
    rules_.push_back(std::make_unique<QueryRule>());
}

SqlTranslator::~SqlTranslator() = default;

const SqlTranslator& sqlTranslator() {
    static const SqlTranslator instance;
    return instance;
}

namespace {

// Every placeholder must be one a rule made ("?N" for a bound value): a '?' the client wrote
// would take a value from nowhere, since values reach the server inside the statement.
bool placeholdersAreBound(const TokenList& tokens, size_t parameters) {
    for (const Token& token : tokens) {
        if (token.kind != TokenKind::Parameter) continue;
        if (token.text.size() < 2 ||
            token.text.find_first_not_of("0123456789", 1) != std::string::npos)
            return false;
        unsigned long number = std::stoul(token.text.substr(1));
        if (number < 1 || number > parameters) return false;
    }
    return true;
}

}  // namespace

bool SqlTranslator::translate(const TokenList& statement, Session& session, MessageSink& messages,
                              TranslatedStatement& out, ServerMessage& error,
                              const TranslationOptions& options) const {
    TranslationContext context{session, messages, significantTokens(statement), {}, {}, {},
                               {},      options};
    // A '?' of the client's is refused before any rule numbers its own.
    if (!placeholdersAreBound(context.tokens, 0)) {
        error = translationError("Incorrect syntax near '?'.");
        return false;
    }
    for (const auto& rule : rules_) {
        if (!rule->apply(context, error)) return false;
    }
    if (!placeholdersAreBound(context.tokens, context.parameters.size())) {
        error = translationError("Incorrect syntax near '?'.");
        return false;
    }
    out.sql = joinSignificant(context.tokens);
    out.parameters = std::move(context.parameters);
    out.columns = std::move(context.columns);
    out.nullableTables = std::move(context.nullableTables);
    return true;
}

}  // namespace halden
