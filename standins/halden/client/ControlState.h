// ControlState.h - what the test control interface sets and reads, for the whole process:
// scripted responses, faults to inject, and the command texts every connection sent.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ClientMessages.h"
#include "server/ResultStream.h"
#include "server/ServerMessage.h"

namespace halden {

struct ScriptedResult {
    int32_t type = 0;
    std::vector<ColumnDescription> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;  // stored bytes; nothing for null
    std::vector<ServerMessage> messages;
};

struct Script {
    int32_t id = 0;
    std::string text;
    bool prefix = false;
    int32_t usesLeft = 0;  // 0: no limit
    std::vector<ServerMessage> leadingMessages;
    std::vector<ScriptedResult> results;
    int32_t busyAt = 0;  // HAL_CTL_AT_SEND and the others; 0 none
    int32_t delayMilliseconds = 0;
};

struct ConnectFault {
    int32_t kind = 0;  // HAL_MESSAGE_SERVER or HAL_MESSAGE_CLIENT
    int32_t number = 0;
    int32_t severity = 0;
    std::string text;
};

class ControlState {
  public:
    static ControlState& instance();

    void reset();

    // Scripts.
    int32_t addScript(const std::string& text, bool prefix, int32_t uses);
    // Runs `edit` on the script under the lock; false for an unknown id or when `edit` refuses.
    template <typename Edit>
    bool editScript(int32_t id, Edit edit) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Script& script : scripts_) {
            if (script.id == id) return edit(script);
        }
        return false;
    }
    // The newest script for the text, counting one use of it.
    std::optional<Script> matchScript(const std::string& text);

    // What was received.
    int32_t newConnectionId();
    int32_t connectionCount();
    void recordCommand(int32_t connectionId, const std::string& text);
    int32_t commandCount(int32_t connectionId);
    bool commandText(int32_t connectionId, int32_t index, std::string& text);
    void noteInitVersion(int32_t version);
    int32_t lastInitVersion();

    // Faults, each taken once.
    void setConnectFault(ConnectFault fault);
    std::optional<ConnectFault> takeConnectFault();
    void loseConnectionAfterRows(int32_t rows);
    // Counts one row about to be fetched; true when the connection is lost instead.
    bool rowLosesConnection();
    void setCancelBusy(int32_t times);
    bool takeCancelBusy();
    void failNextAllocation(int32_t kind);
    bool takeAllocationFault(int32_t kind);
    void refuseProperty(int32_t property);
    bool isPropertyRefused(int32_t property);

  private:
    std::mutex mutex_;
    std::vector<Script> scripts_;
    int32_t nextScriptId_ = 1;
    int32_t connections_ = 0;
    std::map<int32_t, std::vector<std::string>> commands_;
    int32_t lastInitVersion_ = 0;
    std::optional<ConnectFault> connectFault_;
    int32_t rowsBeforeLoss_ = -1;
    int32_t cancelBusy_ = 0;
    std::set<int32_t> allocationFaults_;
    std::set<int32_t> refusedProperties_;
};

}  // namespace halden
