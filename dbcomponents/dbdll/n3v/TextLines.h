// TextLines.h - narrow texts taken line by line: split at the first line feed, and line ends cut.
#pragma once

// Ends `text` at its first line feed (which becomes the terminator) and points `*rest` at the
// text after it: 1. Without a line feed (or for a null text) 0, the text and `*rest` unchanged.
int SplitAtLineFeed(char* text, char** rest);

// Removes the blanks, line feeds and carriage returns at the end of `text` in place; a text
// shorter than two characters (and null) is left alone.
void TrimLineEnds(char* text);
