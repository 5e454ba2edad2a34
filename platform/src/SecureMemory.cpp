// SecureMemory.cpp - secureZeroMemory through the C library's clearing that the compiler may not
// take out.
#include "platform/SecureMemory.h"

#include <string.h>

namespace platform {

void secureZeroMemory(void* memory, size_t size) {
    if (memory != nullptr) explicit_bzero(memory, size);
}

}  // namespace platform
