// ScratchOpen.h - how a scratch file is opened on each system, so that it is gone once its last
// descriptor closes, however the process ends.
#pragma once

namespace platform::detail {

// A descriptor open for reading and writing on `path`, created anew (an existing file emptied),
// whose file is deleted with its last descriptor; -1 when it cannot be opened.
int openScratchDescriptor(const char* path);

}  // namespace platform::detail
