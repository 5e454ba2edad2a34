// DialogFrontEnd.h - the user's side of dialogs and message boxes: what a running dialog shows,
// the actions a user takes on it (each reaches the dialog procedure as the notifications a real
// control sends), and the pluggable front end, one per process, that takes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Abi.h"
#include "platform/Dialog.h"

namespace platform {

// What one control shows at a moment.
struct ControlState {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Label;
    uint32_t style = 0;
    std::u16string text;
    bool enabled = true;
    bool visible = true;
    bool focused = false;
    bool checked = false;
    std::vector<std::u16string> items;  // list and combo boxes
    int selection = -1;                 // -1: none
    bool droppedDown = false;
};

// A modal dialog while the front end holds it. Actions answer false, and do nothing, when the
// dialog has ended, the control is missing, disabled, hidden or of the wrong kind, or the index
// is out of range. After each action the messages the procedure posted are delivered.
class PLATFORM_API RunningDialog {
public:
    explicit RunningDialog(WindowHandle dialog) : dialog_(dialog) {}

    WindowHandle window() const { return dialog_; }
    std::string templateName() const;
    std::u16string caption() const;
    bool hasEnded() const;
    intptr_t result() const;  // the value given to endDialog, once ended

    bool hasControl(int id) const;
    std::u16string text(int id) const;
    bool isEnabled(int id) const;
    bool isChecked(int id) const;
    std::vector<std::u16string> items(int id) const;
    int selection(int id) const;
    bool isDroppedDown(int id) const;
    int focusedId() const;  // IDC_STATIC when no control has the focus
    std::vector<ControlState> controls() const;

    // Keyboard focus to a control (Tab or a click).
    bool focus(int id);
    // Replaces the text of an edit control or of a combo box's edit field, as typing does: the
    // control takes the focus, the text is cut to the control's limit, then EN_UPDATE and
    // EN_CHANGE (CBN_EDITUPDATE and CBN_EDITCHANGE for a combo box) are sent.
    bool type(int id, const std::u16string& text);
    // Clicks a push button (BN_CLICKED) or a check box (toggled, then BN_CLICKED).
    bool press(int id);
    // Clicks a check box only when its state differs.
    bool setChecked(int id, bool checked);
    // Opens a combo box's list (CBN_DROPDOWN).
    bool dropDown(int id);
    // Picks an item: in a combo box its text goes to the edit field (CBN_SELCHANGE, and when the
    // list was open CBN_SELENDOK and CBN_CLOSEUP); in a list box LBN_SELCHANGE when the box
    // notifies. Picking the item already selected changes nothing and sends nothing.
    bool choose(int id, int index);
    // Closes an open combo box list without picking (CBN_SELENDCANCEL, CBN_CLOSEUP).
    bool closeDropDown(int id);
    // Escape: WM_COMMAND with IDCANCEL.
    bool cancel();

private:
    WindowHandle dialog_;
};

// A message box as the front end is asked to show it.
struct PLATFORM_API MessageBoxRequest {
    WindowHandle owner = nullptr;
    std::u16string text;
    std::u16string caption;
    uint32_t style = MB_OK;

    std::vector<int> buttons() const;  // in order, e.g. IDYES, IDNO, IDCANCEL
    int defaultButton() const;
    uint32_t icon() const { return style & MB_ICONMASK; }
};

class PLATFORM_API DialogFrontEnd {
public:
    virtual ~DialogFrontEnd();
    // Plays the user of a dialog, from after its initialisation until it ends. Returning while
    // the dialog still runs cancels it.
    virtual void runDialog(RunningDialog& dialog) = 0;
    // The button pressed; an answer that is not one of the box's buttons counts as its default.
    virtual int showMessageBox(const MessageBoxRequest& box) = 0;
};

// Installs the process's front end (null: none) and answers the one it replaces.
PLATFORM_API DialogFrontEnd* setDialogFrontEnd(DialogFrontEnd* frontEnd);
PLATFORM_API DialogFrontEnd* dialogFrontEnd();

// Installs a front end for a scope and puts the previous one back.
class FrontEndScope {
public:
    explicit FrontEndScope(DialogFrontEnd* frontEnd) : previous_(setDialogFrontEnd(frontEnd)) {}
    ~FrontEndScope() { setDialogFrontEnd(previous_); }
    FrontEndScope(const FrontEndScope&) = delete;
    FrontEndScope& operator=(const FrontEndScope&) = delete;

private:
    DialogFrontEnd* previous_;
};

}  // namespace platform
