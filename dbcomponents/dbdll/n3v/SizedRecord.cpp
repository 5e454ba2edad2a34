// SizedRecord.cpp - the copy of a size-prefixed record. The size words are read through memcpy:
// a caller's record may lie at any address.
#include "SizedRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

uint16_t sizeWord(const void* record) {
    uint16_t size = 0;
    std::memcpy(&size, record, sizeof size);
    return size;
}

}  // namespace

void CopySizedRecord(const void* source, void** destination) {
    if (destination == nullptr || *destination == nullptr) return;
    if (source == nullptr) {
        *destination = nullptr;
        return;
    }
    const uint16_t bytes = std::min(sizeWord(source), sizeWord(*destination));
    std::memmove(*destination, source, bytes);
}
