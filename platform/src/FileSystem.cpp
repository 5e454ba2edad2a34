// FileSystem.cpp - the support library's file-system calls over POSIX, each answering the error
// number of its failure.
#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace platform {
namespace {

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

// The C library's text for the number, read in a way that is safe from any thread on every system.
std::string errorNumberText(int errorNumber) {
    return std::generic_category().message(errorNumber);
}

namespace test {

void setPathFault(int errorNumber) {
    g_pathFault.store(errorNumber, std::memory_order_relaxed);
}

}  // namespace test
}  // namespace platform
