// ValueBytes.h - values read from and written to the bytes of a caller's buffer, which need not
// be aligned for the value's type.
#pragma once

#include <cstring>

template <typename T>
T LoadValue(const void* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <typename T>
void StoreValue(void* bytes, const T& value) {
    std::memcpy(bytes, &value, sizeof value);
}
