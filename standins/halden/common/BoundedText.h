// BoundedText.h - the one way text is written into a caller's fixed buffer here: cut to fit,
// always terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace halden {

// Copies at most capacity - 1 bytes of `text` and a terminator; answers the bytes copied. A null
// buffer or a capacity of 0 copies nothing.
inline size_t copyBounded(char* buffer, size_t capacity, std::string_view text) {
    if (buffer == nullptr || capacity == 0) return 0;
    size_t count = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

}  // namespace halden
