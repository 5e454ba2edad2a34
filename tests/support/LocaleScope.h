// LocaleScope.h - the user's and the thread's locales set for one test and cleared at its end,
// so that no result depends on the machine's locale or on another test's.
#pragma once

#include <cstdint>

#include "platform/Overrides.h"

// The user's and the thread's locales until the end of the scope.
class LocaleScope {
  public:
    explicit LocaleScope(uint32_t lcid) {
        platform::setUserLocaleOverride(lcid);
        platform::setThreadLocaleOverride(lcid);
    }
    ~LocaleScope() {
        platform::setUserLocaleOverride(0);
        platform::setThreadLocaleOverride(0);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
};

// The thread's locale only, until the end of the scope.
class ThreadLocaleScope {
  public:
    explicit ThreadLocaleScope(uint32_t lcid) { platform::setThreadLocaleOverride(lcid); }
    ~ThreadLocaleScope() { platform::setThreadLocaleOverride(0); }
    ThreadLocaleScope(const ThreadLocaleScope&) = delete;
    ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;
};
