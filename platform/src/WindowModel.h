// WindowModel.h - the window objects behind dialog handles (a dialog and its controls), the
// registry that tells live handles from stale ones, and the message plumbing between controls,
// dialog procedures and front ends.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Dialog.h"

namespace platform {

// How the text arguments of a message are read and written: UTF-16, or narrow text in the ANSI
// code page.
class TextPort {
public:
    virtual ~TextPort() = default;
    // The text a message's pointer argument holds (empty for null).
    virtual std::u16string read(intptr_t pointer) const = 0;
    // Writes the text at the pointer with room for `size` elements, cut and terminated; answers
    // the elements written without the terminator.
    virtual size_t write(const std::u16string& text, intptr_t pointer, size_t size) const = 0;
    // Elements the text takes in this form, without a terminator.
    virtual size_t measure(const std::u16string& text) const = 0;
};

const TextPort& wideTextPort();
const TextPort& narrowTextPort();

struct DialogWindow;

struct Window {
    explicit Window(bool dialog) : isDialog(dialog) {}
    virtual ~Window() = default;

    const bool isDialog;
    std::u16string text;  // a control's text, a dialog's caption
    bool enabled = true;
    bool visible = true;
};

// The typing limit of an edit field that nobody has limited.
inline constexpr size_t kDefaultEditLimit = 32767;

struct ControlWindow : Window {
    ControlWindow() : Window(false) {}

    DialogWindow* dialog = nullptr;
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Label;
    uint32_t style = 0;
    bool checked = false;
    std::vector<std::u16string> items;
    int selection = -1;
    bool droppedDown = false;
    std::vector<int> tabStops;
    size_t textLimit = kDefaultEditLimit;
};

struct PostedMessage {
    Window* target = nullptr;
    uint32_t message = 0;
    uintptr_t word = 0;
    intptr_t longParam = 0;
};

struct DialogWindow : Window {
    DialogWindow() : Window(true) {}

    const DialogTemplate* source = nullptr;
    DialogProc procedure = nullptr;
    WindowHandle owner = nullptr;
    std::vector<std::unique_ptr<ControlWindow>> controls;
    std::deque<PostedMessage> posted;  // guarded by the registry's lock: any thread may post
    std::atomic<bool> ended{false};
    intptr_t result = 0;
    ControlWindow* focus = nullptr;
    std::thread::id thread;
};

// --- Registry (WindowRegistry.cpp) ---

// A dialog and its controls become live handles while the dialog runs; it is the calling
// thread's active window and counts as one open modal window.
void openDialog(DialogWindow* dialog);
void closeDialog(DialogWindow* dialog);
// Message boxes count as open modal windows too.
void enterModal();
void leaveModal();

Window* liveWindow(WindowHandle handle);
DialogWindow* liveDialog(WindowHandle handle);    // the handle is a running dialog
ControlWindow* liveControl(WindowHandle handle);  // the handle is a control of one
// The running dialog that a handle is or belongs to.
DialogWindow* dialogOfWindow(WindowHandle handle);
ControlWindow* controlOf(DialogWindow* dialog, int id);

bool queuePosted(DialogWindow* dialog, const PostedMessage& message);
bool takePosted(DialogWindow* dialog, PostedMessage& message);
void dropPosted(DialogWindow* dialog);

// --- Messages (DialogMessages.cpp) ---

// Any message to any live window, as sendMessage describes.
intptr_t dispatchMessage(Window* window, uint32_t message, uintptr_t word, intptr_t longParam, const TextPort& port);
// A WM_COMMAND notification from a control to its dialog's procedure.
void notifyDialog(ControlWindow* control, uint16_t code);
// Moves the focus, with the notifications; answers the control that had it. A control that
// cannot take the focus (label, group box, disabled, hidden) leaves it where it is.
ControlWindow* moveFocus(ControlWindow* target);
// Delivers what the procedure posted, and what those messages post in turn, up to a bound that
// keeps a procedure that always posts again from stalling the front end.
void deliverPosted(DialogWindow* dialog);
// The WM_COMMAND of Escape: IDCANCEL, from the Cancel button when there is one.
void sendCancelCommand(DialogWindow* dialog);

// --- The procedure's side (DialogProcedureApi.cpp) ---

// sendMessage and sendItemMessage with the text arguments in the port's form.
intptr_t sendToWindow(WindowHandle window, uint32_t message, uintptr_t word, intptr_t longParam, const TextPort& port);
intptr_t sendToItem(WindowHandle dialog, int id, uint32_t message, uintptr_t word, intptr_t longParam,
                    const TextPort& port);

// --- Message boxes (MessageBox.cpp) ---

struct MessageBoxRequest;
// The caption a box shows when it was given none.
inline constexpr char16_t kDefaultBoxCaption[] = u"Error";
// Shows the request (its owner made null unless live) and answers the button pressed.
int showMessageBoxRequest(MessageBoxRequest& box);

// --- Controls (ControlMessages.cpp) ---

intptr_t controlMessage(ControlWindow* control, uint32_t message, uintptr_t word, intptr_t longParam,
                        const TextPort& port);
bool hasEditField(const ControlWindow* control);
bool canTakeFocus(const ControlWindow* control);
// Selects a list or combo item (-1: none); a combo box's edit field shows the item's text.
void selectItem(ControlWindow* control, int index);
// Replaces an edit field's text as WM_SETTEXT does, with EN_UPDATE and EN_CHANGE.
void setEditText(ControlWindow* control, const std::u16string& text);
// Opens or closes a combo box's list with CBN_DROPDOWN or CBN_CLOSEUP.
void showDropDown(ControlWindow* control, bool show);
// A mouse click on a push button or check box: the focus, an automatic check box's new state,
// then BN_CLICKED.
void clickButton(ControlWindow* control);

}  // namespace platform
