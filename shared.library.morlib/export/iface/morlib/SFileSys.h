// SFileSys.h - the library's file-system helpers on narrow paths (whether a path exists, whether
// it is a directory or a bare drive, the current directory, absolute paths, removal) and the
// exception that carries a failure's operation, category, files and reason.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// Operations of a failure.
inline constexpr uint32_t kFsOpOutOfMemory = 0;
inline constexpr uint32_t kFsOpCreateDirectories = 1;
inline constexpr uint32_t kFsOpFileNotFound = 2;
inline constexpr uint32_t kFsOpGetAttributes = 3;
inline constexpr uint32_t kFsOpRemove = 4;
inline constexpr uint32_t kFsOpCopy = 5;
inline constexpr uint32_t kFsOpFileMissing = 6;
inline constexpr uint32_t kFsOpGetStatus = 7;
inline constexpr uint32_t kFsOpRemoveAgain = 8;
inline constexpr uint32_t kFsOpSetAttributes = 9;
inline constexpr uint32_t kFsOpFileSize = 10;
inline constexpr uint32_t kFsOpUniqueName = 11;
inline constexpr uint32_t kFsOpDiskStatistics = 12;
inline constexpr uint32_t kFsOpRename = 13;
inline constexpr uint32_t kFsOpCurrentDirectory = 14;
inline constexpr uint32_t kFsOpSetCurrentDirectory = 15;
inline constexpr uint32_t kFsOpChangeOwner = 16;

// Categories of a failure.
inline constexpr uint32_t kFsNoMemory = 0;
inline constexpr uint32_t kFsNotFound = 1;
inline constexpr uint32_t kFsBadName = 2;
inline constexpr uint32_t kFsAccessDenied = 4;
inline constexpr uint32_t kFsDiskFull = 6;
inline constexpr uint32_t kFsAlreadyExists = 7;
inline constexpr uint32_t kFsOther = 8;

// The category of a C runtime error number, and of a system error code.
uint32_t errnoToCategory(int errorNumber);
uint32_t win32ErrorToCategory(uint32_t systemError);

class SFileSysException {
  public:
    SFileSysException(uint32_t operation, uint32_t category, const SAnsiString& file,
                      const SAnsiString& reason, const SAnsiString& secondFile,
                      const SAnsiString& operationName);
    SFileSysException(const SFileSysException& other) = default;
    virtual ~SFileSysException() = default;

    // The operation's text with the file, the second file and the reason in their places.
    virtual SAnsiString getMessage() const;
    // getMessage(), ", " and the operation's name.
    virtual SAnsiString getFullMessage() const;

    uint32_t getOperation() const { return operation_; }
    uint32_t getCategory() const { return category_; }

  private:
    uint32_t operation_;
    SAnsiString reason_;
    SAnsiString file_;
    SAnsiString secondFile_;
    SAnsiString operationName_;
    uint32_t category_;
};

class SFileSys {
  public:
    // Whether something is at the path; a path that cannot be searched counts as existing.
    static bool exists(const SAnsiString& path);
    // The current directory; empty when it cannot be read at once. Throws SFileSysException when
    // a longer buffer fails for another reason than its size.
    static SAnsiString getCurrentDirectory();

    // `path` as an absolute path over the current directory. The system's paths keep their
    // drives and "\"; over a current directory without a drive (this platform's own) a rooted
    // path stays as it is, ".." climbs up to the root, and the answer uses "/".
    static SAnsiString makeAbsolutePath(const SAnsiString& path);
    static SAnsiString makeAbsolutePath(const SAnsiString& path, bool unused);
    // The same over a given current directory.
    static SAnsiString makeAbsolutePathFrom(const SAnsiString& path,
                                            const SAnsiString& currentDirectory);
    // Two or more characters that begin with "\\" or have ":" second ("/" counting as "\").
    static bool isAbsolutePath(const SAnsiString& path);

    // Throw SFileSysException (file not found) for a path that does not exist.
    static bool isDir(const SAnsiString& path);
    static bool isDrive(const SAnsiString& path);

    // Removes a file or an empty directory; a path that is not there is no failure. Throws
    // SFileSysException for any other failure.
    static void remove(const SAnsiString& path);

    // The C runtime's text for an error number, at most 1023 bytes.
    static SAnsiString getErrnoText(int errorNumber);
    // Appends `source` to the text in `destination` (a buffer of `capacity` bytes), cut between
    // characters so that it fits, and terminated; a buffer without a terminator is left alone.
    // Answers 0.
    static int appendCString(char* destination, uint32_t capacity, const char* source);
};

}  // namespace MorlibKQ500
