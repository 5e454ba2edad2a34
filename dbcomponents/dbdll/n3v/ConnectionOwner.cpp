// ConnectionOwner.cpp - making an owner token without letting a failed allocation escape.
#include "ConnectionOwner.h"

#include <new>

#include "olddb/LegacyTypes.h"

namespace {

// The status the logon sees when no token could be made.
constexpr uint32_t kOwnerNotCreated = kLegacyNotSupported;

}  // namespace

ConnectionOwner* CreateConnectionOwner(const char* name, uint32_t* status) {
    (void)name;
    auto* owner = new (std::nothrow) ConnectionOwner;
    if (status != nullptr) *status = owner != nullptr ? kLegacyOk : kOwnerNotCreated;
    return owner;
}
