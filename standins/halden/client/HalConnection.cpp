// HalConnection.cpp - properties, logging in to a server found through the interfaces file, and
// the end of a session (closed, or lost).
#include "HalConnection.h"

#include <cstring>

#include "ClientState.h"
#include "ConnectionRegistry.h"
#include "ControlState.h"
#include "HalCommand.h"
#include "common/ClientCharacterSet.h"
#include "server/InterfacesFile.h"
#include "server/ServerDirectory.h"

using namespace halden;

namespace halden {

// Takes a connection from its stored properties to a logged-in session and back. setProperty keeps
// the login, which connect converts and checks once the server name is resolved; it then opens a
// Session that reports back through this object as its message sink. Refused properties and failed
// logins are explained through diagnostics before HAL_FAIL is answered. A lost connection keeps
// its session pointer, so connect is refused until closeSession has run, after which the same user
// and password can be used again.
bool argumentText(const void* text, int32_t length, std::string& out) {
    if (text == nullptr) return false;
    if (length == HAL_NUL_TERMINATED) {
        out = static_cast<const char*>(text);
        return true;
    }
    if (length < 0 || length > kMaxArgumentText) return false;
    out.assign(static_cast<const char*>(text), static_cast<size_t>(length));
    return true;
}

}  // namespace halden

namespace {

// Takes either HAL_UNUSED or exactly 4 as the length and leaves out untouched on failure, so a
// caller may pass a member directly. The copy is bytewise because the caller's pointer need not be
// aligned for an int32_t.
bool readInteger(const void* value, int32_t length, int32_t& out) {
    if (value == nullptr ||
        (length != HAL_UNUSED && length != static_cast<int32_t>(sizeof(int32_t))))
        return false;
    std::memcpy(&out, value, sizeof out);
    return true;
}

}  // namespace

HalConnection::HalConnection(ClientState& client, int32_t id)
    : client(client), id(id), worker(client.completions) {}

// The worker stops before anything its operations may use is freed. Each command leaves the
// registry before it is destroyed, so a handle lookup cannot find a command that is already gone.
HalConnection::~HalConnection() {
    worker.stop();
    for (const auto& command : commands) commandRegistry().remove(command.get());
    commands.clear();
    session.reset();
}

// UTF-8 clients and pure ASCII texts take the message as it is. Otherwise only the text is
// converted, in a copy, because the sender's message is const.
void HalConnection::serverMessage(const ServerMessage& message) {
    if (characterSet == kUtf8CharacterSet || isAscii(message.text)) {
        diagnostics.addServer(message);
        return;
    }
    ServerMessage converted = message;
    converted.text = utf8ToCharacterSet(characterSet, message.text);
    diagnostics.addServer(converted);
}

void HalConnection::clientMessage(const char* routine, clientmessage::Kind kind,
                                  const std::string& text) {
    diagnostics.addClient(kind, std::string(routine) + "(): " + text);
}

// Only the flag changes here: connected() turns false while the session object stays in place
// until closeSession or the destructor resets it.
void HalConnection::loseConnection() {
    lost = true;
    clientMessage("ct_fetch", clientmessage::kConnectionLost,
                  "the connection to the server was lost.");
}

// The worker's operation is cancelled first, since it may be using the results and the session
// dropped next. Clearing lost together with the session lets a later connect start from a clean
// state.
void HalConnection::closeSession() {
    worker.cancel(nullptr);
    for (const auto& command : commands) command->discardResults();
    session.reset();
    lost = false;
}

