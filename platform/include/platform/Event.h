// Event.h - manual-reset events: once set, an event lets every waiter through until it is reset.
// Handles are checked on every call, so a stale or foreign handle fails instead of crashing.
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// An event handle; null means none. Opaque: it names an event, it does not point at one.
struct EventObject;
using EventHandle = EventObject*;

// Answers of a wait, with the Windows wait codes as their values (callers report them as numbers).
enum class WaitResult : uint32_t {
    Signalled = 0,
    TimedOut = 0x102,
    Failed = 0xFFFFFFFFu,
};

// A time-out that never expires.
inline constexpr uint32_t kInfiniteWait = 0xFFFFFFFFu;

// A new manual-reset event, signalled or not; null when it cannot be made.
PLATFORM_API EventHandle createEvent(bool initiallySignalled);

// Signals the event: every waiter proceeds, and so does every wait until the event is reset.
// Answers false for a null or unknown handle.
PLATFORM_API bool setEvent(EventHandle event);

// Makes the event non-signalled. Answers false for a null or unknown handle.
PLATFORM_API bool resetEvent(EventHandle event);

// Waits until the event is signalled or `timeoutMs` milliseconds have passed (0 only tests it,
// kInfiniteWait never times out). Answers Failed for a null or unknown handle.
PLATFORM_API WaitResult waitForEvent(EventHandle event, uint32_t timeoutMs);

// Destroys the handle; a wait already running on it keeps the event until the wait ends. Answers
// false for a null or unknown handle (one closed already among them).
PLATFORM_API bool closeEvent(EventHandle event);

}  // namespace platform
