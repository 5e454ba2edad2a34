// BadAllocation.cpp - throws the library's out-of-memory exception from one place, so that the
// throw sites stay one call each.
#include "morlib/BadAllocation.h"

namespace MorlibKQ500 {

void ThrowBadAllocation() {
    throw SBadAllocation();
}

}  // namespace MorlibKQ500
