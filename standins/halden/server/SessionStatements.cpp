// SessionStatements.cpp - recognises "use <database>" and "set textsize <bytes>" by their tokens
// and applies them to the session.
#include "SessionStatements.h"

#include <cstdint>
#include <limits>

#include "DialectTokens.h"
#include "Session.h"

namespace halden {
namespace {

// Answers the two statements that change the session itself. runSessionStatement drops the
// insignificant tokens, looks at the leading words, and hands a database name to
// Session::useDatabase or the words of "set textsize" to setTextSize. Any other statement comes
// back as NotSessionStatement with no message sent, so the caller can try it elsewhere.
SessionOutcome setTextSize(const TokenList& words, Session& session, MessageSink& messages) {
    int64_t bytes = -1;
    // Ten digits at most keep std::stoll from overflowing: 9999999999 still fits 64 bits and is
    // then refused by the range check, as is the -1 left by a malformed number.
    if (words.size() == 3 && words[2].kind == TokenKind::Number &&
        words[2].text.find_first_not_of("0123456789") == std::string::npos &&
        words[2].text.size() <= 10) {
        bytes = std::stoll(words[2].text);
    }
    if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max()) {
        messages.serverMessage(statementError(
            message::kBadSetting, "set textsize needs a number of bytes from 0 to 2147483647."));
        return SessionOutcome::Failed;
    }
    // Zero passes the check, and the session turns it into its default of 32768 bytes.
    session.setTextSize(static_cast<int32_t>(bytes));
    return SessionOutcome::Succeeded;
}

}  // namespace

SessionOutcome runSessionStatement(const TokenList& statement, Session& session,
                                   MessageSink& messages) {
    TokenList words = significantTokens(statement);
    if (words.empty()) return SessionOutcome::NotSessionStatement;
    if (words[0].isWord("use")) {
        if (words.size() != 2 || !isNameToken(words[1])) {
            messages.serverMessage(statementError(message::kTranslationFailed,
                                                  "use needs the name of one database."));
            return SessionOutcome::Failed;
        }
        return session.useDatabase(nameOf(words[1]), messages) ? SessionOutcome::Succeeded
                                                                 : SessionOutcome::Failed;
    }
    if (words.size() >= 2 && words[0].isWord("set") && words[1].isWord("textsize"))
        return setTextSize(words, session, messages);
    return SessionOutcome::NotSessionStatement;
}

}  // namespace halden
