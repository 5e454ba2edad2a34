// LinuxOnly.h - a test whose behaviour holds only on Linux (its subject is a Linux mechanism, or
// something the Windows build does not have) skips itself on other systems, with the reason
// beside the mark: N3V_LINUX_ONLY("runs a shell script");
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
#define N3V_LINUX_ONLY(reason) GTEST_SKIP() << "Linux only: " << (reason)
#else
#define N3V_LINUX_ONLY(reason) static_cast<void>(reason)
#endif
