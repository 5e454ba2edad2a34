// SFileSys.cpp - the file-system helpers over the platform's calls: existence, directories and
// drives, the current directory, absolute paths with their drive and double-dot rules, removal,
// and the categories and texts of the failures.
#include "morlib/SFileSys.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "morlib/Assert.h"
#include "morlib/BadAllocation.h"
#include "morlib/BoundedCopy.h"
#include "morlib/FormatMessageArgs.h"
#include "morlib/Paths.h"
#include "morlib/SIArray.h"
#include "morlib/SMessageFormatter.h"
#include "morlib/SplitString.h"
#include "morlib/SystemErrorText.h"
#include "morlib/Trace.h"
#include "platform/FileSystem.h"

namespace MorlibKQ500 {
namespace {

constexpr char kBackslash = '\\';
constexpr char kSlash = '/';
constexpr char kDriveMark = ':';
constexpr const char* kParent = "..";
constexpr const char* kCurrent = ".";

// Size of the first attempt in getCurrentDirectory, not a limit on the path; longer ones are read
// into growing heap buffers.
constexpr size_t kCurrentDirectoryBytes = 260;
constexpr size_t kErrnoTextBytes = 1024;
constexpr size_t kSystemTextBytes = 400;

constexpr const char* kIsDirName = "isDir";
constexpr const char* kIsDriveName = "isDrive";
constexpr const char* kRemoveName = "remove";

// System error codes that only name a category here.
constexpr uint32_t kErrorInvalidDrive = 15;
constexpr uint32_t kErrorNoMoreFiles = 18;
constexpr uint32_t kErrorBadNetworkPath = 53;
constexpr uint32_t kErrorBadNetworkName = 67;
constexpr uint32_t kErrorBadPathName = 161;
constexpr uint32_t kErrorFileNameTooLong = 206;
constexpr uint32_t kErrorNotEnoughQuota = 1816;

constexpr const char* kUnknownOperation =
    "Unknown error in file system operation on file %1. Reason: %2";
// The texts of the operations by code; the copy and the rename name the second file as %2.
constexpr const char* kOperationTexts[] = {
    "System is out of memory.",
    "Fail to create directory structure in file system operation on file %1.  Reason given: %2",
    "File not found",
    "Fail to get file attributes from operating system in file system operation on file %1.  "
    "Reason given: %2",
    "Failed to remove the file %1 in a file system operation. Please check access rights or for a "
    "sharing violation.  Reason: %2",
    "Failed to copy the file %1 to %2 in file system operation. Please check access rights. Reason "
    "given: %3",
    "The file %1 does not exist.  File system operation failed. Reason give: %2",
    "Fail to get status of file from operating system in file system operation on file %1.  "
    "Reason given: %2",
    "Failed to remove the file %1 in a file system operation. Please check access rights or for a "
    "sharing violation.  Reason: %2",
    "Fail to set file attributes in file system operation on file %1.  Reason given: %2",
    "Failed to determine the size of the file %1 in file system operation. Reason: %2",
    "Failed to generate a unique filename in dir %1. Reason: %2",
    "Failed to retrieve disk statistics from %1. Reason: %2",
    "Failed to rename %1 to %2. Reason: %3",
    kUnknownOperation,
    "Failed to set current directory to %1.  Reason: %2",
    "Failed to change ownership to %1.  Reason: %2",
};

// Decides the numbering of the message arguments: for these two operations the reason is %3, for
// the others that give one it is %2.
bool namesSecondFile(uint32_t operation) {
    return operation == kFsOpCopy || operation == kFsOpRename;
}

// A failure of the calls that the system answers with its own codes (attributes, deletion): the
// code the platform's error number stands for, its category and the system's text. An error
// number without a system code is "other", with the C runtime's text.
struct SystemFailure {
    uint32_t category;
    SAnsiString text;
};

uint32_t systemCodeOf(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return kErrorFileNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        case EACCES:
        case EPERM:
            return kErrorAccessDenied;
        // Through win32ErrorToCategory a busy file ends as access denied, whereas errnoToCategory
        // has no case for EBUSY and answers kFsOther.
        case EBUSY:
            return kErrorSharingViolation;
        case ENOSPC:
            return kErrorDiskFull;
        default:
            // Success doubles as the mark for "no system code"; systemFailureOf tests for it and
            // takes the C runtime's text instead.
            return kErrorSuccess;
    }
}

SystemFailure systemFailureOf(int errorNumber) {
    uint32_t code = systemCodeOf(errorNumber);
    if (code == kErrorSuccess) return {kFsOther, SFileSys::getErrnoText(errorNumber)};
    char text[kSystemTextBytes];
    copyBounded(text, sizeof text, getSystemErrorText(code).c_str(), sizeof text);
    return {win32ErrorToCategory(code), SAnsiString(text)};
}

// exists gives only yes or no, so the reason is always the text of ENOENT, whichever error number
// lay behind the answer.
[[noreturn]] void throwNotFound(const SAnsiString& path, const char* operationName) {
    throw SFileSysException(kFsOpFileNotFound, kFsNotFound, path,
                            SFileSys::getErrnoText(ENOENT), SAnsiString(),
                            SAnsiString(operationName));
}

bool beginsWith(const SAnsiString& text, char c) {
    return !text.isEmpty() && text.c_str()[0] == c;
}

// Looks for the mark anywhere in the path, not just in second place as isAbsolutePath and isDrive
// do.
bool hasDriveMark(const SAnsiString& path) {
    return path.findChar(SMBChar(kDriveMark)) != path.end();
}

// A path of "\" separators in this platform's own form: "/" separators, the root for nothing.
SAnsiString platformForm(const SAnsiString& path) {
    SAnsiString own = path;
    convertSeparators(own, kSlash);
    if (own.isEmpty()) own = "/";
    return own;
}

void reportTooManyDoubleDots(const SAnsiString& joined) {
    // Leaves before the message is built when assertions are off for this file. The report does
    // not end the resolution by itself; the caller chooses what to return.
    if (!IsAssertEnabled(__FILE_NAME__)) return;
    SAnsiString message;
    FormatMessageArgs(message, "Too many double dots in path: %1", joined);
    ReportAssertWithMessage(__FILE_NAME__, __LINE__, "false", message.c_str());
}

}  // namespace

