// ContextSlots.h - the contexts of the common-services library: records in a fixed table of its
// own memory, never freed, so that a pointer is known for a live context without following it:
// a stale or made-up one is refused, never read.
#pragma once

#include <cstddef>

#include "common/ContextRecord.h"

namespace halden {

// A free slot made a context of the version; null when every slot is taken.
HalContext* takeContextSlot(int32_t version);
// True for a pointer to a slot that holds a context now.
bool isContextSlot(const HalContext* context);
// Frees a live context's slot (its client state released first); false for any other pointer.
bool releaseContextSlot(HalContext* context);

// As many contexts as a process has at once: one a client connection of the driver.
inline constexpr size_t kMaxContexts = 4096;

}  // namespace halden
