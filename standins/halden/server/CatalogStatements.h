// CatalogStatements.h - the statements that change what a database holds, which the server runs
// itself so that its catalog stays current: CREATE TABLE, VIEW, PROCEDURE and DATABASE, DROP,
// GRANT and REVOKE. ALTER TABLE and triggers are refused, since the catalog could not follow.
#pragma once

#include "ServerMessage.h"
#include "SqlTokenizer.h"

namespace halden {

class Session;

enum class CatalogOutcome { NotCatalogStatement, Succeeded, Failed };

// `statement` as the batch holds it (blanks and comments included: views and procedures keep
// their text as written).
CatalogOutcome runCatalogStatement(const TokenList& statement, Session& session,
                                   MessageSink& messages);

}  // namespace halden
