// Clock.cpp - the system clock in UTC milliseconds, and its test override.
#include "platform/Clock.h"

#include <atomic>
#include <chrono>

#include "platform/Overrides.h"

namespace platform {
namespace {

// Answers UTC milliseconds from the system clock, or a fixed time held in process-wide atomics
// from when an override is set until it is cleared.
struct ClockOverride {
    std::atomic<bool> set{false};
    std::atomic<int64_t> utcMilliseconds{0};
};

ClockOverride& clockOverride() {
    static ClockOverride instance;
    return instance;
}

}  // namespace

int64_t currentUtcMilliseconds() {
    if (clockOverride().set.load()) return clockOverride().utcMilliseconds.load();
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

void setClockOverride(int64_t utcMilliseconds) {
    // Value before flag: a reader that sees the flag set cannot then read the initial 0.
    clockOverride().utcMilliseconds.store(utcMilliseconds);
    clockOverride().set.store(true);
}

void clearClockOverride() {
    // The old value stays stored but is ignored while the flag is false.
    clockOverride().set.store(false);
}

}  // namespace platform
