// ServerMessage.h - a message of the server (number, severity, state, text) and where the
// engine sends them: the connection's diagnostics, or a collector for the fixture helpers.
#pragma once

#include <cstdint>
#include <string>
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
// Errors of the SQL engine: this base plus the engine's primary result code.
inline constexpr int32_t kSqlErrorBase = 30100;
}  // namespace message

}  // namespace halden
