// SessionStatements.cpp - recognises "use <database>" and "set textsize <bytes>" by their tokens
// and applies them to the session.
#include "SessionStatements.h"

#include <cstdint>
#include <limits>

#include "Session.h"

namespace halden {
namespace {

bool isName(const Token& token) {
    return token.kind == TokenKind::Word || token.kind == TokenKind::BracketedName;
}

std::string nameText(const Token& token) {
    return token.kind == TokenKind::BracketedName ? unquotedText(token) : token.text;
}

SessionOutcome setTextSize(const TokenList& words, Session& session, MessageSink& messages) {
    int64_t bytes = -1;
    if (words.size() == 3 && words[2].kind == TokenKind::Number &&
        words[2].text.find_first_not_of("0123456789") == std::string::npos &&
        words[2].text.size() <= 10) {
        bytes = std::stoll(words[2].text);
    }
    if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max()) {
        messages.serverMessage({message::kBadSetting, message::kSeverityStatement, 1,
                                "set textsize needs a number of bytes from 0 to 2147483647.", 1});
        return SessionOutcome::Failed;
    }
    session.setTextSize(static_cast<int32_t>(bytes));
    return SessionOutcome::Succeeded;
}

}  // namespace

SessionOutcome runSessionStatement(const TokenList& statement, Session& session,
                                   MessageSink& messages) {
    TokenList words = significantTokens(statement);
    if (words.empty()) return SessionOutcome::NotSessionStatement;
    if (words[0].isWord("use")) {
        if (words.size() != 2 || !isName(words[1])) {
            messages.serverMessage({message::kTranslationFailed, message::kSeverityStatement, 1,
                                    "use needs the name of one database.", 1});
            return SessionOutcome::Failed;
        }
        return session.useDatabase(nameText(words[1]), messages) ? SessionOutcome::Succeeded
                                                                 : SessionOutcome::Failed;
    }
    if (words.size() >= 2 && words[0].isWord("set") && words[1].isWord("textsize"))
        return setTextSize(words, session, messages);
    return SessionOutcome::NotSessionStatement;
}

}  // namespace halden
