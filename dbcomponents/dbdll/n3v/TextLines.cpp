// TextLines.cpp - a line feed is one byte in every code page the driver reads, and never the
// trail byte of a double-byte character, so the bytes are searched as they come.
#include "TextLines.h"

#include <cstring>

int SplitAtLineFeed(char* text, char** rest) {
    if (text == nullptr) return 0;
    char* lineFeed = std::strchr(text, '\n');
    if (lineFeed == nullptr) return 0;
    *lineFeed = '\0';
    if (rest != nullptr) *rest = lineFeed + 1;
    return 1;
}

void TrimLineEnds(char* text) {
    if (text == nullptr) return;
    size_t length = std::strlen(text);
    if (length < 2) return;
    while (length > 0) {
        const char last = text[length - 1];
        if (last != ' ' && last != '\n' && last != '\r') break;
        text[--length] = '\0';
    }
}
