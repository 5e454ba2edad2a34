// SqlTranslator.cpp - runs the rules in order over a statement's tokens. With no rule a
// statement reaches SQLite as it was sent.
#include "SqlTranslator.h"

namespace halden {

SqlTranslator::SqlTranslator() {
    // The dialect's rules are registered here, in the order they apply.
}

SqlTranslator::~SqlTranslator() = default;

bool SqlTranslator::translate(const TokenList& statement, Session& session, MessageSink& messages,
                              TranslatedStatement& out, ServerMessage& error) const {
    TranslationContext context{session, messages, statement, {}, {}};
    for (const auto& rule : rules_) {
        if (!rule->apply(context, error)) return false;
    }
    size_t placeholders = 0;
    for (const Token& token : context.tokens) {
        if (token.kind == TokenKind::Parameter) ++placeholders;
    }
    if (placeholders != context.parameters.size()) {
        // A '?' the client wrote: values reach the server inside the statement, never apart.
        error = {message::kTranslationFailed, message::kSeverityStatement, 1,
                 "Incorrect syntax near '?'.", 1};
        return false;
    }
    out.sql = joinTokens(context.tokens);
    out.parameters = std::move(context.parameters);
    out.columnTypes = std::move(context.columnTypes);
    return true;
}

}  // namespace halden
