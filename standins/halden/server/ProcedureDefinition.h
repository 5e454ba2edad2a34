// ProcedureDefinition.h - a stored procedure as CREATE PROCEDURE states it and syscomments keeps
// it: its name, its @parameters with their types and defaults, and its body.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ColumnType.h"
#include "DialectTokens.h"
#include "ServerMessage.h"
#include "values/Value.h"
#include "values/ValueCodec.h"

namespace halden {

struct ProcedureParameter {
    std::string name;  // with its '@'
    ColumnType type;
    size_t typeToken = 0;
    std::optional<Value> defaultValue;  // a null default is a Null value
};

struct ProcedureDefinition {
    ObjectName name;
    std::vector<ProcedureParameter> parameters;
    TokenList body;  // the significant tokens after AS
};

// Reads "CREATE PROC[EDURE] name [(] @p type [= default] [OUTPUT], ... [)] [WITH RECOMPILE] AS
// body" from significant tokens; false with a server message naming what it cannot take.
bool parseProcedureDefinition(const TokenList& tokens, ProcedureDefinition& definition,
                              ServerMessage& error);

// A literal of a call or a default as a value: numbers, strings, double-quoted texts, binary
// literals, NULL, and plain words (the dialect takes them as texts). `at` moves past it.
bool readLiteralValue(const TokenList& tokens, size_t& at, size_t end, Value& value);

// The value in the parameter's type, as the server converts an argument: Written, Failed when
// it has no form there, Cut when it is longer than the type's declared length (and refused).
EncodeOutcome convertToParameterType(const Value& value, const ColumnType& type, Value& converted);

// The declared type at `at` ("varchar(30)", "unsigned bigint"), ending before `end`; false for
// a type the server does not know, with `written` holding the text read.
bool readDeclaredType(const TokenList& tokens, size_t& at, size_t end, ColumnType& type,
                      std::string& written);

}  // namespace halden
