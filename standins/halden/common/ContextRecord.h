// ContextRecord.h - what a HalContext is: made by the common-services library, initialised by
// the client library, which hangs its own state on it and leaves a release for cs_ctx_drop. A
// context lies in a table of the common-services library's own (cs/ContextSlots.h); the client
// library asks that library whether a pointer is a live context before it reads one.
#pragma once

#include <cstdint>

#include "halden/client.h"

struct HalContext {
    uint32_t magic;
    int32_t version;
    // Set by ct_init: the client library's state for this context and how to release it. Both
    // libraries are built from these sources, so the record means the same to each.
    void* clientState;
    void (*releaseClientState)(void* state);
};

namespace halden {
inline constexpr uint32_t kContextMagic = 0x48434458u;  // "HCDX"

// The common-services library's export that answers 1 for a live context of its own and 0 for
// any other pointer, which it never follows: int32_t (const HalContext*).
inline constexpr const char* kContextCheckSymbol = "cs_ctx_live";
using ContextCheck = int32_t (*)(const HalContext*);

inline bool isSupportedVersion(int32_t version) {
    return version == HAL_VERSION_CURRENT || version == HAL_VERSION_EARLIER;
}
}  // namespace halden
