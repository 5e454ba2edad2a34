// ConnectionRegistry.cpp - the two registries, built on first use.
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
