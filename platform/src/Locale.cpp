// Locale.cpp - the user and thread locale identifiers and their test overrides.
#include "platform/Locale.h"

#include <atomic>

#include "platform/Overrides.h"

namespace platform {
namespace {

constexpr uint32_t kNoOverride = 0;

std::atomic<uint32_t>& userLocaleOverride() {
    static std::atomic<uint32_t> lcid{kNoOverride};
    return lcid;
}

std::atomic<uint32_t>& threadLocaleOverride() {
    static std::atomic<uint32_t> lcid{kNoOverride};
    return lcid;
}

}  // namespace

uint32_t userLocale() {
    uint32_t lcid = userLocaleOverride().load();
    return lcid != kNoOverride ? lcid : kDefaultUserLocale;
}

uint32_t threadLocale() {
    uint32_t lcid = threadLocaleOverride().load();
    return lcid != kNoOverride ? lcid : userLocale();
}

void setUserLocaleOverride(uint32_t lcid) {
    userLocaleOverride().store(lcid);
}

void setThreadLocaleOverride(uint32_t lcid) {
    threadLocaleOverride().store(lcid);
}

}  // namespace platform
