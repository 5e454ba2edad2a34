// LegacyStringIds.h - the ids of the legacy driver's strings, loaded from the module of the
// calling thread's language (the texts are in dbdll/resources/legacy).
#pragma once

#include <cstdint>

inline constexpr uint32_t kStringDatabaseTypeName = 123;  // "Halden Server"
