// ControlMessages.cpp - what each kind of control does with the messages a dialog procedure sends
// it: texts, combo and list box items and selection, the drop-down list, check states, limits.
#include <algorithm>

#include "WindowModel.h"
#include "platform/CRuntime.h"

namespace platform {

namespace {

// An edit field's limit after EM_LIMITTEXT 0: as large as a single-line field allows.
constexpr size_t kLargestEditLimit = 0x7FFFFFFE;

bool isCombo(const ControlWindow* c) { return c->kind == ControlKind::ComboBox; }
// The style's type bits hold one value, not separate flags, so they are masked and compared whole;
// CBS_DROPDOWNLIST shares bits with the other combo types.
bool isDropDownList(const ControlWindow* c) { return isCombo(c) && (c->style & CBS_TYPEMASK) == CBS_DROPDOWNLIST; }

// Item order of sorted boxes and the exact-match search: without regard to case.
int compareIgnoringCase(const std::u16string& a, const std::u16string& b) { return crt::wcsicmp(a.c_str(), b.c_str()); }

// The size is cast to a signed type so that a negative index compares as negative instead of as a
// huge unsigned number.
bool validIndex(const ControlWindow* c, intptr_t index) {
    return index >= 0 && index < static_cast<intptr_t>(c->items.size());
}

// The failure answer of the box's messages (CB_ERR and LB_ERR are both -1).
constexpr intptr_t kItemError = CB_ERR;

// A sorted box takes the item after those that compare equal, so adding "APPLE" to {"Apple",
// "pear"} returns 1. The binary search relies on the items already being in this order, which
// insertItem does not enforce.
intptr_t addItem(ControlWindow* c, const std::u16string& text) {
    bool sorted = (c->style & (isCombo(c) ? CBS_SORT : LBS_SORT)) != 0;
    auto at = c->items.end();
    if (sorted)
        at = std::upper_bound(c->items.begin(), c->items.end(), text,
                              [](const std::u16string& a, const std::u16string& b) { return compareIgnoringCase(a, b) < 0; });
    // The position is turned into an index before the insertion, because inserting invalidates the
    // iterator.
    intptr_t index = at - c->items.begin();
    c->items.insert(at, text);
    // Keeps the same item selected: with item 2 selected, an insertion at 1 makes it 3. No
    // selection (-1) is below every index and stays -1.
    if (c->selection >= index) ++c->selection;
    return index;
}

// Index -1 appends, and an index equal to the count is also accepted as the end. The sort style is
// not consulted, so the caller's position wins even in a sorted box.
intptr_t insertItem(ControlWindow* c, intptr_t index, const std::u16string& text) {
    if (index == -1) index = static_cast<intptr_t>(c->items.size());
    if (index < 0 || index > static_cast<intptr_t>(c->items.size())) return kItemError;
    c->items.insert(c->items.begin() + index, text);
    if (c->selection >= index) ++c->selection;
    return index;
}

// Answers with the number of items left, so deleting the last one returns 0, which is a success. A
// selection behind the deleted item moves down by one, and a selection on it is cleared.
intptr_t deleteItem(ControlWindow* c, intptr_t index) {
    if (!validIndex(c, index)) return kItemError;
    c->items.erase(c->items.begin() + index);
    if (c->selection == index) c->selection = -1;
    else if (c->selection > index) --c->selection;
    return static_cast<intptr_t>(c->items.size());
}

// The first item after `start` (-1: from the top) equal to the text, searching round once.
intptr_t findExact(const ControlWindow* c, intptr_t start, const std::u16string& text) {
    intptr_t count = static_cast<intptr_t>(c->items.size());
    if (count == 0) return kItemError;
    // Any unusable start becomes -1 so that the first index tried is 0; a start such as -5 would
    // otherwise give a negative remainder and index outside the items.
    if (!validIndex(c, start)) start = -1;
    for (intptr_t step = 1; step <= count; ++step) {
        // The start item itself is tried last: with three items and start 1 the order is 2, 0, 1,
        // and with start -1 it is 0, 1, 2.
        intptr_t i = (start + step) % count;
        if (compareIgnoringCase(c->items[i], text) == 0) return i;
    }
    return kItemError;
}

// An index outside the items, -1 included, clears the selection and still answers kItemError, so a
// caller that clears on purpose gets the error value too.
intptr_t setSelection(ControlWindow* c, intptr_t index) {
    if (!validIndex(c, index)) {
        selectItem(c, -1);
        return kItemError;
    }
    selectItem(c, static_cast<int>(index));
    return index;
}

intptr_t itemText(const ControlWindow* c, intptr_t index, intptr_t buffer, const TextPort& port) {
    if (!validIndex(c, index) || buffer == 0) return kItemError;
    const std::u16string& text = c->items[index];
    // The message carries no buffer size, so the room passed is the item's own length plus one for
    // the terminator. The caller must have provided that much, for instance after asking
    // itemTextLength through the same port.
    return static_cast<intptr_t>(port.write(text, buffer, port.measure(text) + 1));
}

intptr_t itemTextLength(const ControlWindow* c, intptr_t index, const TextPort& port) {
    return validIndex(c, index) ? static_cast<intptr_t>(port.measure(c->items[index])) : kItemError;
}

intptr_t setTabStops(ControlWindow* c, uintptr_t count, intptr_t stops) {
    if ((c->style & LBS_USETABSTOPS) == 0) return 0;
    // A null array is accepted only with a count of 0, which empties the stored tab stops. With
    // any other count the caller must supply that many ints, since they are copied from its
    // memory.
    if (count != 0 && stops == 0) return 0;
    const int* values = reinterpret_cast<const int*>(stops);
    c->tabStops.assign(values, values + count);
    return 1;
}

intptr_t setText(ControlWindow* c, const std::u16string& text) {
    if (c->kind == ControlKind::Edit) {
        setEditText(c, text);
        return 1;
    }
    // A drop-down list has no free text, so setting one selects the item equal to it. With no
    // match findExact returns -1, which makes setSelection clear the selection and the result
    // kItemError.
    if (isDropDownList(c)) return setSelection(c, findExact(c, -1, text)) == kItemError ? kItemError : 1;
    c->text = text;
    return 1;
}

intptr_t comboMessage(ControlWindow* c, uint32_t message, uintptr_t word, intptr_t longParam, const TextPort& port) {
    // The word arrives unsigned; the cast brings back -1, which means "append" to insertItem,
    // "from the top" to findExact and "nothing" to setSelection.
    intptr_t index = static_cast<intptr_t>(word);
    switch (message) {
        case CB_ADDSTRING: return addItem(c, port.read(longParam));
        case CB_INSERTSTRING: return insertItem(c, index, port.read(longParam));
        case CB_DELETESTRING: return deleteItem(c, index);
        case CB_RESETCONTENT:
            c->items.clear();
            // Runs after the items are gone and goes through selectItem, because a combo box's
            // text must be emptied along with its selection.
            selectItem(c, -1);
            return 0;
        case CB_GETCOUNT: return static_cast<intptr_t>(c->items.size());
        case CB_SETCURSEL: return setSelection(c, index);
        case CB_GETCURSEL: return c->selection;
        case CB_GETLBTEXT: return itemText(c, index, longParam, port);
        case CB_GETLBTEXTLEN: return itemTextLength(c, index, port);
        case CB_FINDSTRINGEXACT: return findExact(c, index, port.read(longParam));
        case CB_SHOWDROPDOWN:
            showDropDown(c, word != 0);
            return 1;
        case CB_GETDROPPEDSTATE: return c->droppedDown ? 1 : 0;
        case CB_LIMITTEXT:
            c->textLimit = word == 0 ? kLargestEditLimit : word;
            return 1;
        default: return 0;
    }
}

intptr_t listMessage(ControlWindow* c, uint32_t message, uintptr_t word, intptr_t longParam, const TextPort& port) {
    intptr_t index = static_cast<intptr_t>(word);
    switch (message) {
        case LB_ADDSTRING: return addItem(c, port.read(longParam));
        case LB_INSERTSTRING: return insertItem(c, index, port.read(longParam));
        case LB_DELETESTRING: return deleteItem(c, index);
        case LB_RESETCONTENT:
            c->items.clear();
            // Setting the field alone is enough here, since selectItem touches the text of combo
            // boxes only.
            c->selection = -1;
            return 0;
        case LB_GETCOUNT: return static_cast<intptr_t>(c->items.size());
        case LB_SETCURSEL: return setSelection(c, index);
        case LB_GETCURSEL: return c->selection;
        case LB_GETTEXT: return itemText(c, index, longParam, port);
        case LB_GETTEXTLEN: return itemTextLength(c, index, port);
        case LB_FINDSTRINGEXACT: return findExact(c, index, port.read(longParam));
        case LB_SETTABSTOPS: return setTabStops(c, word, longParam);
        default: return 0;
    }
}

intptr_t buttonMessage(ControlWindow* c, uint32_t message, uintptr_t word) {
    bool checkBox = c->kind == ControlKind::CheckBox;
    switch (message) {
        case BM_GETCHECK: return checkBox && c->checked ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Any state other than BST_UNCHECKED is stored as checked, as there is just one flag;
            // push buttons ignore the message and report BST_UNCHECKED.
            if (checkBox) c->checked = word != static_cast<uintptr_t>(BST_UNCHECKED);
            return 0;
        case BM_CLICK:
            // The test stands here because clickButton does not repeat it: moveFocus would refuse
            // a disabled or hidden button, but BN_CLICKED would still be sent.
            if (c->enabled && c->visible) clickButton(c);
            return 0;
        default: return 0;
    }
}

}  // namespace

bool hasEditField(const ControlWindow* c) {
    return c->kind == ControlKind::Edit || (isCombo(c) && !isDropDownList(c));
}

bool canTakeFocus(const ControlWindow* c) {
    return c->kind != ControlKind::Label && c->kind != ControlKind::GroupBox && c->enabled && c->visible;
}

// Sends no notification. For a combo box the text follows the selection, so an index outside the
// items leaves both the selection and the text empty.
void selectItem(ControlWindow* c, int index) {
    c->selection = validIndex(c, index) ? index : -1;
    if (isCombo(c)) c->text = c->selection >= 0 ? c->items[c->selection] : std::u16string();
}

// The text is stored first so that a procedure reading it during either notification gets the new
// one. Both are sent even when the text is unchanged.
void setEditText(ControlWindow* c, const std::u16string& text) {
    c->text = text;
    notifyDialog(c, EN_UPDATE);
    notifyDialog(c, EN_CHANGE);
}

void showDropDown(ControlWindow* c, bool show) {
    // Leaving early when the state already matches keeps the notifications to one per real change.
    if (!isCombo(c) || c->droppedDown == show) return;
    if (show) {
        // Sent while the list still counts as closed, so the procedure can fill the items first;
        // CB_GETDROPPEDSTATE answers 0 during this call.
        notifyDialog(c, CBN_DROPDOWN);
        c->droppedDown = true;
        return;
    }
    // Cleared before CBN_CLOSEUP, so a procedure that closes the list again from its handler finds
    // nothing to do.
    c->droppedDown = false;
    notifyDialog(c, CBN_CLOSEUP);
}

void clickButton(ControlWindow* c) {
    // Focus moves first, so the focus notifications reach the procedure before the click does.
    moveFocus(c);
    // Only automatic check boxes toggle themselves, and they do so before BN_CLICKED, so the
    // handler reads the new state. Other check boxes keep theirs until the procedure sets it.
    if (c->kind == ControlKind::CheckBox && (c->style & BS_TYPEMASK) == BS_AUTOCHECKBOX) c->checked = !c->checked;
    notifyDialog(c, BN_CLICKED);
}

// The three text messages are answered before the choice by kind, so they work for every control,
// labels included. Whatever a kind does not know answers 0.
intptr_t controlMessage(ControlWindow* c, uint32_t message, uintptr_t word, intptr_t longParam, const TextPort& port) {
    switch (message) {
        case WM_SETTEXT: return setText(c, port.read(longParam));
        case WM_GETTEXT: return static_cast<intptr_t>(port.write(c->text, longParam, word));
        case WM_GETTEXTLENGTH: return static_cast<intptr_t>(port.measure(c->text));
        default: break;
    }
    switch (c->kind) {
        case ControlKind::ComboBox: return comboMessage(c, message, word, longParam, port);
        case ControlKind::ListBox: return listMessage(c, message, word, longParam, port);
        case ControlKind::CheckBox:
        case ControlKind::PushButton: return buttonMessage(c, message, word);
        case ControlKind::Edit:
            // Only the limit is recorded; setText stores longer texts unshortened.
            if (message == EM_LIMITTEXT) c->textLimit = word == 0 ? kLargestEditLimit : word;
            return 0;
        default: return 0;
    }
}

}  // namespace platform
