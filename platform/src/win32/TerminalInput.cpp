// TerminalInput.cpp - the console's echo over its input mode, and the console test.
#include "../TerminalInput.h"

#include <io.h>
#include <windows.h>

namespace platform::detail {

struct HiddenInput::SavedMode {
    HANDLE console;
    DWORD mode;
};

bool standardInputIsTerminal() {
    DWORD mode = 0;
    // Reading the mode fails for a pipe or a file, which makes it the test.
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

HiddenInput::HiddenInput(std::FILE* in) {
    auto saved = std::make_unique<SavedMode>();
    saved->console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(in)));
    if (saved->console == INVALID_HANDLE_VALUE || !GetConsoleMode(saved->console, &saved->mode))
        return;
    // Only the echo bit is cleared. The old mode is kept only if this succeeds, so the destructor
    // restores just what was changed; the console handle still belongs to the stream.
    if (SetConsoleMode(saved->console, saved->mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)))
        saved_ = std::move(saved);
}

HiddenInput::~HiddenInput() {
    if (saved_) SetConsoleMode(saved_->console, saved_->mode);
}

}  // namespace platform::detail
