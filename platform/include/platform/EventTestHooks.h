// EventTestHooks.h - failures on demand for tests of the code that uses events: each switch
// makes the next call of its kind in the process fail once, so that error paths can be reached.
#pragma once

#include "platform/Abi.h"

namespace platform::test {

// The next createEvent answers null.
PLATFORM_API void failNextEventCreation();

// The next waitForEvent on an event answers WaitResult::Failed at once, whatever the event's
// state (a wait on a null or unknown handle fails anyway and leaves the switch set).
PLATFORM_API void failNextEventWait();

// Clears both switches.
PLATFORM_API void clearEventFailures();

}  // namespace platform::test
