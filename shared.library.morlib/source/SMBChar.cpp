// SMBChar.cpp - one multibyte character: taken from a text, measured and compared in the current
// code page.
#include "morlib/SMBChar.h"

#include <algorithm>
#include <cstring>

#include "NarrowWalk.h"
#include "morlib/BoundedCopy.h"
#include "platform/CRuntime.h"

namespace MorlibKQ500 {

SMBChar::SMBChar(const char* at) {
    if (at == nullptr) return;
    copyNarrowN(bytes_, at, internal::charBytesAt(at));
}

int SMBChar::getLength() const {
    if (isEmpty()) return 0;
    if (static_cast<unsigned char>(bytes_[0]) < 0x80) return 1;
    return platform::crt::mblen(bytes_, kMaxBytes);
}

uint32_t SMBChar::getByteCount() const {
    int length = getLength();
    if (length < 0) return 1;
    return static_cast<uint32_t>(length);
}

bool SMBChar::operator==(const SMBChar& other) const {
    size_t compared = std::max(getLength(), 1);
    return std::memcmp(bytes_, other.bytes_, compared) == 0;
}

}  // namespace MorlibKQ500
