// LegacyTestEntry.h - what the test program's entry routine saw of the last thread that exited
// holding a language: the platform tells the program, which owns the slots of the legacy code it
// links, as it tells the driver.
#pragma once

#include <cstdint>

#include "n3v/LanguageCode.h"

namespace legacytest {

struct ThreadDetachRecord {
    uint32_t count = 0;   // thread detaches so far
    LanguageCode before;  // the exiting thread's language as the detach began
    LanguageCode after;   // and once its entry was released
};

ThreadDetachRecord lastThreadDetach();

}  // namespace legacytest
