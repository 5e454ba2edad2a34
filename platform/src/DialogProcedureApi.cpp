// DialogProcedureApi.cpp - what a dialog procedure calls on its dialog: items by id, texts,
// messages, posting, check states, enabling and focus (UTF-16 forms; the narrow ones are in
// NarrowText.cpp).
#include "WindowModel.h"

namespace platform {

WindowHandle dialogItem(WindowHandle dialog, int id) { return controlOf(liveDialog(dialog), id); }

// A handle that is not a live control answers IDC_STATIC, an id that real controls may carry too,
// so the result does not prove that the control exists.
int controlIdOf(WindowHandle control) {
    ControlWindow* c = liveControl(control);
    return c != nullptr ? c->id : IDC_STATIC;
}

const char* dialogNameOf(WindowHandle window) {
    DialogWindow* d = dialogOfWindow(window);
    // This is the pointer held by the dialog's source, not a copy, so the caller must not free it.
    return d != nullptr ? d->source->name : nullptr;
}

intptr_t sendToWindow(WindowHandle window, uint32_t message, uintptr_t word, intptr_t longParam, const TextPort& port) {
    Window* target = liveWindow(window);
    // A window that is no longer live answers 0, the same value an unhandled message gives.
    return target != nullptr ? dispatchMessage(target, message, word, longParam, port) : 0;
}

intptr_t sendToItem(WindowHandle dialog, int id, uint32_t message, uintptr_t word, intptr_t longParam,
                    const TextPort& port) {
    ControlWindow* c = controlOf(liveDialog(dialog), id);
    if (c == nullptr) {
        // A text request still leaves the caller an empty, terminated text.
        if (message == WM_GETTEXT && word > 0 && longParam != 0) port.write(u"", longParam, word);
        return 0;
    }
    return dispatchMessage(c, message, word, longParam, port);
}

// For an item that does not exist, sendToItem empties the buffer if it has room, and the result is
// 0.
size_t getItemText(WindowHandle dialog, int id, char16_t* buffer, size_t size) {
    return static_cast<size_t>(sendItemMessage(dialog, id, WM_GETTEXT, size, reinterpret_cast<intptr_t>(buffer)));
}

bool setItemText(WindowHandle dialog, int id, const char16_t* text) {
    // Only a positive answer counts as success: a missing item gives 0, and a drop-down list
    // without a matching item gives kItemError, which is negative.
    return sendItemMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(text)) > 0;
}

intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t word, intptr_t longParam) {
    return sendToWindow(window, message, word, longParam, wideTextPort());
}

intptr_t sendItemMessage(WindowHandle dialog, int id, uint32_t message, uintptr_t word, intptr_t longParam) {
    return sendToItem(dialog, id, message, word, longParam, wideTextPort());
}

bool postMessage(WindowHandle window, uint32_t message, uintptr_t word, intptr_t longParam) {
    DialogWindow* d = dialogOfWindow(window);
    if (d == nullptr) return false;
    // The message joins the dialog's queue even when its target is a control. The parameters are
    // kept as plain values, so anything they point to must live until deliverPosted runs, which
    // checks the target again.
    return queuePosted(d, PostedMessage{window, message, word, longParam});
}

bool checkButton(WindowHandle dialog, int id, intptr_t state) {
    ControlWindow* c = controlOf(liveDialog(dialog), id);
    if (c == nullptr || c->kind != ControlKind::CheckBox) return false;
    // Sets the flag directly, without telling the procedure; any state but BST_UNCHECKED means
    // checked.
    c->checked = state != BST_UNCHECKED;
    return true;
}

intptr_t buttonCheckState(WindowHandle dialog, int id) {
    return sendItemMessage(dialog, id, BM_GETCHECK, 0, 0);
}

bool enableWindow(WindowHandle window, bool enable) {
    Window* w = liveWindow(window);
    if (w == nullptr) return false;
    // Read before the change, because the result tells whether the window was disabled earlier,
    // not whether the call succeeded.
    bool wasDisabled = !w->enabled;
    w->enabled = enable;
    return wasDisabled;
}

bool isWindowEnabled(WindowHandle window) {
    Window* w = liveWindow(window);
    return w != nullptr && w->enabled;
}

// Returns the control that had the focus before, which is the same control if it already had it.
// Null means that none had it or that the target cannot take it.
WindowHandle setFocus(WindowHandle control) { return moveFocus(liveControl(control)); }

WindowHandle focusedWindow() {
    DialogWindow* d = liveDialog(activeWindow());
    return d != nullptr ? d->focus : nullptr;
}

}  // namespace platform
