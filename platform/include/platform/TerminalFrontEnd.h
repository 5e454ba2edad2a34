// TerminalFrontEnd.h - the front end of the command-line host: dialogs and message boxes shown
// as text, answered by commands typed on the terminal. It reads only from a terminal; on any
// other input it behaves as no front end (dialogs cancelled, boxes their default button).
#pragma once

#include <cstdio>
#include <string>

#include "platform/Abi.h"
#include "platform/DialogFrontEnd.h"

namespace platform {

class PLATFORM_API TerminalFrontEnd : public DialogFrontEnd {
public:
    // Reads commands from `in` and writes to `out` (UTF-8); `interactive` false answers nothing
    // from `in`.
    TerminalFrontEnd(std::FILE* in, std::FILE* out, bool interactive);
    // Standard input and standard error, interactive when standard input is a terminal.
    static TerminalFrontEnd forStandardStreams();

    void runDialog(RunningDialog& dialog) override;
    int showMessageBox(const MessageBoxRequest& box) override;

private:
    bool readLine(std::string& line, bool hidden);
    void show(const RunningDialog& dialog);
    void write(const std::string& text);
    // Carries out one command line; false when the line is not a command.
    bool command(RunningDialog& dialog, const std::string& line);

    std::FILE* in_;
    std::FILE* out_;
    bool interactive_;
};

}  // namespace platform
