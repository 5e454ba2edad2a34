// ExecuteOptionsCopy.h - how the legacy driver reads the caller's execute options: never more
// of the record than its size says, over a record of defaults.
#pragma once

#include <cstring>

#include "olddb/ExecuteOptions.h"

// The defaults with at most the first 28 bytes of `given` over them; the defaults alone for null.
inline ExecuteOptions CopyExecuteOptions(const ExecuteOptions* given) {
    ExecuteOptions copy;
    if (given == nullptr) return copy;
    const uint16_t size = given->size;
    std::memcpy(&copy, given, size < sizeof copy ? size : sizeof copy);
    return copy;
}
