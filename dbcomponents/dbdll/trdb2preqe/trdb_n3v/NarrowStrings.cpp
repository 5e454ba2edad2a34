// NarrowStrings.cpp - narrow comparison and bounded copy, stepping by the characters of the
// conversion's own code page, so that a cut never leaves half a character.
#include "NarrowStrings.h"

#include <cstring>

#include "platform/CodePage.h"

int CompareStringsNullSafe(const char* a, const char* b) {
    const int order = std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

char* CopyMbcsBounded(char* target, const char* source, size_t targetSize, uint32_t codePage) {
    if (target == nullptr || targetSize == 0) return nullptr;
    if (source == nullptr) source = "";
    const size_t length = platform::wholeCharactersWithin(codePage, source, targetSize - 1);
    std::memmove(target, source, length);
    target[length] = '\0';
    return target;
}
