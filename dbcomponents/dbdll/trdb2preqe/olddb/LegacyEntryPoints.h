// LegacyEntryPoints.h - the prototype of every entry point of the legacy driver. The driver
// interface's entry-point table takes its slot types from them (decltype(&SQL...)), so a slot and
// its entry cannot disagree on the arguments.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "platform/Abi.h"

// Every entry point is an ordinary C++ function with the standard Windows calling convention,
// answers a LegacyStatus and takes the caller's error-text buffer last (all but the language
// setter), in this form:
//
//   LegacyStatus DB_API SQLGetDriverVersion(uint16_t* major, uint16_t* minor,
//                                           ErrorTextBuffer error);
//
// Each entry point is declared here by the change that builds it.
