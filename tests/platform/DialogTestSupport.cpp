// DialogTestSupport.cpp - the message record and the recording procedure of the dialog tests.
#include "DialogTestSupport.h"

namespace dialogtest {

using namespace platform;

// Keeps one list of received messages for the whole test program, and offers a ready-made
// procedure that adds to it. Entries stay from one test to the next until the fixture clears them.
std::vector<Event>& events() {
    static std::vector<Event> all;
    return all;
}

void recordEvent(uint32_t message, uintptr_t word) {
    if (message == WM_COMMAND) {
        events().push_back(Event{message, commandControlId(word), commandCode(word)});
        return;
    }
    events().push_back(Event{message, -1, 0});
}

intptr_t DB_API recordingProc(WindowHandle dialog, uint32_t message, uintptr_t word, intptr_t) {
    recordEvent(message, word);
    // Answering 1 to WM_INITDIALOG leaves placing the focus to the runner.
    if (message != WM_COMMAND) return message == WM_INITDIALOG ? 1 : 0;
    if (commandControlId(word) == IDOK) return endDialog(dialog, 1);
    if (commandControlId(word) == IDCANCEL) return endDialog(dialog, 0);
    return 0;
}

}  // namespace dialogtest
