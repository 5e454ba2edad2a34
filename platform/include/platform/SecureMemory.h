// SecureMemory.h - clearing memory that held a secret (a password), so that the memory keeps
// nothing of it once it is freed or reused; the stores are never left out as dead.
#pragma once

#include <cstddef>

#include "platform/Abi.h"

namespace platform {

PLATFORM_API void secureZeroMemory(void* memory, size_t size);

}  // namespace platform
