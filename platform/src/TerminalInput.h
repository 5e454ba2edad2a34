// TerminalInput.h - what the terminal front end asks of the terminal itself, one backend per
// system: whether standard input is a terminal, and its echo off while a password is typed.
#pragma once

#include <cstdio>
#include <memory>

namespace platform::detail {

bool standardInputIsTerminal();

// Switches the terminal's echo off for a scope; on input that is no terminal it does nothing.
class HiddenInput {
  public:
    explicit HiddenInput(std::FILE* in);
    ~HiddenInput();
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

  private:
    struct SavedMode;  // the terminal's mode before, as the system keeps it
    std::unique_ptr<SavedMode> saved_;
};

}  // namespace platform::detail
