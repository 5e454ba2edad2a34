// BadAllocation.h - the one out-of-memory answer of the support library: std::bad_alloc whose
// text is "bad allocation", thrown when a size does not fit or the heap refuses a block.
#pragma once

#include <new>

namespace MorlibKQ500 {

class SBadAllocation : public std::bad_alloc {
  public:
    const char* what() const noexcept override { return "bad allocation"; }
};

[[noreturn]] void ThrowBadAllocation();

}  // namespace MorlibKQ500
