// SystemErrorText.h - the system error codes the library's own calls leave behind, numbered as
// Windows numbers them, the calling thread's last one, and the system's text for each.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

inline constexpr uint32_t kErrorSuccess = 0;
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorPathNotFound = 3;
inline constexpr uint32_t kErrorAccessDenied = 5;
inline constexpr uint32_t kErrorInvalidHandle = 6;
inline constexpr uint32_t kErrorSharingViolation = 32;
inline constexpr uint32_t kErrorDiskFull = 112;
inline constexpr uint32_t kErrorModuleNotFound = 126;
inline constexpr uint32_t kErrorProcedureNotFound = 127;

// Passed to getSystemErrorText in place of a code: the calling thread's last error.
inline constexpr uint32_t kLastSystemError = 0xFFFFFFFF;

// The calling thread's last error: set by the library's calls that fail; kErrorSuccess until
// one has.
uint32_t getLastSystemError();
void setLastSystemError(uint32_t code);

// The system's message for `code` (kLastSystemError: for getLastSystemError()), without a line
// end; the empty text for a code the system has no message for.
SAnsiString getSystemErrorText(uint32_t code);

}  // namespace MorlibKQ500
