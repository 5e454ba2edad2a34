// TextBuffer.h - a growable narrow text on the C heap with a 16-bit capacity, in which the SQL
// builder assembles statements.
#pragma once

#include <cstdint>

// Inserts `insert` into the heap text `*text` at byte `position`. `*capacity` is the text's room
// in bytes without the terminator; when the result does not fit, the block is replaced by one of
// twice the new length (free() releases it) and `*capacity` follows. Answers 1, or 0 with the text
// unchanged: for a null argument, a position beyond the text's end, a result longer than the
// 32767 characters that the 16-bit lengths hold, or when memory runs out.
int InsertText(char** text, const char* insert, uint16_t position, uint16_t* capacity);

// InsertText at the end of the text.
int AppendText(char** text, const char* insert, uint16_t* capacity);
