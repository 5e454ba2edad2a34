// ClientEntryPoints.cpp - the exported ct_ functions (ct_bind has a file of its own, so that a
// build without it can be made): handle checks, codes, then the connection's or command's work.
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

#include "ClientState.h"
#include "ConnectionRegistry.h"
#include "ControlState.h"
#include "GuardedEntry.h"
#include "HalCommand.h"
#include "HalConnection.h"
#include "common/ContextRecord.h"
#include "halden/client.h"
#include "halden/control.h"
#include "platform/Abi.h"

using namespace halden;

namespace {

// Asks the registry by pointer value before the connection is read, so a null, dropped or foreign
// handle can be refused without being followed. Entry points that take a connection call this
// ahead of any member access.
bool liveConnection(const HalConnection* connection) {
    return connectionRegistry().contains(connection);
}
// The same test against the separate command registry. Once it holds, command->connection may be
// read, which is how the command calls reach their connection without being given one.
bool liveCommand(const HalCommand* command) {
    return commandRegistry().contains(command);
}

// Leaves the reason for a HAL_FAIL with the connection. It needs a live connection, so calls that
// fail the handle check return without a message.
void badArgument(HalConnection& connection, const char* routine, const std::string& text) {
    connection.clientMessage(routine, clientmessage::kBadArgument, text);
}

void writeCompletion(const Completion& completion, HalConnection* connection,
                     HalConnection** completedConnection, HalCommand** completedCommand,
                     int32_t* completedId, int32_t* completionStatus) {
    // Each output is optional: a null pointer only means that the caller does not want that value.
    // The connection comes from the caller of this helper, because the completion itself is read
    // only for command, id and status.
    if (completedConnection != nullptr) *completedConnection = connection;
    if (completedCommand != nullptr) *completedCommand = completion.command;
    if (completedId != nullptr) *completedId = completion.id;
    if (completionStatus != nullptr) *completionStatus = completion.status;
}

// A poll over every connection of a context: the first completion found, else a wait for the
// next one until the time-out.
int32_t pollContext(ClientState& client, int32_t milliseconds, HalConnection** completedConnection,
                    HalCommand** completedCommand, int32_t* completedId,
                    int32_t* completionStatus) {
    using Clock = std::chrono::steady_clock;
    // Worked out once, since it changes two things below: the time-out test is skipped and the
    // wait gets a far limit in place of the deadline.
    bool unlimited = milliseconds == HAL_NO_TIME_LIMIT;
    // Zero and negative times both give a deadline of now. The loop still scans once before it
    // looks at the clock, so a time of 0 means look and do not wait.
    Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0);
    while (true) {
        // Must be read before the scan. If the count is 7 here and a connection completes just
        // after it was looked at, the count has moved past 7 by the time waitAfter(7) is called,
        // and the wait ends at once. Read after the scan, that completion would be slept through.
        uint64_t seen = client.completions.current();
        bool outstanding = false;
        {
            // Held for the scan, so that ct_con_drop, which takes the same lock to unlist a
            // connection before deleting it, cannot free one being looked at. It is released
            // before the wait, or allocating and dropping connections would block for as long as
            // the poll sleeps.
            std::lock_guard<std::mutex> lock(client.mutex);
            for (HalConnection* connection : client.connections) {
                Completion completion;
                // Takes at most one completion per call and returns with it; those of later
                // connections stay for the next poll. The list is scanned from its front each
                // time, so the connection allocated earliest is asked first.
                if (connection->worker.takeCompletion(completion)) {
                    writeCompletion(completion, connection, completedConnection, completedCommand,
                                    completedId, completionStatus);
                    return HAL_SUCCEED;
                }
                // Remembers whether at least one connection still has work under way. Without this
                // a poll could not tell an idle context from one worth waiting for.
                outstanding = outstanding || connection->worker.busy();
            }
        }
        // With nothing running there is no completion to wait for, so even an unlimited poll
        // returns here instead of blocking for good.
        if (!outstanding) return HAL_NOTHING_TO_REPORT;
        // Tested after the scan and not before it, so a completion that arrives right at the
        // deadline is still reported by the last pass.
        if (!unlimited && Clock::now() >= deadline) return HAL_TIMED_OUT;
        // The 24 hours bound a single wait and not the poll: when they pass, the loop scans again
        // and, being unlimited, waits again.
        client.completions.waitAfter(seen,
                                     unlimited ? Clock::now() + std::chrono::hours(24) : deadline);
    }
}

}  // namespace

