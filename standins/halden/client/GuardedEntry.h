// GuardedEntry.h - the ct_ entry points' bodies run guarded: any C++ exception a body lets out
// (memory running short, above all) answers the entry's failure, with a client message on the
// connection of a live handle saying why.
#pragma once

#include <utility>

#include "ConnectionRegistry.h"
#include "HalCommand.h"
#include "HalConnection.h"
#include "common/EntryGuard.h"
#include "halden/client.h"

namespace halden {

// The connection a live handle belongs to, where a failure's message goes; null for any other.
inline HalConnection* connectionToReport(HalConnection* connection) {
    return connectionRegistry().contains(connection) ? connection : nullptr;
}
inline HalConnection* connectionToReport(HalCommand* command) {
    return commandRegistry().contains(command) ? &command->connection : nullptr;
}
inline HalConnection* connectionToReport(std::nullptr_t) {
    return nullptr;
}

template <typename Handle, typename Body>
int32_t guardedEntry(const char* routine, Handle handle, Body&& body) noexcept {
    return guarded(HAL_FAIL, std::forward<Body>(body), [&](EntryFault fault) {
        HalConnection* connection = connectionToReport(handle);
        if (connection == nullptr) return;
        if (fault == EntryFault::OutOfMemory)
            connection->clientMessage(routine, clientmessage::kAllocation,
                                      "no memory for the call.");
        else
            connection->clientMessage(routine, clientmessage::kInternal,
                                      "the call failed inside the library.");
    });
}

}  // namespace halden