uint32_t errnoToCategory(int errorNumber) {
    switch (errorNumber) {
        case ENOMEM:
            return kFsNoMemory;
        case ENOENT:
            return kFsNotFound;
        // A name that is too long is a bad name here, while the system's own code for it counts as
        // not found in win32ErrorToCategory. The category therefore depends on which of the two
        // mappings a caller uses.
        case EINVAL:
        case ENAMETOOLONG:
            return kFsBadName;
        case EPERM:
        case EACCES:
            return kFsAccessDenied;
        case ENOSPC:
            return kFsDiskFull;
        case EEXIST:
            return kFsAlreadyExists;
        default:
            return kFsOther;
    }
}

// Groups the system codes more coarsely than errnoToCategory: bad path names, missing drives and
// unreachable network names all become kFsNotFound, which remove treats as success.
uint32_t win32ErrorToCategory(uint32_t systemError) {
    switch (systemError) {
        case kErrorNotEnoughQuota:
            return kFsNoMemory;
        case kErrorFileNotFound:
        case kErrorPathNotFound:
        case kErrorInvalidDrive:
        case kErrorNoMoreFiles:
        case kErrorBadNetworkPath:
        case kErrorBadNetworkName:
        case kErrorBadPathName:
        case kErrorFileNameTooLong:
            return kFsNotFound;
        case kErrorAccessDenied:
        case kErrorSharingViolation:
            return kFsAccessDenied;
        case kErrorDiskFull:
            return kFsDiskFull;
        default:
            return kFsOther;
    }
}

SFileSysException::SFileSysException(uint32_t operation, uint32_t category,
                                     const SAnsiString& file, const SAnsiString& reason,
                                     const SAnsiString& secondFile,
                                     const SAnsiString& operationName)
    : operation_(operation),
      reason_(reason),
      file_(file),
      secondFile_(secondFile),
      operationName_(operationName),
      category_(category) {}

SAnsiString SFileSysException::getMessage() const {
    // The operation code is the index into the table, so the order of the texts must follow the
    // codes. A code past the end gets the general text.
    const bool known = operation_ < std::size(kOperationTexts);
    SMessageFormatter formatter(SAnsiString(known ? kOperationTexts[operation_] : kUnknownOperation),
                                SMBChar('%'));
    // Arguments are numbered in the order they are added: the file, then the second file if the
    // text names one, then the reason. Adding the second file for other operations would put it
    // where the reason belongs.
    formatter.addArg(file_);
    if (namesSecondFile(operation_)) formatter.addArg(secondFile_);
    formatter.addArg(reason_);
    SAnsiString message;
    formatter.format(message);
    return message;
}

SAnsiString SFileSysException::getFullMessage() const {
    SAnsiString message = getMessage();
    message << ", " << operationName_;
    return message;
}

bool SFileSys::exists(const SAnsiString& path) {
    SAnsiString trimmed = path;
    removeTrailingSeparator(trimmed, kBackslash);
    // Must come before makeAbsolutePath, which turns an empty path into the current directory and
    // would make it exist.
    if (trimmed.isEmpty()) return false;
    int error = platform::checkPathExists(makeAbsolutePath(trimmed).c_str());
    // Only a path that is not there is missing; one that cannot be searched exists.
    return error != ENOENT && error != ENOTDIR && error != EINVAL;
}

