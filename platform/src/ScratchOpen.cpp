// ScratchOpen.cpp - a scratch file on POSIX: opened for its owner only, never through a link, and
// its name removed at once.
#include "ScratchOpen.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::detail {
namespace {

// Only the owner may read or write a scratch file while it still has a name.
constexpr mode_t kOwnerOnly = 0600;

}  // namespace

int openScratchDescriptor(const char* path) {
    int file;
    do {
        file = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
    } while (file < 0 && errno == EINTR);
    if (file < 0) return -1;
    // The open descriptor keeps the data; without a name no other opener can reach it, and the
    // system drops it with the last descriptor, however the process ends.
    unlink(path);
    return file;
}

}  // namespace platform::detail
