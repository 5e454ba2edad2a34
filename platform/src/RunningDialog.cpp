// RunningDialog.cpp - the front end's hold on a running dialog: what its controls show, and the
// user's actions, each sent to the procedure as the notifications of a real control.
#include "WindowModel.h"
#include "platform/DialogFrontEnd.h"

namespace platform {

namespace {

// A dialog can have ended and still be live. Actions go through here and are refused from then on,
// while the getters use liveDialog and can still read its last state.
DialogWindow* runningDialog(WindowHandle handle) {
    DialogWindow* d = liveDialog(handle);
    return d != nullptr && !d->ended ? d : nullptr;
}

// The control a user can act on now, or null.
ControlWindow* actionable(WindowHandle dialog, int id) {
    // A dialog that is gone or has ended arrives at controlOf as null, so controlOf has to accept
    // null and answer null.
    ControlWindow* c = controlOf(runningDialog(dialog), id);
    return c != nullptr && c->enabled && c->visible ? c : nullptr;
}

// The state is a copy, so it stays readable after the control is gone but does not follow later
// changes. Focus is kept by the dialog, not the control, and is worked out by comparison.
ControlState stateOf(const ControlWindow* c) {
    ControlState state;
    state.id = c->id;
    state.kind = c->kind;
    state.style = c->style;
    state.text = c->text;
    state.enabled = c->enabled;
    state.visible = c->visible;
    state.focused = c->dialog->focus == c;
    state.checked = c->checked;
    state.items = c->items;
    state.selection = c->selection;
    state.droppedDown = c->droppedDown;
    return state;
}

// Every action ends by delivering what the procedure posted meanwhile.
bool finish(ControlWindow* c) {
    // Posted messages wait until the action's own notifications have been sent, so the procedure
    // sees them in that order. The control must still exist here, as its dialog is reached through
    // it.
    deliverPosted(c->dialog);
    return true;
}

}  // namespace

std::string RunningDialog::templateName() const {
    DialogWindow* d = liveDialog(dialog_);
    return d != nullptr && d->source->name != nullptr ? d->source->name : "";
}

std::u16string RunningDialog::caption() const {
    DialogWindow* d = liveDialog(dialog_);
    return d != nullptr ? d->text : u"";
}

// Also true when the window no longer exists, not just when the procedure ended it.
bool RunningDialog::hasEnded() const { return runningDialog(dialog_) == nullptr; }

// A 0 can be a real result or mean that the dialog is still running or gone; hasEnded tells a
// running one apart.
intptr_t RunningDialog::result() const {
    DialogWindow* d = liveDialog(dialog_);
    return d != nullptr && d->ended ? d->result : 0;
}

bool RunningDialog::hasControl(int id) const { return controlOf(liveDialog(dialog_), id) != nullptr; }

std::u16string RunningDialog::text(int id) const {
    ControlWindow* c = controlOf(liveDialog(dialog_), id);
    return c != nullptr ? c->text : u"";
}

bool RunningDialog::isEnabled(int id) const {
    ControlWindow* c = controlOf(liveDialog(dialog_), id);
    return c != nullptr && c->enabled;
}

bool RunningDialog::isChecked(int id) const {
    ControlWindow* c = controlOf(liveDialog(dialog_), id);
    return c != nullptr && c->checked;
}

std::vector<std::u16string> RunningDialog::items(int id) const {
    ControlWindow* c = controlOf(liveDialog(dialog_), id);
    return c != nullptr ? c->items : std::vector<std::u16string>();
}

int RunningDialog::selection(int id) const {
    ControlWindow* c = controlOf(liveDialog(dialog_), id);
    return c != nullptr ? c->selection : -1;
}

bool RunningDialog::isDroppedDown(int id) const {
    ControlWindow* c = controlOf(liveDialog(dialog_), id);
    return c != nullptr && c->droppedDown;
}

// IDC_STATIC stands for no focus, as well as for a dialog that is gone.
int RunningDialog::focusedId() const {
    DialogWindow* d = liveDialog(dialog_);
    return d != nullptr && d->focus != nullptr ? d->focus->id : IDC_STATIC;
}

std::vector<ControlState> RunningDialog::controls() const {
    std::vector<ControlState> states;
    if (DialogWindow* d = liveDialog(dialog_))
        for (const auto& c : d->controls) states.push_back(stateOf(c.get()));
    return states;
}

bool RunningDialog::focus(int id) {
    ControlWindow* c = actionable(dialog_, id);
    if (c == nullptr || !canTakeFocus(c)) return false;
    moveFocus(c);
    return finish(c);
}

// Replaces the whole text instead of adding to it. Read-only fields and controls without an edit
// field are refused before the focus moves.
bool RunningDialog::type(int id, const std::u16string& text) {
    ControlWindow* c = actionable(dialog_, id);
    if (c == nullptr || !hasEditField(c) || (c->style & ES_READONLY) != 0) return false;
    moveFocus(c);
    // Text past the limit is dropped without failing: with a limit of 3, "abcd" becomes "abc" and
    // the call still returns true.
    std::u16string typed = text.substr(0, c->textLimit);
    if (c->kind == ControlKind::Edit) {
        setEditText(c, typed);
    } else {
        // The text is stored before either notification, so a procedure that reads the field while
        // handling one gets the new text.
        c->text = typed;
        notifyDialog(c, CBN_EDITUPDATE);
        notifyDialog(c, CBN_EDITCHANGE);
    }
    return finish(c);
}

bool RunningDialog::press(int id) {
    ControlWindow* c = actionable(dialog_, id);
    if (c == nullptr || (c->kind != ControlKind::PushButton && c->kind != ControlKind::CheckBox)) return false;
    clickButton(c);
    return finish(c);
}

bool RunningDialog::setChecked(int id, bool checked) {
    ControlWindow* c = actionable(dialog_, id);
    if (c == nullptr || c->kind != ControlKind::CheckBox) return false;
    // A box already in the wanted state succeeds without a click, so the procedure hears nothing;
    // otherwise the change goes through press, with the notifications of a real click.
    return c->checked == checked || press(id);
}

bool RunningDialog::dropDown(int id) {
    ControlWindow* c = actionable(dialog_, id);
    if (c == nullptr || c->kind != ControlKind::ComboBox) return false;
    moveFocus(c);
    showDropDown(c, true);
    return finish(c);
}

bool RunningDialog::choose(int id, int index) {
    ControlWindow* c = actionable(dialog_, id);
    if (c == nullptr || (c->kind != ControlKind::ComboBox && c->kind != ControlKind::ListBox)) return false;
    // With three items, 0 to 2 are accepted; -1 is refused, so a selection cannot be cleared this
    // way.
    if (index < 0 || index >= static_cast<int>(c->items.size())) return false;
    moveFocus(c);
    // Compared before selectItem overwrites the old selection. Choosing item 1 when 1 is already
    // selected sends no change notification, yet still closes an open list below.
    bool changed = c->selection != index;
    if (changed) selectItem(c, index);
    if (c->kind == ControlKind::ListBox) {
        // A list box reports a change only if its style has LBS_NOTIFY; without it the selection
        // changes silently.
        if (changed && (c->style & LBS_NOTIFY) != 0) notifyDialog(c, LBN_SELCHANGE);
        return finish(c);
    }
    if (changed) notifyDialog(c, CBN_SELCHANGE);
    // Choosing from a closed combo box skips this, as there is no list to accept from or close.
    if (c->droppedDown) {
        notifyDialog(c, CBN_SELENDOK);
        showDropDown(c, false);
    }
    return finish(c);
}

bool RunningDialog::closeDropDown(int id) {
    ControlWindow* c = actionable(dialog_, id);
    if (c == nullptr || !c->droppedDown) return false;
    // The selection is left as it stands; only the notification tells the procedure that the list
    // closed without a choice.
    notifyDialog(c, CBN_SELENDCANCEL);
    showDropDown(c, false);
    return finish(c);
}

// True means the command was sent, not that the dialog closed: the procedure may keep it open,
// which hasEnded shows. Posted messages are delivered directly because finish needs a control.
bool RunningDialog::cancel() {
    DialogWindow* d = runningDialog(dialog_);
    if (d == nullptr) return false;
    sendCancelCommand(d);
    deliverPosted(d);
    return true;
}

}  // namespace platform
