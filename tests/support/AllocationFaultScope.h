// AllocationFaultScope.h - refuses string block allocations after a given number for one test,
// and switches the fault off again however the test ends.
#pragma once

#include "morlib/StringAllocationFault.h"

class AllocationFaultScope {
  public:
    explicit AllocationFaultScope(int allowed) {
        MorlibKQ500::testhooks::FailStringAllocationsAfter(allowed);
    }
    ~AllocationFaultScope() { MorlibKQ500::testhooks::FailStringAllocationsAfter(-1); }
    AllocationFaultScope(const AllocationFaultScope&) = delete;
    AllocationFaultScope& operator=(const AllocationFaultScope&) = delete;
};
