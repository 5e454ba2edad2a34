// PosixCalls.h - the few POSIX calls the stand-ins make (whole-file locks, descriptors, the host
// name, the thread-safe local time): here the system's own. Windows has shims of its own.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

// Opens a file without text-mode line ends where a system has them; this one has none.
#ifndef O_BINARY
#define O_BINARY 0
#endif
