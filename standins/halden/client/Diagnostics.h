// Diagnostics.h - a connection's queued client and server messages, read, counted and cleared
// through ct_diag once inline handling has started. Messages may arrive from the worker thread.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "ClientMessages.h"
#include "halden/client.h"
#include "server/ServerMessage.h"

namespace halden {

class Diagnostics {
  public:
    void startInline();
    bool inlineStarted() const;

    void addClient(clientmessage::Kind kind, std::string text);
    void addServer(const ServerMessage& message);
    // The server name server messages carry from now on.
    void setServerName(std::string name);

    // For HAL_MESSAGE_CLIENT or HAL_MESSAGE_SERVER; false for another type.
    bool count(int32_t type, int32_t& count) const;
    // Index from 1; fills a HalClientMessage or a HalServerMessage.
    bool get(int32_t type, int32_t index, void* record) const;
    bool clear(int32_t type);

    // Each kind keeps this many; older ones make room.
    static constexpr size_t kMaxKept = 1000;

  private:
    struct ClientEntry {
        clientmessage::Kind kind;
        std::string text;
    };
    mutable std::mutex mutex_;
    bool inline_ = false;
    std::deque<ClientEntry> client_;
    std::deque<ServerMessage> server_;
    std::string serverName_;
};

}  // namespace halden
