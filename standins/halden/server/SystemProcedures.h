// SystemProcedures.h - the server's own procedures for logins, users and groups: sp_addlogin
// (the system administrator's), sp_adduser and sp_addgroup (the database owner's).
#pragma once

#include <string>
#include <vector>

#include "ProcedureCall.h"

namespace halden {

enum class SystemOutcome { NotSystemProcedure, Succeeded, Failed };

SystemOutcome runSystemProcedure(const std::string& name,
                                 const std::vector<ProcedureArgument>& arguments, Session& session,
                                 MessageSink& messages);

}  // namespace halden
