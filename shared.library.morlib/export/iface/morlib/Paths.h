// Paths.h - file paths held in narrow text, with the drive letters, "\" and network (\\server)
// names of the system's own paths; "/" is a separator too wherever no separator is passed in.
#pragma once

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// Joins the four parts, each of which may be null or empty: a drive letter gets ":" (only the
// first character of `drive` is taken), a directory that does not end in "\" or "/" gets the
// separator it already uses ("\" when it has none), an extension without a leading "." gets one.
SAnsiString makePath(const char* drive, const char* directory, const char* fileName,
                     const char* extension);

// Splits `path` into its directory (the drive, "C:", followed by the folders up to the last "\"
// or "/"), its file name and its extension (from the file name's last "." on). Each out text is
// written only when its part is not empty. `separator` is not used: both separators split.
void splitPath(const SAnsiString& path, SAnsiString& directory, SAnsiString& fileName,
               SAnsiString& extension, char separator);

// The functions below work with exactly the separator they are given.

// A non-empty path that does not end with `separator` gets it appended.
void ensureTrailingSeparator(SAnsiString& path, char separator);

// Removes a final `separator` from a path of two or more characters, except that with "\" the
// root of a drive (C:\) keeps it.
void removeTrailingSeparator(SAnsiString& path, char separator);

// Replaces the other separator ("\" when `separator` is "/", else "/") by `separator`.
void convertSeparators(SAnsiString& path, char separator);

// Makes every run of `separator` one; with "\" a leading pair (a network name) stays a pair.
void collapseSeparators(SAnsiString& path, char separator);

}  // namespace MorlibKQ500
