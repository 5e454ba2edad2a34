// Utf16Narrowing.h - UTF-16 column values, as the client library delivers them in bytes, turned
// into the narrow text of a code page.
#pragma once

#include <cstddef>
#include <cstdint>

// Narrows the UTF-16 text in the first `byteCount` bytes of `bytes` (host order, up to its first
// zero character) into `output` (room for `outputSize` bytes) in `codePage`: at most
// outputSize - 1 bytes, cut between whole characters, always terminated. `output` may be
// `bytes` itself. Answers the narrow bytes written; 0 (nothing written) for a null output or a
// size of 0.
size_t NarrowUtf16Bytes(const void* bytes, size_t byteCount, char* output, size_t outputSize,
                        uint32_t codePage);
