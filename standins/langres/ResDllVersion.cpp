// ResDllVersion.cpp - the version answer of a legacy language library, by which the driver
// accepts it (N3V_RES_DLL_VERSION is set per library by the build).
#include <cstdint>

#include "platform/Abi.h"

extern "C" DB_EXPORT uint32_t DB_API GetResDllVersion() { return N3V_RES_DLL_VERSION; }
