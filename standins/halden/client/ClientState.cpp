// ClientState.cpp - a context's client state: made by ct_init, released by ct_exit or by
// cs_ctx_drop through the release the context record carries.
#include "ClientState.h"

#include <new>

#include "ConnectionRegistry.h"
#include "HalConnection.h"
#include "HandleRegistry.h"
#include "common/ContextRecord.h"
#include "platform/Module.h"

namespace halden {
namespace {

// The contexts this library has initialised: only they are read for their state.
HandleRegistry<HalContext>& initialisedContexts() {
    static HandleRegistry<HalContext> registry;
    return registry;
}

void releaseState(void* state) {
    auto* client = static_cast<ClientState*>(state);
    initialisedContexts().remove(client->context);
    // The list is swapped out under the lock and emptied outside it: no connection is destroyed
    // with the lock held, and the mutex is free when the client state that contains it is deleted.
    std::vector<HalConnection*> connections;
    {
        std::lock_guard<std::mutex> lock(client->mutex);
        connections.swap(client->connections);
    }
    for (HalConnection* connection : connections) {
        connectionRegistry().remove(connection);
        delete connection;
    }
    delete client;
}

}  // namespace

ClientState* clientStateOf(HalContext* context) {
    // The registry is asked first because the second test already reads the context. Swapping the
    // two would follow a pointer not yet known to be live.
    if (!initialisedContexts().contains(context) || context->releaseClientState != &releaseState)
        return nullptr;
    return static_cast<ClientState*>(context->clientState);
}

bool isServicesContext(const HalContext* context) {
    platform::ModuleHandle services = platform::moduleOfAddress(context);
    auto check =
        reinterpret_cast<ContextCheck>(platform::bindSymbol(services, kContextCheckSymbol));
    // A module without the check function counts as a no, as does any answer other than 1.
    return check != nullptr && check(context) == 1;
}

bool initialiseClientState(HalContext* context, int32_t version) {
    auto* state = new (std::nothrow) ClientState;
    if (state == nullptr) return false;
    state->version = version;
    state->context = context;
    context->clientState = state;
    context->releaseClientState = &releaseState;
    // Registered last, so clientStateOf accepts the context only when both its fields are filled.
    initialisedContexts().add(context);
    return true;
}

void releaseClientState(HalContext* context) {
    ClientState* state = clientStateOf(context);
    if (state == nullptr) return;
    // Cleared after the lookup, which needs releaseClientState intact. A null clientState is also
    // what lets ct_init set up this context again.
    context->clientState = nullptr;
    context->releaseClientState = nullptr;
    releaseState(state);
}

}  // namespace halden
