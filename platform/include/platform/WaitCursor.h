// WaitCursor.h - the wait cursor that long operations show: counted, so that nested operations
// keep it until the outermost one ends, and readable, so that tests can see it restored.
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// Shows the wait cursor, or keeps it shown one level deeper.
PLATFORM_API void beginWaitCursor();
// Ends one level; the normal cursor is back when the last level ends. Never goes below 0.
PLATFORM_API void endWaitCursor();

// Levels open now (0: the normal cursor), in the whole process.
PLATFORM_API int waitCursorDepth();
// How often beginWaitCursor has been called since the process started.
PLATFORM_API uint64_t waitCursorShowCount();

// The wait cursor for a scope.
class WaitCursorScope {
public:
    WaitCursorScope() { beginWaitCursor(); }
    ~WaitCursorScope() { endWaitCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

}  // namespace platform
