// DialogRunner.cpp - a modal dialog's life: built from its template, initialised by its
// procedure, handed to the front end, cancelled when nobody ends it, and its result answered.
#include "WindowModel.h"
#include "platform/DialogFrontEnd.h"

namespace platform {

namespace {

std::unique_ptr<DialogWindow> buildDialog(const DialogTemplate* source, WindowHandle owner, DialogProc procedure) {
    auto d = std::make_unique<DialogWindow>();
    d->source = source;
    d->procedure = procedure;
    d->owner = liveWindow(owner);
    d->text = source->caption != nullptr ? source->caption : u"";
    d->thread = std::this_thread::get_id();
    for (uint32_t i = 0; i < source->controlCount; ++i) {
        const ControlTemplate& t = source->controls[i];
        auto c = std::make_unique<ControlWindow>();
        c->dialog = d.get();
        c->id = t.id;
        c->kind = t.kind;
        c->style = t.style;
        c->text = t.text != nullptr ? t.text : u"";
        c->enabled = (t.style & WS_DISABLED) == 0;
        c->visible = (t.style & WS_VISIBLE) != 0;
        d->controls.push_back(std::move(c));
    }
    return d;
}

// The dialog's handles are live, and it is its thread's active window, while this lives.
class OpenDialog {
public:
    explicit OpenDialog(DialogWindow* dialog) : dialog_(dialog) { openDialog(dialog_); }
    ~OpenDialog() { closeDialog(dialog_); }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

private:
    DialogWindow* dialog_;
};

ControlWindow* firstTabStop(DialogWindow* d) {
    for (auto& c : d->controls)
        if ((c->style & WS_TABSTOP) != 0 && canTakeFocus(c.get())) return c.get();
    return nullptr;
}

}  // namespace

intptr_t runDialog(const DialogTemplate* dialogTemplate, WindowHandle owner, DialogProc procedure, intptr_t initParam) {
    if (dialogTemplate == nullptr || procedure == nullptr) return kDialogFailed;
    std::unique_ptr<DialogWindow> d = buildDialog(dialogTemplate, owner, procedure);
    OpenDialog open(d.get());

    ControlWindow* first = firstTabStop(d.get());
    intptr_t focusFirst =
        dispatchMessage(d.get(), WM_INITDIALOG, reinterpret_cast<uintptr_t>(first), initParam, wideTextPort());
    if (focusFirst != 0 && first != nullptr) moveFocus(first);
    deliverPosted(d.get());

    DialogFrontEnd* frontEnd = dialogFrontEnd();
    if (!d->ended && frontEnd != nullptr) {
        RunningDialog running(d.get());
        frontEnd->runDialog(running);
    }
    // Nobody ended it: the user closed it, as Escape does; a procedure that ignores even that
    // still gets its dialog closed.
    if (!d->ended) {
        sendCancelCommand(d.get());
        deliverPosted(d.get());
    }
    if (!d->ended) {
        d->result = IDCANCEL;
        d->ended = true;
    }
    return d->result;
}

bool endDialog(WindowHandle dialog, intptr_t result) {
    DialogWindow* d = liveDialog(dialog);
    if (d == nullptr) return false;
    d->result = result;
    d->ended = true;
    return true;
}

}  // namespace platform