// Tries a stack buffer first and goes to the heap only when ERANGE says it was too small. Another
// error gives an empty string on this first try, but an exception once the loop has begun.
SAnsiString SFileSys::getCurrentDirectory() {
    char buffer[kCurrentDirectoryBytes];
    int error = platform::currentDirectory(buffer, sizeof buffer);
    if (error == 0) return SAnsiString(buffer);
    if (error != ERANGE) return SAnsiString();
    // Sizes run 520, 1040, 2080 and so on until the path fits.
    for (size_t size = 2 * kCurrentDirectoryBytes;; size *= 2) {
        // Checked before each allocation so that the doubling in the loop header cannot wrap round
        // to a small size.
        if (size > SIZE_MAX / 2) ThrowBadAllocation();
        // The non-throwing form lets a failed allocation end in ThrowBadAllocation, like a size
        // that has grown too large.
        std::unique_ptr<char[]> longer(new (std::nothrow) char[size]);
        if (longer == nullptr) ThrowBadAllocation();
        error = platform::currentDirectory(longer.get(), size);
        if (error == 0) return SAnsiString(longer.get());
        if (error != ERANGE)
            throw SFileSysException(kFsOpCurrentDirectory, errnoToCategory(error), SAnsiString(),
                                    getErrnoText(error), SAnsiString(), SAnsiString());
    }
}

SAnsiString SFileSys::makeAbsolutePath(const SAnsiString& path) {
    if (path.isEmpty()) return getCurrentDirectory();
    return makeAbsolutePathFrom(path, getCurrentDirectory());
}

// The flag has no effect; both forms give the same result.
SAnsiString SFileSys::makeAbsolutePath(const SAnsiString& path, bool /*unused*/) {
    return makeAbsolutePath(path);
}

// Resolves path against currentDirectory in one of three ways: an absolute path is returned after
// its separators are tidied, a rooted one gets the drive if there is one, and a relative one is
// joined and walked piece by piece. Only the last way resolves "." and "..", so "C:\a\..\b" keeps
// its double dots.
SAnsiString SFileSys::makeAbsolutePathFrom(const SAnsiString& path,
                                           const SAnsiString& currentDirectory) {
    if (path.isEmpty()) return currentDirectory;
    SAnsiString copy = path;
    // Conversion comes first so that a mixed run such as "/\" is all of one kind when it is
    // collapsed.
    convertSeparators(copy, kBackslash);
    collapseSeparators(copy, kBackslash);
    if (isAbsolutePath(copy)) return copy;
    // A current directory without a drive is this platform's own: nothing in it is a drive, and
    // a rooted path is absolute.
    const bool withDrive = hasDriveMark(currentDirectory);
    // One leading separator only: two of them were already accepted by isAbsolutePath.
    const bool rooted = beginsWith(copy, kBackslash);
    if (rooted && !withDrive) return platformForm(copy);
    if (IsTraceEnabled(kTraceGeneral, __FILE_NAME__)) TraceFormat("Relative path: %1", path);

    if (rooted) {
        // Takes the current directory up to and including its colon: "\x" from "C:\work" becomes
        // "C:" plus "\x".
        SAnsiString drive = currentDirectory.leftOf(
            currentDirectory.nextChar(currentDirectory.findChar(SMBChar(kDriveMark))));
        return drive + copy;
    }

    SAnsiString joined = currentDirectory;
    convertSeparators(joined, kBackslash);
    // Without this the last directory and the first piece of the path would run together into one
    // name.
    ensureTrailingSeparator(joined, kBackslash);
    joined += copy;
    SIArray<SAnsiString> pieces;
    const int count = SplitString(joined, pieces, SMBChar(kBackslash));

    // Works as a stack: names are pushed and ".." pops the latest. The root pieces go in first,
    // being the empty pieces before a leading separator and, with a drive, the piece that names
    // it.
    std::vector<SAnsiString> kept;
    int next = 0;
    while (next < count && pieces.getAt(next).isEmpty()) kept.push_back(pieces.getAt(next++));
    if (withDrive && next < count) kept.push_back(pieces.getAt(next++));
    // Pieces below this count belong to the root and are never popped.
    const size_t root = kept.size();
    for (; next < count; ++next) {
        SAnsiString piece = pieces.getAt(next);
        const bool last = next == count - 1;
        // Empty pieces in the middle are dropped, but a last one is kept so that a closing
        // separator survives: "docs\" from "C:\work" gives "C:\work\docs\". A "." is dropped even
        // at the end.
        if ((piece.isEmpty() && !last) || piece == SAnsiString(kCurrent)) continue;
        if (piece == SAnsiString(kParent)) {
            // Nothing is left to go up from. For "..\..\x" from "C:\work" the first ".." removes
            // "work" and the second arrives here; the path is then returned as it was given, still
            // relative, so callers cannot count on an absolute result.
            if (kept.size() == root) {
                reportTooManyDoubleDots(joined);
                return withDrive ? copy : platformForm(copy);
            }
            kept.pop_back();
            continue;
        }
        kept.push_back(piece);
    }

    // The first piece gets no separator before it. Without a drive it is empty, so the next
    // separator becomes the leading one; ".." from "/usr" leaves just that empty piece, which
    // platformForm turns into "/".
    SAnsiString absolute = kept.empty() ? SAnsiString() : kept.front();
    for (size_t i = 1; i < kept.size(); ++i) absolute << SMBChar(kBackslash) << kept[i];
    return withDrive ? absolute : platformForm(absolute);
}

