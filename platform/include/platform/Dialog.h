// Dialog.h - modal dialogs from templates and what a dialog procedure does with its dialog: read
// and write control texts, send control messages, post messages to itself, check buttons, enable
// and focus controls, end the dialog. The front end that plays the user is in DialogFrontEnd.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Abi.h"
#include "platform/Module.h"
#include "platform/ResourceTable.h"
#include "platform/WindowMessages.h"

namespace platform {

// A dialog or one of its controls. Handles of windows that no longer exist are refused by every
// function here (the answer is that of a missing window).
struct Window;
using WindowHandle = Window*;

// A dialog procedure: answers nonzero for a message it handled. For WM_INITDIALOG, nonzero asks
// the runner to focus the control handed in `word`; zero means the procedure set the focus.
using DialogProc = intptr_t DB_API (*)(WindowHandle window, uint32_t message, uintptr_t word, intptr_t longParam);

// The answer of runDialog when the dialog cannot be shown (no template, no procedure).
inline constexpr intptr_t kDialogFailed = -1;

// Runs a modal dialog: builds it from the template, sends WM_INITDIALOG (word: the first control
// that takes the focus; long: `initParam`), delivers the messages the procedure posts, and hands
// the dialog to the front end until the procedure ends it. Answers the value given to endDialog,
// or kDialogFailed. With no front end installed the dialog is cancelled as if the user pressed
// Escape. `owner` is recorded as the dialog's owner; it may be null.
PLATFORM_API intptr_t runDialog(ModuleHandle module, const char* templateName, WindowHandle owner,
                                DialogProc procedure, intptr_t initParam);
PLATFORM_API intptr_t runDialog(const DialogTemplate* dialogTemplate, WindowHandle owner, DialogProc procedure,
                                intptr_t initParam);

// Marks the dialog for ending with `result` once the procedure returns; false for a window that
// is not a running dialog.
PLATFORM_API bool endDialog(WindowHandle dialog, intptr_t result);

// The control with the id, or null.
PLATFORM_API WindowHandle dialogItem(WindowHandle dialog, int id);
// A control's id; IDC_STATIC for a dialog or an unknown window.
PLATFORM_API int controlIdOf(WindowHandle control);
// The template name of the dialog that a window is or belongs to; null when unknown.
PLATFORM_API const char* dialogNameOf(WindowHandle window);

// Control texts: at most size - 1 units (bytes) into `buffer`, always terminated, the count
// answered; 0 for a missing control. The narrow forms use the platform's ANSI code page.
// Setting the text of an edit control notifies EN_UPDATE and EN_CHANGE, as a real one does.
PLATFORM_API size_t getItemText(WindowHandle dialog, int id, char16_t* buffer, size_t size);
PLATFORM_API size_t getItemText(WindowHandle dialog, int id, char* buffer, size_t size);
PLATFORM_API bool setItemText(WindowHandle dialog, int id, const char16_t* text);
PLATFORM_API bool setItemText(WindowHandle dialog, int id, const char* text);

// A message to a window: to a control, handled by the control (WM_SETTEXT, CB_ADDSTRING,
// LB_GETCURSEL, BM_SETCHECK ... see WindowMessages.h); to a dialog, its procedure first, then the
// dialog's own handling (caption texts, WM_NEXTDLGCTL, WM_CLOSE). Text arguments are UTF-16 here
// and narrow text in the ANSI code page in the Narrow forms. Answers what the message answers; 0
// for a missing window. Item texts (CB_GETLBTEXT, LB_GETTEXT) are written whole, as the controls
// do: the buffer must hold the length the ...GETLBTEXTLEN/GETTEXTLEN message answers, plus one.
PLATFORM_API intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t word, intptr_t longParam);
PLATFORM_API intptr_t sendMessageNarrow(WindowHandle window, uint32_t message, uintptr_t word, intptr_t longParam);
PLATFORM_API intptr_t sendItemMessage(WindowHandle dialog, int id, uint32_t message, uintptr_t word,
                                      intptr_t longParam);
PLATFORM_API intptr_t sendItemMessageNarrow(WindowHandle dialog, int id, uint32_t message, uintptr_t word,
                                            intptr_t longParam);

// Queues a message for the window's dialog; it is delivered after the current message, before
// the front end acts again. False for a missing window or a dialog that has ended.
PLATFORM_API bool postMessage(WindowHandle window, uint32_t message, uintptr_t word, intptr_t longParam);

// Check boxes: BST_CHECKED or BST_UNCHECKED; no notification, as for a real control.
PLATFORM_API bool checkButton(WindowHandle dialog, int id, intptr_t state);
PLATFORM_API intptr_t buttonCheckState(WindowHandle dialog, int id);

// Enables or disables a window; answers true when it was disabled before.
PLATFORM_API bool enableWindow(WindowHandle window, bool enable);
PLATFORM_API bool isWindowEnabled(WindowHandle window);

// Moves the keyboard focus to a control of a running dialog, with the kill-focus and set-focus
// notifications of the two controls. Answers the control that had the focus (null when none, or
// when the window cannot take the focus).
PLATFORM_API WindowHandle setFocus(WindowHandle control);
// The control that has the focus in the calling thread's active dialog, or null.
PLATFORM_API WindowHandle focusedWindow();

// The calling thread's innermost running dialog, or null: the owner of its message boxes.
PLATFORM_API WindowHandle activeWindow();
// How many modal windows (dialogs and message boxes) are open now, in the whole process.
PLATFORM_API int modalNesting();

}  // namespace platform
