// DialogMessages.cpp - messages between a dialog, its procedure and its controls: dispatch, the
// dialog's own handling of what the procedure leaves, notifications, focus and posted messages.
#include "WindowModel.h"

namespace platform {

namespace {

// Deliveries of posted messages between two actions of the front end.
constexpr int kMostPostedPerStep = 10000;

struct FocusCodes {
    bool sent;
    uint16_t gained;
    uint16_t lost;
};

FocusCodes focusCodesOf(const ControlWindow* c) {
    switch (c->kind) {
        case ControlKind::Edit: return {true, EN_SETFOCUS, EN_KILLFOCUS};
        case ControlKind::ComboBox: return {true, CBN_SETFOCUS, CBN_KILLFOCUS};
        case ControlKind::ListBox: return {true, LBN_SETFOCUS, LBN_KILLFOCUS};
        case ControlKind::CheckBox:
        case ControlKind::PushButton: return {(c->style & BS_NOTIFY) != 0, BN_SETFOCUS, BN_KILLFOCUS};
        default: return {false, 0, 0};
    }
}

// The control after (or before) the focused one in tab order that can take the focus.
ControlWindow* nextTabStop(DialogWindow* d, bool backwards) {
    auto& controls = d->controls;
    size_t count = controls.size();
    if (count == 0) return nullptr;
    size_t current = count;
    for (size_t i = 0; i < count; ++i)
        if (controls[i].get() == d->focus) current = i;
    for (size_t step = 1; step <= count; ++step) {
        size_t start = current == count ? (backwards ? 0 : count - 1) : current;
        size_t i = backwards ? (start + count - step) % count : (start + step) % count;
        ControlWindow* c = controls[i].get();
        if ((c->style & WS_TABSTOP) != 0 && canTakeFocus(c)) return c;
    }
    return nullptr;
}

// WM_NEXTDLGCTL: with `longParam` set, `word` is the control to focus; else the next (word 0)
// or the previous tab stop.
void focusNextControl(DialogWindow* d, uintptr_t word, intptr_t longParam) {
    if (longParam != 0) {
        ControlWindow* target = liveControl(reinterpret_cast<WindowHandle>(word));
        if (target != nullptr && target->dialog == d) moveFocus(target);
        return;
    }
    if (ControlWindow* target = nextTabStop(d, word != 0)) moveFocus(target);
}

intptr_t dialogDefault(DialogWindow* d, uint32_t message, uintptr_t word, intptr_t longParam, const TextPort& port) {
    switch (message) {
        case WM_SETTEXT: d->text = port.read(longParam); return 1;
        case WM_GETTEXT: return static_cast<intptr_t>(port.write(d->text, longParam, word));
        case WM_GETTEXTLENGTH: return static_cast<intptr_t>(port.measure(d->text));
        case WM_NEXTDLGCTL: focusNextControl(d, word, longParam); return 0;
        case WM_CLOSE: sendCancelCommand(d); return 0;
        default: return 0;
    }
}

}  // namespace

intptr_t dispatchMessage(Window* window, uint32_t message, uintptr_t word, intptr_t longParam, const TextPort& port) {
    if (!window->isDialog) return controlMessage(static_cast<ControlWindow*>(window), message, word, longParam, port);
    auto* d = static_cast<DialogWindow*>(window);
    intptr_t handled = d->procedure(d, message, word, longParam);
    if (handled != 0) return handled;
    return dialogDefault(d, message, word, longParam, port);
}

void notifyDialog(ControlWindow* control, uint16_t code) {
    DialogWindow* d = control->dialog;
    d->procedure(d, WM_COMMAND, makeCommandWord(control->id, code), reinterpret_cast<intptr_t>(control));
}

ControlWindow* moveFocus(ControlWindow* target) {
    if (target == nullptr || !canTakeFocus(target)) return nullptr;
    DialogWindow* d = target->dialog;
    ControlWindow* previous = d->focus;
    if (previous == target) return previous;
    d->focus = target;
    if (previous != nullptr) {
        // A combo box closes its open list when it loses the focus.
        if (previous->droppedDown) {
            notifyDialog(previous, CBN_SELENDCANCEL);
            showDropDown(previous, false);
        }
        FocusCodes codes = focusCodesOf(previous);
        if (codes.sent) notifyDialog(previous, codes.lost);
    }
    FocusCodes codes = focusCodesOf(target);
    if (codes.sent) notifyDialog(target, codes.gained);
    return previous;
}

void deliverPosted(DialogWindow* d) {
    for (int delivered = 0; delivered < kMostPostedPerStep; ++delivered) {
        if (d->ended) {
            dropPosted(d);
            return;
        }
        PostedMessage message;
        if (!takePosted(d, message)) return;
        if (Window* target = liveWindow(message.target))
            dispatchMessage(target, message.message, message.word, message.longParam, wideTextPort());
    }
}

void sendCancelCommand(DialogWindow* d) {
    ControlWindow* cancelButton = controlOf(d, IDCANCEL);
    d->procedure(d, WM_COMMAND, makeCommandWord(IDCANCEL, BN_CLICKED), reinterpret_cast<intptr_t>(cancelButton));
}

}  // namespace platform
