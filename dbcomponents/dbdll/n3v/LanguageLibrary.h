// LanguageLibrary.h - finding the language library of a language beside the driver's own file:
// "<base><language>.dll", then the same with the language cut to two characters, accepted only
// when its version answer is the one this driver knows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Module.h"

// The answer of an accepted library's GetResDllVersion.
inline constexpr uint32_t kResDllVersion = 0x08000000;

// The folder of a module's file path with its trailing separator, cut at the last '/' or '\'
// (a Windows module's path uses '\'); empty for a path without a folder (an unknown module's).
std::string FolderOfModulePath(const std::string& path);

// The loads of the counted path (nothing in the driver counts: the cache loads uncounted).
extern uint16_t g_resDllRefCount;

// The library for `language` in the folder of `owner`'s file, kept in `*slot`; `owner` itself
// when none is found (an empty language, a language that cannot be part of a file name, a
// missing or refused library). A slot that already holds a library answers it. Counted raises
// g_resDllRefCount for each library answered.
platform::ModuleHandle LoadResDllForLanguage(platform::ModuleHandle owner, const char* baseName,
                                             platform::ModuleHandle* slot, bool counted,
                                             const char* language);

// Frees the slot's library and clears the slot, unless counted loads of it remain (counted takes
// one back; uncounted drops them all). True when the slot is empty or was freed.
bool ReleaseResDll(platform::ModuleHandle* slot, bool counted);

// The library at `path` (".dll" names its ".so"), or null when it does not load, exports no
// GetResDllVersion, or answers another version (it is freed again).
platform::ModuleHandle LoadCheckedResDll(const char* path);
