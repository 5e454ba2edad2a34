// LibMain.h - what the legacy driver's attach routine keeps for the rest of the driver: its own
// module, which owns the language-library cache. LibMain itself is declared with the entry points
// (olddb/LegacyEntryPoints.h), since the driver's entry routine runs it.
#pragma once

#include "platform/Module.h"

// The module handle given on process attach; null before.
extern platform::ModuleHandle g_legacyInstance;