extern "C" {

DB_EXPORT int32_t ct_init(HalContext* context, int32_t version) {
    return guardedEntry("ct_init", nullptr, [&]() -> int32_t {
        // Checked before the context is looked at and before the version is noted, so an
        // unsupported version leaves no trace in the control state.
        if (!isSupportedVersion(version)) return HAL_FAIL;
        bool initialised = clientStateOf(context) != nullptr;
        // A context already initialised here is known from the registry. Only an unknown one needs
        // the question to its own library, which must come before context->clientState is read
        // below.
        if (!initialised && !isServicesContext(context)) return HAL_FAIL;
        // Noted ahead of the planned allocation fault, so the version is on record even when that
        // fault makes this call fail.
        ControlState::instance().noteInitVersion(version);
        if (ControlState::instance().takeAllocationFault(HAL_CTL_ALLOC_INIT)) return HAL_FAIL;
        // A repeated ct_init succeeds and leaves the existing state alone. If the first call asked
        // for version A and the second for B, B is the version noted last, but the client state
        // keeps A.
        if (initialised) return HAL_SUCCEED;
        if (context->clientState != nullptr) return HAL_FAIL;  // another library's state
        return initialiseClientState(context, version) ? HAL_SUCCEED : HAL_FAIL;
    });
}

DB_EXPORT int32_t ct_exit(HalContext* context, int32_t option) {
    return guardedEntry("ct_exit", nullptr, [&]() -> int32_t {
        if (option != HAL_UNUSED && option != HAL_EXIT_FORCED) return HAL_FAIL;
        ClientState* client = clientStateOf(context);
        if (client == nullptr) return HAL_FAIL;
        // A plain exit is refused while connections are still allocated, open or not. The forced
        // option skips the test, and releaseClientState then deletes those connections, after
        // which their handles are no longer valid.
        if (option != HAL_EXIT_FORCED) {
            std::lock_guard<std::mutex> lock(client->mutex);
            if (!client->connections.empty()) return HAL_FAIL;
        }
        releaseClientState(context);
        return HAL_SUCCEED;
    });
}

DB_EXPORT int32_t ct_con_alloc(HalContext* context, HalConnection** connection) {
    return guardedEntry("ct_con_alloc", nullptr, [&]() -> int32_t {
        if (connection == nullptr) return HAL_FAIL;
        *connection = nullptr;
        // The output was set to null just above, so every failure from here on leaves the caller
        // with a null handle and not a stale one.
        ClientState* client = clientStateOf(context);
        if (client == nullptr ||
            ControlState::instance().takeAllocationFault(HAL_CTL_ALLOC_CONNECTION))
            return HAL_FAIL;
        // The id is drawn only after the checks above, so a call refused there uses none up.
        auto* made =
            new (std::nothrow) HalConnection(*client, ControlState::instance().newConnectionId());
        if (made == nullptr) return HAL_FAIL;
        {
            // The lock covers only the list, which a poll of the whole context may be walking at
            // this moment.
            std::lock_guard<std::mutex> lock(client->mutex);
            client->connections.push_back(made);
        }
        // From here on the other entry points accept the handle. It is registered only once the
        // connection is fully built and listed with its client state.
        connectionRegistry().add(made);
        *connection = made;
        return HAL_SUCCEED;
    });
}

DB_EXPORT int32_t ct_con_drop(HalConnection* connection) {
    return guardedEntry("ct_con_drop", connection, [&]() -> int32_t {
        if (!liveConnection(connection)) return HAL_FAIL;
        // Taken before the delete, since the lock and the list belong to the client state and not
        // to the connection.
        ClientState& client = connection->client;
        {
            std::lock_guard<std::mutex> lock(client.mutex);
            // The order matters: off the list first, so that a context poll no longer meets the
            // connection, then out of the registry, so that new calls with the handle are refused,
            // and only then deleted. Neither an open session nor pending results stop a drop,
            // unlike ct_close.
            std::erase(client.connections, connection);
        }
        connectionRegistry().remove(connection);
        delete connection;
        return HAL_SUCCEED;
    });
}

DB_EXPORT int32_t ct_con_props(HalConnection* connection, int32_t action, int32_t property,
                               void* value, int32_t length, int32_t* outLength) {
    return guardedEntry("ct_con_props", connection, [&]() -> int32_t {
        (void)outLength;
        if (!liveConnection(connection)) return HAL_FAIL;
        // Setting is the one action known here. Which properties exist and which values and
        // lengths they take is left to setProperty.
        if (action != HAL_ACTION_SET) {
            badArgument(*connection, "ct_con_props",
                        "action " + std::to_string(action) + " is unknown.");
            return HAL_FAIL;
        }
        return connection->setProperty(property, value, length);
    });
}

DB_EXPORT int32_t ct_connect(HalConnection* connection, const char* server, int32_t length) {
    return guardedEntry("ct_connect", connection, [&]() -> int32_t {
        if (!liveConnection(connection)) return HAL_FAIL;
        return connection->connect(server, length);
    });
}

DB_EXPORT int32_t ct_close(HalConnection* connection, int32_t option) {
    return guardedEntry("ct_close", connection, [&]() -> int32_t {
        if (!liveConnection(connection)) return HAL_FAIL;
        if (option != HAL_UNUSED && option != HAL_CLOSE_FORCED) {
            badArgument(*connection, "ct_close",
                        "option " + std::to_string(option) + " is unknown.");
            return HAL_FAIL;
        }
        // Asked before the pending-results test, and for the forced option too: closing a
        // connection that has no session is an error in both cases.
        if (connection->session == nullptr) {
            connection->clientMessage("ct_close", clientmessage::kOutOfSequence,
                                      "the connection is not open.");
            return HAL_FAIL;
        }
        if (option != HAL_CLOSE_FORCED) {
            // Work may be pending in two places: still running on the worker, or finished with
            // results that a command has not handed over. Either one refuses a plain close. The
            // forced option skips both tests.
            bool pending = connection->worker.busy();
            for (const auto& command : connection->commands)
                pending = pending || command->hasPendingResults();
            if (pending) {
                connection->clientMessage(
                    "ct_close", clientmessage::kOutOfSequence,
                    "results are pending; cancel them or close with the forced option.");
                return HAL_FAIL;
            }
        }
        connection->closeSession();
        return HAL_SUCCEED;
    });
}

DB_EXPORT int32_t ct_options(HalConnection* connection, int32_t action, int32_t option, void* value,
                             int32_t length, int32_t* outLength) {
    return guardedEntry("ct_options", connection, [&]() -> int32_t {
        (void)outLength;
        if (!liveConnection(connection)) return HAL_FAIL;
        // One action and one option are known, so a wrong value of either is reported with both
        // numbers in the message.
        if (action != HAL_ACTION_SET || option != HAL_OPT_ROW_COUNT) {
            badArgument(*connection, "ct_options",
                        "action " + std::to_string(action) + " of option " +
                            std::to_string(option) + " is unknown.");
            return HAL_FAIL;
        }
        int32_t rows = 0;
        // The length may be left as HAL_UNUSED or must be exactly 4, the size of the 32-bit count;
        // a length of 8, for instance, is refused before a byte is read.
        if (value == nullptr ||
            (length != HAL_UNUSED && length != static_cast<int32_t>(sizeof rows))) {
            badArgument(*connection, "ct_options", "the row count is a 32-bit integer.");
            return HAL_FAIL;
        }
        // Copied and not read through a cast pointer, because the caller's buffer is untyped and
        // need not be aligned for an integer.
        std::memcpy(&rows, value, sizeof rows);
        // Zero passes; only negative counts are refused, and the limit in force stays as it was.
        if (rows < 0) {
            badArgument(*connection, "ct_options", "the row count cannot be negative.");
            return HAL_FAIL;
        }
        if (connection->worker.busy()) return HAL_BUSY;  // the worker reads the limit
        connection->rowLimit = rows;
        return HAL_SUCCEED;
    });
}

DB_EXPORT int32_t ct_diag(HalConnection* connection, int32_t operation, int32_t type, int32_t index,
                          void* buffer) {
    return guardedEntry("ct_diag", connection, [&]() -> int32_t {
        if (!liveConnection(connection)) return HAL_FAIL;
        Diagnostics& diagnostics = connection->diagnostics;
        // Handled ahead of the inlineStarted test below, which would otherwise refuse the very
        // call that starts inline handling.
        if (operation == HAL_DIAG_INLINE) {
            diagnostics.startInline();
            return HAL_SUCCEED;
        }
        // Diagnostics answer without adding messages of their own, so that reading them never
        // changes what there is to read.
        if (!diagnostics.inlineStarted()) return HAL_FAIL;
        switch (operation) {
            case HAL_DIAG_COUNT: {
                int32_t count = 0;
                // The count goes to a local first, so the caller's buffer is written only when the
                // type was accepted.
                if (buffer == nullptr || !diagnostics.count(type, count)) return HAL_FAIL;
                std::memcpy(buffer, &count, sizeof count);
                return HAL_SUCCEED;
            }
            case HAL_DIAG_GET:
                return diagnostics.get(type, index, buffer) ? HAL_SUCCEED : HAL_FAIL;
            case HAL_DIAG_CLEAR:
                return diagnostics.clear(type) ? HAL_SUCCEED : HAL_FAIL;
            default:
                return HAL_FAIL;
        }
    });
}

DB_EXPORT int32_t ct_poll(HalContext* context, HalConnection* connection, int32_t milliseconds,
                          HalConnection** completedConnection, HalCommand** completedCommand,
                          int32_t* completedId, int32_t* completionStatus) {
    return guardedEntry("ct_poll", connection, [&]() -> int32_t {
        if (connection != nullptr) {
            if (!liveConnection(connection)) return HAL_FAIL;
            // The context may be null when a connection is given. If both are given they must
            // belong together, which is tested by comparing client states and not by trusting the
            // caller.
            if (context != nullptr && clientStateOf(context) != &connection->client)
                return HAL_FAIL;
            if (connection->pollSuppressed != 0) {
                connection->clientMessage("ct_poll", clientmessage::kOutOfSequence,
                                          "polling is switched off.");
                return HAL_FAIL;
            }
            Completion completion;
            // The worker does the waiting for a single connection. The outputs are filled only on
            // HAL_SUCCEED, so on a time-out or failure the caller's variables keep what they held.
            int32_t answer = connection->worker.poll(milliseconds, completion);
            if (answer == HAL_SUCCEED)
                writeCompletion(completion, connection, completedConnection, completedCommand,
                                completedId, completionStatus);
            return answer;
        }
        // Without a connection the context is required, and the poll covers all connections of its
        // client state.
        ClientState* client = clientStateOf(context);
        if (client == nullptr) return HAL_FAIL;
        return pollContext(*client, milliseconds, completedConnection, completedCommand,
                           completedId, completionStatus);
    });
}

DB_EXPORT int32_t ct_cmd_alloc(HalConnection* connection, HalCommand** command) {
    return guardedEntry("ct_cmd_alloc", connection, [&]() -> int32_t {
        if (!liveConnection(connection)) return HAL_FAIL;
        if (command == nullptr) {
            badArgument(*connection, "ct_cmd_alloc", "the command handle needs a place.");
            return HAL_FAIL;
        }
        *command = nullptr;
        // Asked after the handle was cleared, so a planned fault looks to the caller like a real
        // shortage: null handle, message and HAL_FAIL.
        if (ControlState::instance().takeAllocationFault(HAL_CTL_ALLOC_COMMAND)) {
            connection->clientMessage("ct_cmd_alloc", clientmessage::kAllocation,
                                      "no memory for a command.");
            return HAL_FAIL;
        }
        auto made = std::unique_ptr<HalCommand>(new (std::nothrow) HalCommand(*connection));
        if (made == nullptr) return HAL_FAIL;
        *command = made.get();
        commandRegistry().add(made.get());
        // The connection's list owns the command; the registry and the caller hold bare pointers.
        // The move must come last, since made is null after it and made.get() would register
        // nothing.
        connection->commands.push_back(std::move(made));
        return HAL_SUCCEED;
    });
}

DB_EXPORT int32_t ct_cmd_drop(HalCommand* command) {
    return guardedEntry("ct_cmd_drop", command, [&]() -> int32_t {
        if (!liveCommand(command)) return HAL_FAIL;
        // This refers to the connection itself and not into the command, so it stays good after
        // the command is destroyed below.
        HalConnection& connection = command->connection;
        // Cancelled first, so the worker is not left with work for a command about to be
        // destroyed. The handle then leaves the registry before its memory goes.
        connection.worker.cancel(command);
        commandRegistry().remove(command);
        // Erasing the owning pointer is what destroys the command, so no delete follows. The
        // pointer is captured by value and only compared.
        std::erase_if(connection.commands, [command](const std::unique_ptr<HalCommand>& held) {
            return held.get() == command;
        });
        return HAL_SUCCEED;
    });
}

DB_EXPORT int32_t ct_command(HalCommand* command, int32_t type, const void* text, int32_t length,
                             int32_t option) {
    return guardedEntry("ct_command", command, [&]() -> int32_t {
        if (!liveCommand(command)) return HAL_FAIL;
        HalConnection& connection = command->connection;
        if (type != HAL_LANGUAGE_COMMAND || option != HAL_UNUSED) {
            badArgument(connection, "ct_command",
                        "type " + std::to_string(type) + " with option " + std::to_string(option) +
                            " is unknown.");
            return HAL_FAIL;
        }
        // The text is not replaced while the worker is busy, even if it is busy for another
        // command of the same connection.
        if (connection.worker.busy()) return HAL_BUSY;
        return command->setText(text, length);
    });
}

DB_EXPORT int32_t ct_send(HalCommand* command) {
    return guardedEntry("ct_send", command, [&]() -> int32_t {
        if (!liveCommand(command)) return HAL_FAIL;
        return command->send();
    });
}

DB_EXPORT int32_t ct_results(HalCommand* command, int32_t* resultType) {
    return guardedEntry("ct_results", command, [&]() -> int32_t {
        if (!liveCommand(command)) return HAL_FAIL;
        return command->results(resultType);
    });
}

DB_EXPORT int32_t ct_cancel(HalConnection* connection, HalCommand* command, int32_t kind) {
    return guardedEntry("ct_cancel", connection, [&]() -> int32_t {
        if (command != nullptr) {
            if (!liveCommand(command)) return HAL_FAIL;
            // The given connection is only compared with the command's own and never followed, so
            // a stale pointer here is refused without being read.
            if (connection != nullptr && connection != &command->connection) return HAL_FAIL;
            // A command alone is enough to name its connection. From here on connection is set on
            // both paths, and command being null means the whole connection.
            connection = &command->connection;
        } else if (!liveConnection(connection)) {
            return HAL_FAIL;
        }
        if (kind != HAL_CANCEL_ALL && kind != HAL_CANCEL_ATTENTION) {
            badArgument(*connection, "ct_cancel",
                        "cancel kind " + std::to_string(kind) + " is unknown.");
            return HAL_FAIL;
        }
        // Comes before anything is cancelled: a planned busy answer leaves work and results as
        // they were, so the caller can try again.
        if (ControlState::instance().takeCancelBusy()) return HAL_BUSY;
        // The worker is dealt with before results are discarded, so that work still running does
        // not add to what has just been thrown away.
        connection->worker.cancel(command);
        if (command != nullptr) {
            command->discardResults();
        } else {
            // Cancelling on the connection clears the results of each of its commands, since none
            // was singled out.
            for (const auto& each : connection->commands) each->discardResults();
        }
        return HAL_SUCCEED;
    });
}

DB_EXPORT int32_t ct_res_info(HalCommand* command, int32_t kind, void* buffer, int32_t length,
                              int32_t* outLength) {
    return guardedEntry("ct_res_info", command, [&]() -> int32_t {
        (void)length;
        if (!liveCommand(command)) return HAL_FAIL;
        if (kind != HAL_INFO_COLUMN_COUNT) {
            badArgument(command->connection, "ct_res_info",
                        "kind " + std::to_string(kind) + " is unknown.");
            return HAL_FAIL;
        }
        int32_t count = 0;
        // A null buffer goes on to the command, so that its own method decides the answer. In the
        // other case buffer and outLength are written only after the count was obtained.
        if (buffer == nullptr) return command->columnCount(nullptr);
        int32_t answer = command->columnCount(&count);
        if (answer != HAL_SUCCEED) return answer;
        std::memcpy(buffer, &count, sizeof count);
        if (outLength != nullptr) *outLength = static_cast<int32_t>(sizeof count);
        return HAL_SUCCEED;
    });
}

DB_EXPORT int32_t ct_describe(HalCommand* command, int32_t column, HalDataFormat* format) {
    return guardedEntry("ct_describe", command, [&]() -> int32_t {
        if (!liveCommand(command)) return HAL_FAIL;
        return command->describe(column, format);
    });
}

DB_EXPORT int32_t ct_fetch(HalCommand* command, int32_t type, int32_t offset, int32_t option,
                           int32_t* rowsRead) {
    return guardedEntry("ct_fetch", command, [&]() -> int32_t {
        if (!liveCommand(command)) return HAL_FAIL;
        if (type != HAL_UNUSED || offset != HAL_UNUSED || option != HAL_UNUSED) {
            // Zeroed on refusal, so a caller that looks at the row count before the return code
            // does not take an old number for fetched rows.
            if (rowsRead != nullptr) *rowsRead = 0;
            badArgument(command->connection, "ct_fetch",
                        "type, offset and option are unused here.");
            return HAL_FAIL;
        }
        return command->fetch(rowsRead);
    });
}

DB_EXPORT int32_t ct_get_data(HalCommand* command, int32_t column, void* buffer,
                              int32_t bufferLength, int32_t* received) {
    return guardedEntry("ct_get_data", command, [&]() -> int32_t {
        if (!liveCommand(command)) return HAL_FAIL;
        return command->getData(column, buffer, bufferLength, received);
    });
}

}  // extern "C"
