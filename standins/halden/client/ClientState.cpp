// ClientState.cpp - a context's client state: made by ct_init, released by ct_exit or by
// cs_ctx_drop through the release the context record carries.
#include "ClientState.h"

#include <new>

#include "ConnectionRegistry.h"
#include "HalConnection.h"
#include "common/ContextRecord.h"

namespace halden {
namespace {

void releaseState(void* state) {
    auto* client = static_cast<ClientState*>(state);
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
    if (!isLiveContext(context) || context->releaseClientState != &releaseState) return nullptr;
    return static_cast<ClientState*>(context->clientState);
}

bool initialiseClientState(HalContext* context, int32_t version) {
    auto* state = new (std::nothrow) ClientState;
    if (state == nullptr) return false;
    state->version = version;
    context->clientState = state;
    context->releaseClientState = &releaseState;
    return true;
}

void releaseClientState(HalContext* context) {
    ClientState* state = clientStateOf(context);
    if (state == nullptr) return;
    context->clientState = nullptr;
    context->releaseClientState = nullptr;
    releaseState(state);
}

}  // namespace halden
