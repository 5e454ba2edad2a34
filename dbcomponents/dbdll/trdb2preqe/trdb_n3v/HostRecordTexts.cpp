// HostRecordTexts.cpp - the texts, text arrays and extra bytes of the host records.
#include <cstring>

#include "HostRecords.h"

char16_t** CopyTextArray(uint32_t count, char16_t* const* texts) {
    if (texts == nullptr) return nullptr;
    char16_t** copy = NewPointerArray<char16_t>(count);
    if (copy == nullptr) return nullptr;
    // A failed copy leaves null, just as an absent text does, so the result alone cannot tell them
    // apart.
    for (uint32_t i = 0; i < count; ++i) copy[i] = DupWideString(texts[i]);
    return copy;
}

void FreeTextArray(uint32_t count, char16_t** texts) {
    if (texts == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) hostFree(texts[i]);
    hostFree(texts);
}

uint8_t* CopyBytes(const uint8_t* bytes, uint32_t length) {
    // Without the length test, hostAlloc(0) would return a real block instead of null.
    if (bytes == nullptr || length == 0) return nullptr;
    auto* copy = static_cast<uint8_t*>(hostAlloc(length));
    if (copy != nullptr) std::memcpy(copy, bytes, length);
    return copy;
}

bool CopyText(char16_t*& target, const char16_t* source) {
    // The old pointer is overwritten, not freed, so a target still owning a text would leak it.
    target = DupWideString(source);
    return target != nullptr || source == nullptr;
}
