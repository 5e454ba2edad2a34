// ClientState.h - what ct_init hangs on a context: the version asked for, the context's
// connections, and the signal that wakes a poll over all of them.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "AsyncWorker.h"
#include "halden/client.h"

struct HalConnection;

namespace halden {

struct ClientState {
    HalContext* context = nullptr;  // the context it hangs on
    int32_t version = 0;
    std::mutex mutex;  // guards the connection list
    std::vector<HalConnection*> connections;
    CompletionSignal completions;
};

// The client state of a context this library initialised, or null (for any other pointer too,
// which is not followed).
ClientState* clientStateOf(HalContext* context);

// True for a live context of the common-services library that made it (asked through the
// module the pointer lies in), without following the pointer.
bool isServicesContext(const HalContext* context);

// Installs a new client state on the context (ct_init); false when it cannot be made.
bool initialiseClientState(HalContext* context, int32_t version);

// Drops every connection and the state itself (ct_exit, and cs_ctx_drop of a context that was
// never exited).
void releaseClientState(HalContext* context);

}  // namespace halden
