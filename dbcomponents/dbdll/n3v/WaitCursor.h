// WaitCursor.h - the wait cursor that long operations (logon, catalog listings, query execution,
// estimates) hold on the stack: shown while one lives, the cursor it replaced back after.
#pragma once

#include "platform/WaitCursor.h"

// The platform counts the levels, so a nested one keeps the cursor until the outermost ends.
using WaitCursor = platform::WaitCursorScope;
