// TestingClock.cpp - the registry's testing clock (not yet read: the switch is off).
#include "TestingClock.h"

namespace MorlibKQ500::internal {

bool isTestingTimeOffsetEnabled() {
    return false;
}

STimeInterval testingTimeOffset() {
    return STimeInterval();
}

}  // namespace MorlibKQ500::internal