int32_t HalConnection::setProperty(int32_t property, void* value, int32_t length) {
    constexpr const char* kRoutine = "ct_con_props";
    // This comes before the value is looked at, so a refused property fails this way even with a
    // null or malformed value.
    if (ControlState::instance().isPropertyRefused(property)) {
        clientMessage(kRoutine, clientmessage::kRefused,
                      "property " + std::to_string(property) + " cannot be set.");
        return HAL_FAIL;
    }
    switch (property) {
        case HAL_PROP_USER:
        case HAL_PROP_PASSWORD: {
            std::string text;
            if (!argumentText(value, length, text)) {
                clientMessage(kRoutine, clientmessage::kBadArgument,
                              "the value needs a text and its length.");
                return HAL_FAIL;
            }
            // The test is for a session, not for connected(), so the login stays fixed after a
            // loss too, until the session is closed.
            if (session != nullptr) {
                clientMessage(kRoutine, clientmessage::kOutOfSequence,
                              "the login cannot change while connected.");
                return HAL_FAIL;
            }
            (property == HAL_PROP_USER ? user : password) = std::move(text);
            return HAL_SUCCEED;
        }
        case HAL_PROP_NETWORK_IO: {
            int32_t mode = 0;
            if (!readInteger(value, length, mode) ||
                (mode != HAL_IO_ASYNCHRONOUS && mode != HAL_IO_SYNCHRONOUS)) {
                clientMessage(kRoutine, clientmessage::kBadArgument,
                              "network I/O is synchronous or asynchronous.");
                return HAL_FAIL;
            }
            // The mode decides where operations run, so it cannot change under a running one. The
            // caller gets HAL_BUSY without a message, and the old mode stays.
            if (worker.busy()) return HAL_BUSY;
            asynchronous = mode == HAL_IO_ASYNCHRONOUS;
            return HAL_SUCCEED;
        }
        case HAL_PROP_POLL_SUPPRESSED:
            if (!readInteger(value, length, pollSuppressed)) {
                clientMessage(kRoutine, clientmessage::kBadArgument,
                              "the value is a 32-bit integer.");
                return HAL_FAIL;
            }
            return HAL_SUCCEED;
        default:
            clientMessage(kRoutine, clientmessage::kBadArgument,
                          "property " + std::to_string(property) + " is unknown.");
            return HAL_FAIL;
    }
}

int32_t HalConnection::connect(const char* server, int32_t length) {
    constexpr const char* kRoutine = "ct_connect";
    std::string name;
    if (!argumentText(server, length, name) || name.empty()) {
        clientMessage(kRoutine, clientmessage::kBadArgument, "a server name is needed.");
        return HAL_FAIL;
    }
    // A lost session still counts as open here.
    if (session != nullptr) {
        clientMessage(kRoutine, clientmessage::kOutOfSequence, "the connection is open already.");
        return HAL_FAIL;
    }
    diagnostics.setServerName(name);
    // Fixed before the login is converted and before a server message can arrive, as both depend
    // on it.
    characterSet = clientCharacterSet();
    // An injected fault is answered before the interfaces file is read, so it works even for a
    // server name not listed there. A server fault goes through asWritten and so skips the
    // character set conversion.
    if (std::optional<ConnectFault> fault = ControlState::instance().takeConnectFault()) {
        if (fault->kind == HAL_MESSAGE_CLIENT)
            diagnostics.addClient({fault->number, fault->severity}, fault->text);
        else
            asWritten.serverMessage({fault->number, fault->severity, 1, fault->text, 1});
        return HAL_FAIL;
    }
    std::string directory;
    if (!findServerDirectory(name, directory)) {
        clientMessage(kRoutine, clientmessage::kUnknownServer,
                      "the server name '" + name + "' is not in the interfaces file " +
                          interfacesFilePath() + ".");
        return HAL_FAIL;
    }
    ServerDirectory serverDirectory(directory);
    if (!serverDirectory.hasMaster()) {
        clientMessage(kRoutine, clientmessage::kServerUnreachable,
                      "the server '" + name + "' cannot be reached.");
        return HAL_FAIL;
    }
    LoginRecord login;
    // The login is compared in UTF-8, so user and password are converted from the client's
    // character set only now, when that set is known.
    if (!serverDirectory.checkLogin(characterSetToUtf8(characterSet, user),
                                    characterSetToUtf8(characterSet, password), login)) {
        serverMessage({message::kLoginFailed, message::kSeverityLogin, 1, "Login failed.", 1});
        return HAL_FAIL;
    }
    // When opening fails the session stays null, so connect can be tried again without a close.
    session = Session::open(serverDirectory, login, *this);
    if (session == nullptr) return HAL_FAIL;
    session->setClientCharacterSet(characterSet);
    lost = false;
    return HAL_SUCCEED;
}
