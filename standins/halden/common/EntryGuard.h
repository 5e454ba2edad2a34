// EntryGuard.h - no C++ exception leaves an entry point of these libraries: each body runs in
// guarded(), which answers the entry's failure for any exception the body lets out, after
// telling the reporter why (a client message, where there is a connection to hold it).
#pragma once

#include <new>
#include <utility>

namespace halden {

enum class EntryFault { OutOfMemory, Other };

template <typename Answer, typename Body>
Answer guarded(Answer failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <typename Answer, typename Body, typename Report>
Answer guarded(Answer failure, Body&& body, Report&& report) noexcept {
    EntryFault fault = EntryFault::Other;
    try {
        return body();
    } catch (const std::bad_alloc&) {
        fault = EntryFault::OutOfMemory;
    } catch (...) {
    }
    try {
        report(fault);
    } catch (...) {
        // Not even the report could be made: the answer says it all.
    }
    return failure;
}

// The same for entries without an answer.
template <typename Body>
void guardedVoid(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace halden
