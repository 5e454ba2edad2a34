// Paths.cpp - joining, splitting and mending the separators of narrow paths, walked character by
// character, so that a trail byte with the value of a separator is never taken for one.
#include "morlib/Paths.h"

#include "CharacterEnds.h"
#include "NarrowWalk.h"

namespace MorlibKQ500 {
namespace {

constexpr char kBackslash = '\\';
constexpr char kSlash = '/';
constexpr char kDriveMark = ':';
constexpr char kExtensionMark = '.';

bool isSeparatorAt(const char* at) {
    return internal::isCharAt(at, kBackslash) || internal::isCharAt(at, kSlash);
}

// The count is passed because a lone char has no terminator after it.
void appendChar(SAnsiString& text, char c) {
    text.append(&c, 1);
}

// The separator a directory already uses: its last one, else the backslash.
char separatorOf(const char* directory) {
    char used = kBackslash;
    // The walk runs to the end so that the last separator wins: "a\b/c" gives '/', while "abc" has
    // none and gives the backslash.
    for (const char* at = directory; *at != 0; at += internal::charBytesAt(at)) {
        if (isSeparatorAt(at)) used = *at;
    }
    return used;
}

// `to` must not lie before `from`, since the difference is cast to an unsigned length.
SAnsiString textBetween(const char* from, const char* to) {
    return SAnsiString(from, static_cast<uint32_t>(to - from));
}

}  // namespace

// Joins the parts in order, leaving out a null or empty drive, directory or extension together
// with its punctuation. Drive "C", directory "a/b", name "f" and extension "txt" give
// "C:a/b/f.txt"; the added slash follows the one already in the directory.
SAnsiString makePath(const char* drive, const char* directory, const char* fileName,
                     const char* extension) {
    SAnsiString path;
    if (drive != nullptr && *drive != 0) {
        path += SMBChar(drive);
        appendChar(path, kDriveMark);
    }
    if (directory != nullptr && *directory != 0) {
        path += directory;
        const char* last = internal::lastCharAt(directory);
        if (!isSeparatorAt(last)) appendChar(path, separatorOf(directory));
    }
    path += fileName;
    if (extension != nullptr && *extension != 0) {
        if (!internal::isCharAt(extension, kExtensionMark)) appendChar(path, kExtensionMark);
        path += extension;
    }
    return path;
}

// Cuts the path in one pass. The directory keeps its drive and last separator, and the extension
// keeps its dot: "C:\a.b\c.txt" gives "C:\a.b\", "c" and ".txt". An output whose part is absent is
// not assigned and keeps what the caller had in it.
void splitPath(const SAnsiString& path, SAnsiString& directory, SAnsiString& fileName,
               SAnsiString& extension, char /*separator*/) {
    const char* start = path.c_str();
    const char* folders = start;
    // An empty path has length 0 here, so the byte after its terminator is not read.
    if (internal::charBytesAt(start) == 1 && internal::isCharAt(start + 1, kDriveMark))
        folders = start + 2;
    const char* name = folders;  // just past the last separator
    const char* dot = nullptr;   // the last '.' of the name
    const char* at = folders;
    for (; *at != 0; at += internal::charBytesAt(at)) {
        if (isSeparatorAt(at)) {
            name = at + 1;
            // A dot before this separator belongs to a folder name, as in "a.b\c", and starts no
            // extension.
            dot = nullptr;
        } else if (internal::isCharAt(at, kExtensionMark)) {
            dot = at;
        }
    }
    const char* end = at;
    // For ".cfg" the dot is also the start of the name, so the whole text is the extension and no
    // file name is assigned.
    const char* nameEnd = dot != nullptr ? dot : end;
    if (name != start) directory = textBetween(start, name);
    if (nameEnd != name) fileName = textBetween(name, nameEnd);
    if (nameEnd != end) extension = textBetween(nameEnd, end);
}

// An empty path stays empty; a separator added to it would turn it into a root.
void ensureTrailingSeparator(SAnsiString& path, char separator) {
    if (path.isEmpty() || internal::endsWithChar(path.c_str(), separator)) return;
    appendChar(path, separator);
}

void removeTrailingSeparator(SAnsiString& path, char separator) {
    const char* last = internal::lastCharAt(path.c_str());
    if (last == path.begin()) return;  // no more than one character
    if (!internal::isCharAt(last, separator)) return;
    // "C:\" stays whole, because "C:" means the current folder of that drive. The test applies to
    // the backslash only.
    if (separator == kBackslash && internal::endsWithChar(path.leftOf(last).c_str(), kDriveMark))
        return;  // the root of a drive
    path = path.leftOf(last);
}

void convertSeparators(SAnsiString& path, char separator) {
    const char other = separator == kSlash ? kBackslash : kSlash;
    SAnsiString converted;
    bool changed = false;
    for (const char* at = path.c_str(); *at != 0;) {
        uint32_t bytes = internal::charBytesAt(at);
        bool replace = internal::isCharAt(at, other);
        // A replaced character is a single ASCII byte, so `bytes` is 1 and only `separator` itself
        // is read.
        converted.append(replace ? &separator : at, bytes);
        changed = changed || replace;
        at += bytes;
    }
    // Assigned only after the walk, as `at` points into the path's own text until then.
    if (changed) path = converted;
}

// Keeps the first separator of each run: "a\\\b" becomes "a\b". With the backslash, a run at the
// very start keeps two, so "\\\srv" becomes "\\srv".
void collapseSeparators(SAnsiString& path, char separator) {
    SAnsiString collapsed;
    bool changed = false;
    bool afterSeparator = false;
    for (const char* at = path.c_str(); *at != 0;) {
        uint32_t bytes = internal::charBytesAt(at);
        bool isSeparator = internal::isCharAt(at, separator);
        // A network name's leading pair: the second backslash of the path stays.
        bool leadingPair = separator == kBackslash && at == path.c_str() + 1 && afterSeparator;
        if (isSeparator && afterSeparator && !leadingPair) {
            changed = true;
        } else {
            collapsed.append(at, bytes);
        }
        // Set for dropped separators too, so a run of any length shrinks in one pass.
        afterSeparator = isSeparator;
        at += bytes;
    }
    if (changed) path = collapsed;
}

}  // namespace MorlibKQ500
