// NarrowText.cpp - the narrow-text forms of the resource, dialog and message-box functions: the
// same work on UTF-16, with narrow text in the platform's ANSI code page at the caller's side.
#include "BoundedText.h"
#include "WindowModel.h"
#include "platform/CodePage.h"
#include "platform/DialogFrontEnd.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace platform {

namespace {

// The port takes text as a message's long parameter, hence the cast; going through it keeps box
// texts converted exactly as control texts are.
std::u16string wideOf(const char* text) { return narrowTextPort().read(reinterpret_cast<intptr_t>(text)); }

}  // namespace

// Here size counts bytes, not UTF-16 units. Without room for even a terminator the buffer is left
// untouched; an id that is not found leaves an empty string.
size_t loadStringFrom(const ResourceTable* table, uint32_t id, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    const ResourceString* found = findStringIn(table, id);
    if (found == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    return detail::copyNarrowBounded(kAnsiCodePage, found->text, found->length, buffer, size);
}

// WM_GETTEXT carries the buffer size in its word parameter and the buffer in its long one; the
// port stores the answer there as narrow text.
size_t getItemText(WindowHandle dialog, int id, char* buffer, size_t size) {
    return static_cast<size_t>(
        sendToItem(dialog, id, WM_GETTEXT, size, reinterpret_cast<intptr_t>(buffer), narrowTextPort()));
}

bool setItemText(WindowHandle dialog, int id, const char* text) {
    // A zero or negative answer counts as failure.
    return sendToItem(dialog, id, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(text), narrowTextPort()) > 0;
}

intptr_t sendMessageNarrow(WindowHandle window, uint32_t message, uintptr_t word, intptr_t longParam) {
    return sendToWindow(window, message, word, longParam, narrowTextPort());
}

intptr_t sendItemMessageNarrow(WindowHandle dialog, int id, uint32_t message, uintptr_t word, intptr_t longParam) {
    return sendToItem(dialog, id, message, word, longParam, narrowTextPort());
}

int messageBox(WindowHandle owner, const char* text, const char* caption, uint32_t style) {
    MessageBoxRequest box;
    box.owner = owner;
    box.text = wideOf(text);
    // Only a null caption takes the default; an empty one is converted and shown as given.
    box.caption = caption != nullptr ? wideOf(caption) : kDefaultBoxCaption;
    box.style = style;
    return showMessageBoxRequest(box);
}

}  // namespace platform
