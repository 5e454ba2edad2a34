// HostByteOrder.h - whether the machine stores the high byte of a word first, which the UTF-16
// column reader needs to narrow text; the process's one answer is among the driver's statics.
#pragma once

#include <cstdint>
#include <cstring>

// 1 when the first byte in memory of the 32-bit integer 1 is 0, else 0.
inline uint8_t FirstByteOfOneIsZero() {
    const uint32_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 0 ? 1 : 0;
}

// Built by the driver's static initialisers from FirstByteOfOneIsZero.
extern uint8_t g_bigEndianHost;
