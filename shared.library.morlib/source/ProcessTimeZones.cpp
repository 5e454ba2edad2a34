// ProcessTimeZones.cpp - the process's local and UTC zones: each made once, on first use, under
// its own spin lock, then read through a published pointer without a lock.
#include <atomic>

#include "morlib/STimeZone.h"
#include "morlib/SpinLock.h"

namespace MorlibKQ500 {
namespace {

constexpr char kSystemZone[] = "";
constexpr char kUtcZone[] = "UTC,0";

// One instantiation per description, each with its own lock, zone and pointer.
template <const char* Description>
const STimeZone& processZone() {
    static std::atomic<const STimeZone*> published{nullptr};
    if (const STimeZone* zone = published.load()) return *zone;
    static CSpinLock lock;
    lock.lock();
    CSpinLockGuard hold(&lock);
    static const STimeZone zone{SAnsiString(Description)};
    published.exchange(&zone);
    return zone;
}

}  // namespace

const STimeZone& getLocalTimeZone() {
    return processZone<kSystemZone>();
}

const STimeZone& getUtcTimeZone() {
    return processZone<kUtcZone>();
}

}  // namespace MorlibKQ500
