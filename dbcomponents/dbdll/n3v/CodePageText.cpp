// CodePageText.cpp - the two code-page conversions over the platform's converters. The first
// character is cleared before converting, so a failed conversion leaves an empty text behind, never
// a partial one without a terminator.
#include "CodePageText.h"

#include "platform/CodePage.h"

using platform::kWithTerminator;

char16_t* WideFromCodePage(char16_t* destination, const char* source, size_t destinationChars,
                           uint32_t codePage) {
    if (destination == nullptr || source == nullptr || destinationChars == 0) return nullptr;
    destination[0] = u'\0';
    if (platform::narrowToWide(codePage, source, kWithTerminator, destination, destinationChars) ==
        0) {
        destination[0] = u'\0';
        return nullptr;
    }
    return destination;
}

char* NarrowFromCodePage(char* destination, const char16_t* source, size_t destinationBytes,
                         uint32_t codePage) {
    if (destination == nullptr || source == nullptr || destinationBytes == 0) return nullptr;
    destination[0] = '\0';
    if (platform::wideToNarrow(codePage, source, kWithTerminator, destination, destinationBytes) ==
        0) {
        destination[0] = '\0';
        return nullptr;
    }
    return destination;
}
