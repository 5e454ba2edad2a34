// SessionStatements.h - the statements the server answers itself instead of SQLite: "use" a
// database and "set textsize".
#pragma once

#include "ServerMessage.h"
#include "SqlTokenizer.h"

namespace halden {

class Session;

enum class SessionOutcome { NotSessionStatement, Succeeded, Failed };

SessionOutcome runSessionStatement(const TokenList& statement, Session& session,
                                   MessageSink& messages);

}  // namespace halden
