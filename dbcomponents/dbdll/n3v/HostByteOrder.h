// HostByteOrder.h - whether the machine stores the high byte of a word first; the process's one
// answer is among the driver's statics. The UTF-16 column readers need no branch on it: they take
// the value's units in host order and narrow them through the code-page converter.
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
