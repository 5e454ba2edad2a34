// TimeZone.cpp - the current zone id: the test override, $TZ, or the machine's zone through ICU.
#include "platform/TimeZone.h"

#include <unicode/ucal.h>

#include <cstdlib>
#include <mutex>

#include "platform/CodePage.h"
#include "platform/Overrides.h"

namespace platform {
namespace {

// The zone id is worked out afresh on each call, so a changed override or environment counts from
// the next call on. The first source with a non-empty id wins, and the id is not checked here
// against the known zones.
constexpr int32_t kZoneIdCapacity = 128;

struct ZoneOverride {
    std::mutex lock;
    std::string zoneId;  // empty: none
};

ZoneOverride& zoneOverride() {
    static ZoneOverride instance;
    return instance;
}

std::string hostZoneId() {
    UChar zoneId[kZoneIdCapacity];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucal_getHostTimeZone(zoneId, kZoneIdCapacity, &status);
    // A length of exactly 128 is no failure to ICU, only a warning that the terminator did not
    // fit; it ends in "UTC" too.
    if (U_FAILURE(status) || length <= 0 || length >= kZoneIdCapacity) return "UTC";
    return wideToNarrow(kUtf8CodePage, std::u16string(zoneId, static_cast<size_t>(length)));
}

}  // namespace

std::string currentTimeZoneId() {
    {
        std::lock_guard<std::mutex> guard(zoneOverride().lock);
        // The copy is made while the lock is held.
        if (!zoneOverride().zoneId.empty()) return zoneOverride().zoneId;
    }
    const char* fromEnvironment = std::getenv("TZ");
    // ":Europe/Paris" gives "Europe/Paris"; a lone ":" becomes empty and falls through to the
    // host's zone.
    if (fromEnvironment != nullptr && *fromEnvironment == ':') ++fromEnvironment;
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    return hostZoneId();
}

void setTimeZoneOverride(const char* zoneId) {
    std::lock_guard<std::mutex> guard(zoneOverride().lock);
    zoneOverride().zoneId = zoneId != nullptr ? zoneId : "";
}

}  // namespace platform
