// ScratchOpen.cpp - a scratch file on Windows: a temporary file of the C runtime, which the system
// deletes when its last handle closes, opened binary and not inherited by children.
#include "../ScratchOpen.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "SystemText.h"

namespace platform::detail {

int openScratchDescriptor(const char* path) {
    return _wopen(widenSystemText(path).c_str(),
                  _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT | _O_TEMPORARY,
                  _S_IREAD | _S_IWRITE);
}

}  // namespace platform::detail
