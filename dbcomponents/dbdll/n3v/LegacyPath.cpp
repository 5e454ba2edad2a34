// LegacyPath.cpp - splitting a path with Windows semantics as a string function: both separators
// count, and separators and dots are found on whole characters only, so a trail byte is never
// taken for one.
#include "LegacyPath.h"

#include <string>

#include "LegacyText.h"
#include "platform/CRuntime.h"

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Copies [begin, end) into a part buffer, cut to fit on a character boundary.
void copyPart(const char* begin, const char* end, char* part, size_t size) {
    CopyTextBounded(part, size, std::string(begin, end).c_str());
}

}  // namespace

void SplitPath(const char* path, PathParts& parts) {
    if (path == nullptr) path = "";
    const char* rest = path;
    if (platform::crt::isAlpha(path[0]) && path[1] == ':') rest = path + 2;
    copyPart(path, rest, parts.drive, PathParts::kDriveSize);

    const char* nameStart = rest;
    const char* lastDot = nullptr;
    const char* end = rest;
    for (; *end != '\0'; end = NextCharacter(end)) {
        if (isSeparator(*end)) {
            nameStart = end + 1;
            lastDot = nullptr;
        } else if (*end == '.') {
            lastDot = end;
        }
    }
    const char* extensionStart = lastDot != nullptr ? lastDot : end;
    copyPart(rest, nameStart, parts.directory, PathParts::kPartSize);
    copyPart(nameStart, extensionStart, parts.name, PathParts::kPartSize);
    copyPart(extensionStart, end, parts.extension, PathParts::kPartSize);

    // A directory cut to its buffer may have lost its closing separator.
    size_t length = std::char_traits<char>::length(parts.directory);
    if (length == 0 || isSeparator(parts.directory[length - 1])) return;
    if (length + 1 >= PathParts::kPartSize)
        length = CopyTextBounded(parts.directory, PathParts::kPartSize - 1, parts.directory);
    parts.directory[length] = '\\';
    parts.directory[length + 1] = '\0';
}
