// ProcessTimeZones.cpp - the process's local and UTC zones: each made once, on first use, under
// its own spin lock, then read through a published pointer without a lock.
#include "PublishedOnce.h"
#include "morlib/STimeZone.h"

namespace MorlibKQ500 {
namespace {

constexpr char kSystemZone[] = "";
constexpr char kUtcZone[] = "UTC,0";

// The zones live until the process ends; their destructors are registered for its exit.
template <const char* Description>
const STimeZone* makeZone() {
    static const STimeZone zone{SAnsiString(Description)};
    return &zone;
}

}  // namespace

const STimeZone& getLocalTimeZone() {
    return internal::publishedOnce<STimeZone, makeZone<kSystemZone>>();
}

const STimeZone& getUtcTimeZone() {
    return internal::publishedOnce<STimeZone, makeZone<kUtcZone>>();
}

}  // namespace MorlibKQ500
