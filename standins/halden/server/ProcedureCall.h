// ProcedureCall.h - running a stored procedure: "EXEC name arguments", or the name and its
// arguments alone as a batch's first statement. The arguments are bound to the procedure's
// @parameters as values, its body runs, and its results come as one stream: its row results,
// the status result with the return status, and done.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DialectTokens.h"
#include "ResultStream.h"
#include "ServerMessage.h"
#include "SqlTranslator.h"
#include "values/Value.h"

namespace halden {

class Session;

struct ProcedureArgument {
    std::string name;  // "@p" for "@p = value"; empty for a positional one
    Value value;
};

struct ProcedureCall {
    ObjectName name;
    std::vector<ProcedureArgument> arguments;
};

enum class CallForm { NotCall, Call, Malformed };

// Reads a call from significant tokens; a bare name counts only when `bareAllowed`. Inside a
// procedure (`frame` set) its parameters may be arguments.
CallForm parseProcedureCall(const TokenList& tokens, bool bareAllowed, ProcedureCall& call,
                            ServerMessage& error, const ProcedureFrame* frame = nullptr);

inline constexpr int32_t kMaxProcedureDepth = 16;

// The procedure's results; null with its server message posted when it cannot run (unknown,
// not the user's to execute, arguments that do not fit, a system procedure that refused).
// `caller` is the procedure that calls it, when one does.
std::unique_ptr<ResultStream> startProcedure(const ProcedureCall& call, Session& session,
                                             MessageSink& messages, const ProcedureFrame* caller);

}  // namespace halden
