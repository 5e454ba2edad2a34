// FileSystem.cpp - the support library's file-system calls over POSIX, each answering the error
// number of its failure.
#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kErrorTextBytes = 1024;

std::atomic<int> g_pathFault{0};

// The error a path call answers before it reaches the system: a null path, or the test fault.
int refusal(const char* path) {
    if (path == nullptr) return EINVAL;
    return g_pathFault.load(std::memory_order_relaxed);
}

int resultOf(int answer) {
    return answer == 0 ? 0 : errno;
}

}  // namespace

int checkPathExists(const char* path) {
    if (int refused = refusal(path)) return refused;
    return resultOf(access(path, F_OK));
}

int currentDirectory(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return EINVAL;
    return getcwd(buffer, size) != nullptr ? 0 : errno;
}

int readIsDirectory(const char* path, bool& directory) {
    if (int refused = refusal(path)) return refused;
    struct stat status;
    if (stat(path, &status) != 0) return errno;
    directory = S_ISDIR(status.st_mode);
    return 0;
}

int removeDirectory(const char* path) {
    if (int refused = refusal(path)) return refused;
    return resultOf(rmdir(path));
}

int removeFile(const char* path) {
    if (int refused = refusal(path)) return refused;
    return resultOf(unlink(path));
}

std::string errorNumberText(int errorNumber) {
    char text[kErrorTextBytes] = {};
    // The GNU form answers a pointer that may or may not be the buffer.
    const char* answer = strerror_r(errorNumber, text, sizeof text);
    return answer != nullptr ? answer : "";
}

namespace test {

void setPathFault(int errorNumber) {
    g_pathFault.store(errorNumber, std::memory_order_relaxed);
}

}  // namespace test
}  // namespace platform
