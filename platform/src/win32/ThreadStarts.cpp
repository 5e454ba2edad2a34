// ThreadStarts.cpp - which threads of the process have started: the platform's DllMain hears each
// thread's attach once its start is complete and its detach when it ends; a thread the system
// lists that is not among them is still starting (or already ending).
#include "platform/ThreadStartTestHooks.h"

#include <windows.h>

#include <tlhelp32.h>

#include <unordered_set>

#include "ThreadStarts.h"

namespace platform {
namespace {

constinit SRWLOCK g_startedLock = SRWLOCK_INIT;

// Made on first use and never destroyed: DllMain may use it after the static destructors ran.
std::unordered_set<DWORD>& startedThreads() {
    static auto* started = new std::unordered_set<DWORD>;
    return *started;
}

bool hasStarted(DWORD thread) {
    AcquireSRWLockShared(&g_startedLock);
    bool started = startedThreads().count(thread) != 0;
    ReleaseSRWLockShared(&g_startedLock);
    return started;
}

// Whether the system lists a thread of this process, other than the calling one, that has not
// started. Answers false when the list cannot be read.
bool anyThreadStarting() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    const DWORD process = GetCurrentProcessId();
    const DWORD self = GetCurrentThreadId();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    bool starting = false;
    for (BOOL more = Thread32First(snapshot, &entry); more && !starting;
         more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != process || entry.th32ThreadID == self) continue;
        starting = !hasStarted(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return starting;
}

}  // namespace

namespace detail {

void noteThreadStarted() {
    AcquireSRWLockExclusive(&g_startedLock);
    startedThreads().insert(GetCurrentThreadId());
    ReleaseSRWLockExclusive(&g_startedLock);
}

void noteThreadEnding() {
    AcquireSRWLockExclusive(&g_startedLock);
    startedThreads().erase(GetCurrentThreadId());
    ReleaseSRWLockExclusive(&g_startedLock);
}

}  // namespace detail

namespace test {

void waitForStartingThreads(uint32_t timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (anyThreadStarting() && GetTickCount64() < deadline) Sleep(1);
}

}  // namespace test
}  // namespace platform