// Accepts two leading separators or a colon in second place, so "C:x" is absolute and "\x" is not.
// Anything shorter than two bytes is relative, which also lets the tests below read both bytes.
bool SFileSys::isAbsolutePath(const SAnsiString& path) {
    SAnsiString copy = path;
    convertSeparators(copy, kBackslash);
    if (copy.getLength() < 2) return false;
    const char* text = copy.c_str();
    return (text[0] == kBackslash && text[1] == kBackslash) || text[1] == kDriveMark;
}

bool SFileSys::isDir(const SAnsiString& path) {
    // A missing path throws instead of answering false, so false means that something is there but
    // is not a directory.
    if (!exists(path)) throwNotFound(path, kIsDirName);
    // A bare drive such as "C:" is answered here, before the platform is asked for its attributes.
    if (isDrive(path)) return false;
    bool directory = false;
    int error = platform::readIsDirectory(makeAbsolutePath(path).c_str(), directory);
    if (error == 0) return directory;
    SystemFailure failure = systemFailureOf(error);
    if (IsTraceEnabled(kTraceGeneral, __FILE_NAME__))
        TraceFormat("Failed to get file attribute for file: %1, error: %2", path, failure.text);
    throw SFileSysException(kFsOpGetAttributes, failure.category, path, failure.text,
                            SAnsiString(), SAnsiString(kIsDirName));
}

bool SFileSys::isDrive(const SAnsiString& path) {
    if (!exists(path)) throwNotFound(path, kIsDriveName);
    // Exactly a letter's place and the colon: "C:" is a drive, "C:\" is not.
    return path.getLength() == 2 && path.c_str()[1] == kDriveMark;
}

// Succeeds when the path is gone afterwards, whoever removed it. Not-found is therefore accepted
// in three places: from isDir, from the directory call and from the file call.
void SFileSys::remove(const SAnsiString& path) {
    try {
        if (isDir(path)) {
            int error = platform::removeDirectory(makeAbsolutePath(path).c_str());
            if (error == 0) return;
            // Directories are judged by the errno mapping, files below by the system codes, so
            // EBUSY is kFsOther for a directory and kFsAccessDenied for a file.
            uint32_t category = errnoToCategory(error);
            if (category == kFsNotFound) return;
            throw SFileSysException(kFsOpRemove, category, path, getErrnoText(error),
                                    SAnsiString(), SAnsiString(kRemoveName));
        }
        int error = platform::removeFile(makeAbsolutePath(path).c_str());
        if (error == 0) return;
        SystemFailure failure = systemFailureOf(error);
        // The file may have disappeared between the isDir check and the deletion.
        if (failure.category == kFsNotFound) return;
        throw SFileSysException(kFsOpRemove, failure.category, path, failure.text, SAnsiString(),
                                SAnsiString(kRemoveName));
    } catch (const SFileSysException& failure) {
        // What is not there has been removed.
        if (failure.getCategory() == kFsNotFound) return;
        // The handler also receives what the try block itself throws; other categories go on to
        // the caller with their file, reason and operation name.
        throw SFileSysException(failure);
    }
}

SAnsiString SFileSys::getErrnoText(int errorNumber) {
    char text[kErrnoTextBytes];
    copyBounded(text, sizeof text, platform::errorNumberText(errorNumber).c_str(), sizeof text);
    return SAnsiString(text);
}

// capacity is the size of the whole destination, not the room left: with "abc" in 8 bytes, used is
// 3 and 5 bytes remain for source. The result is 0 in every case, so it tells the caller nothing
// about whether text was added or cut.
int SFileSys::appendCString(char* destination, uint32_t capacity, const char* source) {
    if (destination == nullptr) return 0;
    size_t used = strnlen(destination, capacity);
    // No terminator was found within capacity, so there is no end to append at and the buffer is
    // left untouched.
    if (used == capacity) return 0;
    copyBounded(destination + used, capacity - used, source, capacity - used);
    return 0;
}

}  // namespace MorlibKQ500
