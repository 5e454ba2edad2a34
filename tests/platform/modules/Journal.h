// Journal.h - a record of what the platform tests' modules were told, kept in a library that
// stays loaded, so that even a module that has been unloaded leaves its account behind.
#pragma once

#include <string>

#include "platform/Abi.h"

namespace journal {

// Appends one line.
DB_EXPORT void record(const std::string& line);

// Every line since the last take, joined by "; ", and forgets them.
DB_EXPORT std::string take();

}  // namespace journal
