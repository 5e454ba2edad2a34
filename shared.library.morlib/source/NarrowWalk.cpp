// NarrowWalk.cpp - the code-page part of narrow walking: mblen over no more bytes than the text
// holds before its terminator.
#include "NarrowWalk.h"

#include <cstring>

#include "morlib/SMBChar.h"
#include "platform/CRuntime.h"

namespace MorlibKQ500::internal {

int mbLengthAt(const char* at) {
    if (*at == 0) return 0;
    return platform::crt::mblen(at, strnlen(at, SMBChar::kMaxBytes));
}

}  // namespace MorlibKQ500::internal
