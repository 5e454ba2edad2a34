// LoaderRecords.h - what the loader keeps besides the modules themselves, the same on every
// system: the calling thread's last load error, the process's error mode and the count of load
// calls that the test hook reports.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::detail {

// The reason a load fails when the module refuses its process attach, the same on every system.
inline constexpr std::string_view kRefusedAttach = "the module refused process attach";

// Keeps `reason` (cut to fit) as the calling thread's last load error.
void setLoadError(std::string_view reason);

// Counts one loadLibrary call, found or not; false, with the load error set, when it names no
// module (a null or empty name).
bool countLoadLibraryCall(const char* name);

// Copies `text` into `out` (room for `size` bytes, at least 1), cut to fit and terminated;
// answers the bytes written without the terminator.
size_t copyTerminated(std::string_view text, char* out, size_t size);

}  // namespace platform::detail
