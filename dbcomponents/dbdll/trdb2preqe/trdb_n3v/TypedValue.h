// TypedValue.h - copies and releases of values by their type, for the host records and the
// converted values: every block that can reach the host comes from hostAlloc.
#pragma once

#include <cstdint>

#include "DbInterface.h"
#include "platform/GlobalMemory.h"

// A new block holding a copy of `value` that FreeTypedValue releases: the type's bytes for the
// fixed types (0-10, 15-18, 100); a copy of the text for 11 and 13; for 14 a new cell holding a
// copy of the cell's block (CopyGlobalBlob); for 101 a new cell holding the same object, with a
// reference added. Null for a null value, for any other type and when memory runs out.
void* CopyTypedValue(const void* value, DbValueType type);

// Copies `value` into `target` (`targetSize` bytes): the type's bytes for a fixed type when the
// target holds them; for 11 and 13 at most targetSize / 2 - 1 characters and a terminator
// (nothing below 2 bytes); for 14 a copy of the block into the target cell; for 101 the object,
// with a reference added. Nothing for a null value or target.
void CopyTypedValueInto(const void* value, void* target, uint32_t targetSize, DbValueType type);

// Releases a block of CopyTypedValue or ConvertValueAlloc: for 14 the cell's block and the cell,
// for 101 one reference of the cell's object and the cell. Nothing for a null value or for types
// it does not know.
void FreeTypedValue(void* value, DbValueType type);

// A new movable, zeroed, shareable block with a copy of `block`'s bytes; null for a null, empty
// or unlockable block and when memory runs out.
platform::GlobalHandle CopyGlobalBlob(platform::GlobalHandle block);

// When *bufferSize reaches `needed`, clears the *bufferSize bytes of *buffer and sets *allocated
// to 0; otherwise *buffer becomes a new cleared block of `needed` bytes (the caller's to free with
// hostFree), *bufferSize `needed` and *allocated 1. Answers 0, or 10 when memory runs out.
DbError EnsureBufferSize(uint32_t* bufferSize, uint32_t needed, void** buffer, uint32_t* allocated);
