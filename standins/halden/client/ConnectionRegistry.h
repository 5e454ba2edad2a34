// ConnectionRegistry.h - the live connection and command handles of the process, kept apart so
// that a command given where a connection is expected is refused too.
#pragma once

#include "HandleRegistry.h"

struct HalConnection;
struct HalCommand;

namespace halden {

HandleRegistry<HalConnection>& connectionRegistry();
HandleRegistry<HalCommand>& commandRegistry();

}  // namespace halden
