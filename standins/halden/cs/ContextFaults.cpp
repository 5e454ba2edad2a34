// ContextFaults.cpp - the failing-allocation switch of cs_ctx_alloc and its exported setter, an
// atomic flag taken once.
#include "cs/ContextFaults.h"

#include <atomic>

#include "halden/control.h"
#include "platform/Abi.h"

namespace halden {
namespace {
std::atomic<bool>& contextAllocationFault() {
    static std::atomic<bool> fault{false};
    return fault;
}
}  // namespace

bool takeContextAllocationFault() {
    return contextAllocationFault().exchange(false);
}

}  // namespace halden

extern "C" DB_EXPORT void hal_ctl_fail_next_context(void) {
    halden::contextAllocationFault().store(true);
}
