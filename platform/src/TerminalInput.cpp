// TerminalInput.cpp - the terminal's echo over termios, and the terminal test over isatty.
#include "TerminalInput.h"

#include <termios.h>
#include <unistd.h>

namespace platform::detail {

struct HiddenInput::SavedMode {
    int fd;
    termios mode;
};

bool standardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

HiddenInput::HiddenInput(std::FILE* in) {
    auto saved = std::make_unique<SavedMode>();
    saved->fd = fileno(in);
    // This fails when the input is no terminal; saved_ then stays empty and the destructor changes
    // nothing.
    if (tcgetattr(saved->fd, &saved->mode) != 0) return;
    termios quiet = saved->mode;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    // TCSAFLUSH also discards input typed but not yet read. The old mode is kept only if the
    // switch succeeded.
    if (tcsetattr(saved->fd, TCSAFLUSH, &quiet) == 0) saved_ = std::move(saved);
}

HiddenInput::~HiddenInput() {
    if (saved_) tcsetattr(saved_->fd, TCSAFLUSH, &saved_->mode);
}

}  // namespace platform::detail
