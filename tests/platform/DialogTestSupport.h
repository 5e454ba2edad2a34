// DialogTestSupport.h - what the dialog tests share: the test dialog templates, a record of the
// messages a dialog procedure received, and a fixture with a scripted front end installed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "platform/ScriptedFrontEnd.h"

namespace dialogtest {

// Control ids of TEST_DLG (tests/platform/resources/TestResources.rtext).
inline constexpr int kNameEdit = 101;
inline constexpr int kDatabaseCombo = 102;
inline constexpr int kRowList = 103;
inline constexpr int kRememberCheck = 104;
inline constexpr int kApplyButton = 105;
inline constexpr int kPasswordEdit = 106;
inline constexpr int kSortedPickList = 107;  // drop-down list, sorted
inline constexpr int kSortedList = 108;      // list box, sorted, not notifying

inline const platform::DialogTemplate* testTemplate(const char* name) {
    return platform::findDialogIn(&N3VResourceTable, name);
}

// One message as the procedure saw it; for WM_COMMAND the control id and notification code.
struct Event {
    uint32_t message;
    int id;
    uint16_t code;
    bool operator==(const Event& other) const {
        return message == other.message && id == other.id && code == other.code;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{message 0x" << std::hex << e.message << std::dec << ", id " << e.id << ", code " << e.code << "}";
}

// Messages received by the procedures of the running test, in order.
std::vector<Event>& events();

inline Event command(int id, uint16_t code) { return Event{platform::WM_COMMAND, id, code}; }

// Records the message; WM_INITDIALOG and private messages are recorded with id -1 and code 0.
void recordEvent(uint32_t message, uintptr_t word);

// A procedure that records everything and ends the dialog on OK (1) and Cancel (0).
intptr_t DB_API recordingProc(platform::WindowHandle dialog, uint32_t message, uintptr_t word, intptr_t longParam);

class DialogTest : public ::testing::Test {
protected:
    DialogTest() : installed_(&frontEnd) { events().clear(); }

    // Runs TEST_DLG with the recording procedure; `body` plays the user and may call the
    // procedure-side functions on dialog.window(). Answers the dialog's result.
    intptr_t withTestDialog(const platform::ScriptedFrontEnd::DialogScript& body) {
        frontEnd.expectDialog("TEST_DLG", body);
        return platform::runDialog(testTemplate("TEST_DLG"), nullptr, recordingProc, 0);
    }

    platform::ScriptedFrontEnd frontEnd;

private:
    platform::FrontEndScope installed_;
};

}  // namespace dialogtest
