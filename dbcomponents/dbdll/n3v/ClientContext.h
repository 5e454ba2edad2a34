// ClientContext.h - the client-library context of one connection: allocated by the
// common-services library, initialised by the client library, dropped when the connection ends.
#pragma once

#include <cstdint>

#include "ClientLibrary.h"
#include "olddb/LegacyTypes.h"
#include "platform/Sync.h"

// Held around every ct_init, so that contexts are initialised one at a time. The legacy attach
// routine creates it on process attach and deletes it on process detach; null outside.
extern platform::CriticalSection* g_clientInitLock;

class ClientContext {
  public:
    // Closed; asks for the current library version when both loaders found their libraries under
    // the first names, else for the earlier one.
    ClientContext();
    // Closes.
    ~ClientContext();
    ClientContext(const ClientContext&) = delete;
    ClientContext& operator=(const ClientContext&) = delete;

    // Allocates and initialises the context: kLegacyOk (also when already open), or
    // kLegacyOutOfMemory when it cannot be allocated or initialised (the context stays closed),
    // also when the client libraries are not loaded or the init lock does not exist.
    LegacyStatus Open();
    // Ends and drops the context when it is open; always kLegacyOk, and closed afterwards.
    LegacyStatus Close();

    // The common-services context, null while closed.
    HalContext* context() const { return context_; }

  private:
    HalContext* context_ = nullptr;
    int32_t version_;
};
