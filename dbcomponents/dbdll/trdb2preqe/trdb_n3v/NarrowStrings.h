// NarrowStrings.h - the driver interface's helpers for the narrow texts it hands to the legacy
// driver: a null-safe comparison, and the bounded copy into a fixed field that never splits a
// character of the text's code page.
#pragma once

#include <cstddef>
#include <cstdint>

// Compares byte by byte as unsigned values, a null text counting as empty: -1, 0 or 1.
int CompareStringsNullSafe(const char* a, const char* b);

// Copies whole characters of `codePage` (0: the ANSI code page; double-byte pairs and UTF-8
// sequences alike) from `source` while they fit into `target` with its terminator, then
// terminates. A null source copies the empty text. Answers the target; null, with nothing
// written, for a null target or a size of 0.
char* CopyMbcsBounded(char* target, const char* source, size_t targetSize, uint32_t codePage);
