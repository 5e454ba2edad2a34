// SecureMemory.cpp - secureZeroMemory through the system's clearing that the compiler may not
// take out.
#include "platform/SecureMemory.h"

#include <windows.h>

namespace platform {

void secureZeroMemory(void* memory, size_t size) {
    if (memory != nullptr) SecureZeroMemory(memory, size);
}

}  // namespace platform
