// ServerMessage.h - a message of the server (number, severity, state, text) and where the
// engine sends them: the connection's diagnostics, or a collector for the fixture helpers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace halden {

struct ServerMessage {
    int32_t number = 0;
    int32_t severity = 0;
    int32_t state = 1;
    std::string text;
    int32_t line = 1;
};

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void serverMessage(const ServerMessage& message) = 0;
};

// Keeps every message, for callers that report them afterwards.
class CollectedMessages final : public MessageSink {
  public:
    void serverMessage(const ServerMessage& message) override { messages.push_back(message); }
    std::vector<ServerMessage> messages;
};

// The server's own messages. Severity 10 is information, 14 a refused login, 16 an error in the
// statement.
namespace message {
inline constexpr int32_t kSeverityInformation = 10;
inline constexpr int32_t kSeverityLogin = 14;
inline constexpr int32_t kSeverityStatement = 16;

inline constexpr int32_t kLoginFailed = 30001;          // "Login failed."
inline constexpr int32_t kUnknownDatabase = 30002;      // "Database 'x' does not exist."
inline constexpr int32_t kTranslationFailed = 30003;    // the statement cannot be taken
inline constexpr int32_t kBadSetting = 30004;           // a set statement with a bad value
inline constexpr int32_t kDatabaseUnavailable = 30005;  // the file of a database cannot be used
inline constexpr int32_t kDatabaseInUse = 30006;        // use while another command has results
inline constexpr int32_t kNotValidUser = 30007;         // the login is no user of the database
inline constexpr int32_t kInvalidObject = 30008;        // an object name the database lacks
inline constexpr int32_t kObjectExists = 30009;         // a new object's name is taken
inline constexpr int32_t kUnknownType = 30010;          // a datatype the server does not know
inline constexpr int32_t kPermissionDenied = 30011;     // the user may not do it
inline constexpr int32_t kUnknownProcedure = 30012;     // no stored procedure of that name
inline constexpr int32_t kProcedureArguments = 30013;   // arguments that do not fit the procedure
inline constexpr int32_t kUnknownUser = 30014;          // no user, group or login of that name
inline constexpr int32_t kConversionFailed = 30015;     // a value without a form in its type
inline constexpr int32_t kUndeclaredVariable = 30016;   // an @name that is no parameter
inline constexpr int32_t kValueTooLong = 30017;         // more bytes than the column declares
inline constexpr int32_t kArithmeticOverflow = 30018;   // a number outside its type
inline constexpr int32_t kDivideByZero = 30019;
// Errors of the SQL engine: this base plus the engine's primary result code.
inline constexpr int32_t kSqlErrorBase = 30100;
}  // namespace message

// An error in the statement, the form of every message the server refuses a statement with.
inline ServerMessage statementError(int32_t number, std::string text) {
    return {number, message::kSeverityStatement, 1, std::move(text), 1};
}

}  // namespace halden
