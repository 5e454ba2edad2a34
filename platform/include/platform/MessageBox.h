// MessageBox.h - message boxes: a text, a caption, a set of buttons and an icon, shown by the
// process's front end, which answers the button pressed.
#pragma once

#include <cstdint>

#include "platform/Abi.h"
#include "platform/Dialog.h"

namespace platform {

// Shows the box and answers the button pressed (IDOK, IDCANCEL, IDYES, IDNO ...). `style`
// combines an MB_ button set, an MB_ICON and an MB_DEFBUTTON. With no front end the answer is the
// default button. A null text shows an empty text, a null caption "Error". Answers 0 for a
// button set that does not exist. The narrow form reads its texts in the ANSI code page.
PLATFORM_API int messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, uint32_t style);
PLATFORM_API int messageBox(WindowHandle owner, const char* text, const char* caption, uint32_t style);

}  // namespace platform
