// HalConnection.h - one client connection: its properties, its server session once connected,
// its commands, its diagnostics and the worker of asynchronous mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AsyncWorker.h"
#include "Diagnostics.h"
#include "server/ServerMessage.h"
#include "server/Session.h"

struct HalCommand;

namespace halden {
struct ClientState;
}

struct HalConnection final : public halden::MessageSink {
    HalConnection(halden::ClientState& client, int32_t id);
    ~HalConnection() override;

    HalConnection(const HalConnection&) = delete;
    HalConnection& operator=(const HalConnection&) = delete;

    // A server message, its text in the client's character set.
    void serverMessage(const halden::ServerMessage& message) override;
    // Queues a client message "routine(): text".
    void clientMessage(const char* routine, halden::clientmessage::Kind kind,
                       const std::string& text);

    bool connected() const { return session != nullptr && !lost; }
    // After a lost connection every operation fails until the connection is closed.
    void loseConnection();
    // Ends the session and forgets every command's results (forced close).
    void closeSession();

    int32_t setProperty(int32_t property, void* value, int32_t length);
    int32_t connect(const char* server, int32_t length);

    halden::ClientState& client;
    const int32_t id;  // the control interface's number for this connection
    halden::Diagnostics diagnostics;
    // Server messages of scripts and injected faults reach the client as the test wrote them.
    struct AsWritten final : halden::MessageSink {
        explicit AsWritten(halden::Diagnostics& diagnostics) : diagnostics(diagnostics) {}
        void serverMessage(const halden::ServerMessage& message) override {
            diagnostics.addServer(message);
        }
        halden::Diagnostics& diagnostics;
    } asWritten{diagnostics};
    std::string user;
    std::string password;
    // The client's character set, taken when the connection connects: the texts it sends (the
    // login, commands) are read in it, texts of char types and messages delivered in it.
    int32_t characterSet = 65001;
    bool asynchronous = false;
    int32_t pollSuppressed = 0;
    int32_t rowLimit = 0;  // 0: every row
    bool lost = false;
    std::unique_ptr<halden::Session> session;
    std::vector<std::unique_ptr<HalCommand>> commands;
    halden::AsyncWorker worker;
};

namespace halden {
// The longest text a caller may hand over: a command, a property. A longer one is refused before
// a byte of it is read.
inline constexpr int32_t kMaxArgumentText = 16 << 20;

// The text of a caller's argument: NUL-terminated for HAL_NUL_TERMINATED, else `length` bytes;
// false for a null text, another negative length or one beyond kMaxArgumentText.
bool argumentText(const void* text, int32_t length, std::string& out);
}  // namespace halden
