// ConnectionRegistry.h - the live connection and command handles of the process.
#pragma once

#include "HandleRegistry.h"

struct HalConnection;
struct HalCommand;

namespace halden {

HandleRegistry<HalConnection>& connectionRegistry();
HandleRegistry<HalCommand>& commandRegistry();

}  // namespace halden
