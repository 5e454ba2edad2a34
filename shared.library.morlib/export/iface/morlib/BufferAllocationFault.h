// BufferAllocationFault.h - a switch for tests: byte-buffer blocks are refused after a given
// number of further allocations, so that a failed allocation can be seen.
#pragma once

namespace MorlibKQ500::testhooks {

// The next `allowed` block allocations succeed, every later one fails; a negative count switches
// the fault off.
void FailBufferAllocationsAfter(int allowed);

}  // namespace MorlibKQ500::testhooks
