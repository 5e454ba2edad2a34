// PosixCalls.cpp - the shims of PosixCalls.h over the system's file locks and computer name.
#include "PosixCalls.h"

#include <windows.h>

int flock(int descriptor, int operation) {
    if (operation != LOCK_EX) return -1;
    auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (file == INVALID_HANDLE_VALUE) return -1;
    OVERLAPPED whole{};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) ? 0 : -1;
}

int gethostname(char* name, size_t size) {
    DWORD length = static_cast<DWORD>(size);
    return GetComputerNameExA(ComputerNameDnsHostname, name, &length) ? 0 : -1;
}
