// ThreadSlotRelease.h - the one thing the loader asks of the thread slots: forget the slots of a
// module that is being unloaded.
#pragma once

#include "platform/Module.h"

namespace platform::detail {

// Releases every slot `module` owns, as freeThreadSlot would.
void releaseThreadSlotsOwnedBy(ModuleHandle module);

}  // namespace platform::detail
