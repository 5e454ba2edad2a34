// StringAllocationFault.h - a switch for tests: string blocks are refused after a given number of
// further allocations, so that the behaviour of a failed allocation can be seen.
#pragma once

namespace MorlibKQ500::testhooks {

// The next `allowed` block allocations and resizes succeed, every later one throws
// SBadAllocation; a negative count switches the fault off.
void FailStringAllocationsAfter(int allowed);

}  // namespace MorlibKQ500::testhooks
