// ExportGuard.h - the one guard around the body of every extern "C" function the driver exports:
// the Db* functions, IsThreadSafe, DllMain and the dialog procedures. The host calls them across
// a C boundary, so no C++ exception may leave them; each answers its own failure value instead.
#pragma once

#include <new>
#include <utility>

// Runs `body` and answers what it answers. Memory that runs out anywhere inside (std::bad_alloc,
// the support library's SBadAllocation among them) answers `outOfMemory`; any other exception
// answers `otherFailure`. The body keeps the state as it was before the call when it throws, so
// the caller sees a failure that changed nothing.
template <typename Result, typename Body>
Result GuardExport(Result outOfMemory, Result otherFailure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (...) {
        return otherFailure;
    }
}

// The same for an export whose only failure value is one word (IsThreadSafe, DllMain, a dialog
// procedure: 0).
template <typename Result, typename Body>
Result GuardExport(Result failure, Body&& body) noexcept {
    return GuardExport(failure, failure, std::forward<Body>(body));
}
