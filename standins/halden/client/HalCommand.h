// HalCommand.h - one command of a connection: the text to send, the results it gave, the
// current row with its bindings and the read positions of ct_get_data.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AsyncWorker.h"
#include "ControlState.h"
#include "halden/client.h"
#include "server/ResultStream.h"

struct HalConnection;

struct HalCommand {
    explicit HalCommand(HalConnection& connection) : connection(connection) {}

    // The entry points' work once the handle is known to be live.
    int32_t setText(const void* text, int32_t length);
    int32_t send();
    int32_t results(int32_t* resultType);
    int32_t fetch(int32_t* rowsRead);
    int32_t describe(int32_t column, HalDataFormat* format);
    int32_t columnCount(int32_t* count);
    int32_t bind(int32_t column, const HalDataFormat* format, void* buffer, int32_t* copied,
                 int16_t* indicator);
    int32_t clearBindings();
    int32_t getData(int32_t column, void* buffer, int32_t bufferLength, int32_t* received);

    // Forgets the results (a cancel, a close): the next send starts afresh.
    void discardResults();
    bool hasPendingResults() const;

    HalConnection& connection;

  private:
    struct Binding {
        int32_t column = 0;  // 1-based
        int32_t datatype = 0;
        int32_t format = 0;
        int32_t bufferLength = 0;
        int32_t precision = 0;
        int32_t scale = 0;
        void* buffer = nullptr;
        int32_t* copied = nullptr;
        int16_t* indicator = nullptr;
    };

    bool hasRowResult() const;
    bool takeScriptedBusy(int32_t at);
    bool checkUsable(const char* routine);
    // The connection is open and idle; otherwise false with the answer to give.
    bool readyToRun(const char* routine, int32_t& answer);
    // The column is one of the current row result's; otherwise false with the answer to give.
    bool isColumnOfCurrentResult(const char* routine, int32_t column, int32_t& answer);
    // Runs an operation in the caller's thread, or in asynchronous mode hands it to the worker;
    // an operation that completes at once runs in the caller's thread in either mode, and in
    // asynchronous mode is reported at the next poll.
    enum class Duration { AtOnce, MayTakeLong };
    int32_t dispatch(int32_t id, Duration duration,
                     std::function<int32_t(halden::OperationOutput&)> run,
                     int32_t* resultTypeOut = nullptr, int32_t* rowsOut = nullptr);
    int32_t sendNow();
    int32_t resultsNow(halden::OperationOutput& output);
    int32_t fetchNow(halden::OperationOutput& output);
    bool applyBindings();
    bool writeBinding(const Binding& binding, size_t column);
    int32_t endOfColumnAnswer(int32_t column) const;

    std::string text_;
    bool haveText_ = false;
    std::optional<halden::Script> pendingScript_;  // matched by a send that answered busy
    int32_t busyAt_ = 0;  // the scripted step that answers busy once, in the caller's thread
    std::unique_ptr<halden::ResultStream> stream_;
    halden::ResultHeader result_;
    bool haveResult_ = false;
    bool rowsEnded_ = true;
    bool haveRow_ = false;
    halden::Row row_;
    int32_t rowsDelivered_ = 0;
    std::vector<Binding> bindings_;
    int32_t readColumn_ = 0;  // the column ct_get_data reads now (1-based); 0 none yet
    size_t readOffset_ = 0;
    std::string scratch_;
};
