// PosixCalls.h - the few POSIX calls the stand-ins make, as small shims over Windows' own calls:
// a whole-file lock, descriptors that no child inherits, the host name, the thread-safe local
// time. Declared here, defined apart, so that no stand-in source sees the system's headers.
#pragma once

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>

// A descriptor that a child process does not inherit.
#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif

// flock: an exclusive lock of the whole file, waiting for it; released when the file is closed.
#ifndef LOCK_EX
#define LOCK_EX 2
#endif
int flock(int descriptor, int operation);

// The computer's host name, terminated; 0, or -1 when it does not fit.
int gethostname(char* name, size_t size);

#ifndef _POSIX_THREAD_SAFE_FUNCTIONS
inline struct tm* localtime_r(const time_t* seconds, struct tm* out) {
    return localtime_s(out, seconds) == 0 ? out : nullptr;
}
#endif
