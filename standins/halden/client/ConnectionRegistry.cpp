// ConnectionRegistry.cpp - the two registries, built on first use; every ct_ entry point asks them
// before it follows a handle.
#include "ConnectionRegistry.h"

namespace halden {

HandleRegistry<HalConnection>& connectionRegistry() {
    static HandleRegistry<HalConnection> registry;
    return registry;
}

HandleRegistry<HalCommand>& commandRegistry() {
    static HandleRegistry<HalCommand> registry;
    return registry;
}

}  // namespace halden
