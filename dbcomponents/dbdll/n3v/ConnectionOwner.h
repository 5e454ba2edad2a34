// ConnectionOwner.h - the owner token of a logged-on connection: an empty object whose presence
// tells the connection's readers that their texts go to a host (the logon dialog's temporary
// connection has none).
#pragma once

#include <cstdint>

struct ConnectionOwner {};

// A new owner token, which the connection made with it deletes. When it cannot be allocated,
// `*status` (may be null) becomes 8 and the answer is null; otherwise `*status` becomes 0. The
// name is not read.
ConnectionOwner* CreateConnectionOwner(const char* name, uint32_t* status);
