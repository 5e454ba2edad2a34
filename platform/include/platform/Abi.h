// Abi.h - the binary contract every module of the process shares: the 32-bit build, the standard
// Windows calling convention of exported entries, and which symbols a module exports.
#pragma once

#include <cstdint>

static_assert(sizeof(void*) == 4, "N3V is built for 32-bit x86: records and offsets assume 4-byte pointers");

// The calling convention of every exported Db* function, legacy entry point and DllMain.
#define DB_API __attribute__((stdcall))

// DB_EXPORT marks a symbol that a module exports by name; everything else stays hidden.
// PLATFORM_API marks the functions of the platform library itself (one per process). Windows
// ignores visibility: a DLL exports what it declares so, and its users import it.
// DB_API_SYMBOL(name, bytes) is the symbol of a DB_API function whose arguments take `bytes`
// bytes, as an alias names it: Windows' stdcall symbols carry the count ("DbFreeString@4").
#if defined(_WIN32)
#define DB_EXPORT __declspec(dllexport)
#if defined(n3vplatform_EXPORTS)  // defined by the build while it compiles the platform library
#define PLATFORM_API __declspec(dllexport)
#else
#define PLATFORM_API __declspec(dllimport)
#endif
#define DB_API_SYMBOL(name, bytes) #name "@" #bytes
#else
#define DB_EXPORT __attribute__((visibility("default")))
#define PLATFORM_API __attribute__((visibility("default")))
#define DB_API_SYMBOL(name, bytes) #name
#endif

// Reasons passed to a module's entry routine, as the loader gives them.
namespace platform {
inline constexpr uint32_t kProcessDetach = 0;
inline constexpr uint32_t kProcessAttach = 1;
inline constexpr uint32_t kThreadAttach = 2;
inline constexpr uint32_t kThreadDetach = 3;

using ModuleEntry = int DB_API (*)(void* module, uint32_t reason, void* reserved);
}  // namespace platform
