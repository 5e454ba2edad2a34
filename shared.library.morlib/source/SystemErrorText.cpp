// SystemErrorText.cpp - the calling thread's last error code and the messages of the codes the
// library's calls can leave behind, worded as the system words them.
#include "morlib/SystemErrorText.h"

namespace MorlibKQ500 {
namespace {

struct ErrorMessage {
    uint32_t code;
    const char* text;
};

constexpr ErrorMessage kErrorMessages[] = {
    {kErrorSuccess, "The operation completed successfully."},
    {kErrorFileNotFound, "The system cannot find the file specified."},
    {kErrorPathNotFound, "The system cannot find the path specified."},
    {kErrorAccessDenied, "Access is denied."},
    {kErrorInvalidHandle, "The handle is invalid."},
    {kErrorSharingViolation,
     "The process cannot access the file because it is being used by another process."},
    {kErrorDiskFull, "There is not enough space on the disk."},
    {kErrorModuleNotFound, "The specified module could not be found."},
    {kErrorProcedureNotFound, "The specified procedure could not be found."},
};

// A plain word per thread: nothing to destroy at thread exit.
thread_local uint32_t t_lastError = kErrorSuccess;

}  // namespace

uint32_t getLastSystemError() {
    return t_lastError;
}

void setLastSystemError(uint32_t code) {
    t_lastError = code;
}

SAnsiString getSystemErrorText(uint32_t code) {
    if (code == kLastSystemError) code = t_lastError;
    for (const ErrorMessage& message : kErrorMessages) {
        if (message.code == code) return SAnsiString(message.text);
    }
    return SAnsiString();
}

}  // namespace MorlibKQ500
