// RegistryText.h - reading one text setting of the driver from the registry, the current user's
// value first, then the local machine's.
#pragma once

#include <cstdint>

// Reads the text value `valueName` of the key `rootPath` joined with `subKey` (the sub-key brings
// its own leading '\') into `buffer` (room for `bufferSize` bytes), from the current user's key,
// else from the local machine's. Only string values count, and the text is always terminated: a
// value that does not fit with its terminator is not read. Answers 1 when a value was read, else
// 0: the buffer is then empty, or untouched for a null argument, a size of 0, or a joined key path
// longer than 511 characters.
int ReadRegistryString(const char* rootPath, const char* subKey, const char* valueName,
                       char* buffer, uint32_t bufferSize);
