// ValueTestSupport.h - typed values for the value-conversion tests, written as the bytes a host
// would pass: fixed-size values, UTF-16 and narrow texts, date records and decimal records.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DbInterface.h"

namespace valuetest {

using Bytes = std::vector<uint8_t>;

template <typename T>
Bytes bytesOf(const T& value) {
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// A UTF-16 text with its terminator.
inline Bytes wide(const std::u16string& text) {
    Bytes bytes((text.size() + 1) * sizeof(char16_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

// A narrow text with its terminator.
inline Bytes narrow(const std::string& text) {
    return Bytes(text.c_str(), text.c_str() + text.size() + 1);
}

inline Bytes record(int32_t day, int32_t seconds, uint32_t nanoseconds = 0) {
    return bytesOf(DateRecord{day, seconds, nanoseconds});
}

inline Bytes decimal(uint8_t sign, uint8_t scale, uint32_t high, uint64_t low,
                     uint16_t reserved = kDecimalReserved) {
    return bytesOf(DecimalRecord{reserved, scale, sign, high, low});
}

inline std::string hexOf(const uint8_t* bytes, size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0xF];
    }
    return hex;
}

inline std::string hexOf(const Bytes& bytes) {
    return hexOf(bytes.data(), bytes.size());
}

}  // namespace valuetest
