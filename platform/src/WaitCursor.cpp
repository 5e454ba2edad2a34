// WaitCursor.cpp - the process's wait-cursor level and show count.
#include "platform/WaitCursor.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<int> g_waitDepth{0};
std::atomic<uint64_t> g_waitShows{0};

}  // namespace

void beginWaitCursor() {
    g_waitDepth.fetch_add(1);
    g_waitShows.fetch_add(1);
}

void endWaitCursor() {
    int depth = g_waitDepth.load();
    while (depth > 0 && !g_waitDepth.compare_exchange_weak(depth, depth - 1)) {
    }
}

int waitCursorDepth() { return g_waitDepth.load(); }

uint64_t waitCursorShowCount() { return g_waitShows.load(); }

}  // namespace platform
