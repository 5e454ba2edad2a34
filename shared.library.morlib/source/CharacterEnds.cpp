// CharacterEnds.cpp - finding the last character of narrow text by walking it in the current code
// page: in a double-byte code page a trail byte may have the value of '\' or '/'.
#include "CharacterEnds.h"

#include "NarrowWalk.h"

namespace MorlibKQ500::internal {

const char* lastCharAt(const char* text) {
    const char* last = text;
    for (const char* at = text; *at != 0; at += charBytesAt(at)) last = at;
    return last;
}

bool isCharAt(const char* at, char c) {
    return *at == c && charBytesAt(at) == 1;
}

}  // namespace MorlibKQ500::internal
