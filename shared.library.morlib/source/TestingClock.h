// TestingClock.h - the registry's testing clock: a switch read once per process and an offset
// in seconds read at every call, by which the current time is shifted for tests of the product.
#pragma once

#include "morlib/STimeInterval.h"

namespace MorlibKQ500::internal {

// "CheckTestingTimeOffset" of the product's "TESTING" key is a number other than 0; worked out
// at the first call of the process.
bool isTestingTimeOffsetEnabled();

// "TestingTimeOffset" of the same key, in seconds: 0 when it is missing, empty, not a number, or
// too large for its milliseconds to fit in 64 bits.
STimeInterval testingTimeOffset();

}  // namespace MorlibKQ500::internal
