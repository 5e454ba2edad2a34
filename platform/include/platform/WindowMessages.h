// WindowMessages.h - the numbers that dialog procedures and their controls exchange: messages,
// notification codes, control and dialog styles, button ids and message-box flags.
#pragma once

#include <cstdint>

namespace platform {

// Messages every window understands.
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_SETTEXT = 0x000C;
inline constexpr uint32_t WM_GETTEXT = 0x000D;
inline constexpr uint32_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_NEXTDLGCTL = 0x0028;
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
// Its word parameter carries control id and notification code together: makeCommandWord packs
// them, commandControlId and commandCode take them apart.
inline constexpr uint32_t WM_COMMAND = 0x0111;
// First message number that a dialog may use for messages of its own.
inline constexpr uint32_t WM_USER = 0x0400;

// Edit controls.
inline constexpr uint32_t EM_SETSEL = 0x00B1;
inline constexpr uint32_t EM_LIMITTEXT = 0x00C5;

// Buttons and check boxes.
inline constexpr uint32_t BM_GETCHECK = 0x00F0;
inline constexpr uint32_t BM_SETCHECK = 0x00F1;
inline constexpr uint32_t BM_CLICK = 0x00F5;
inline constexpr intptr_t BST_UNCHECKED = 0;
// The check states are intptr_t, as are the error results further down, so they compare with a
// signed pointer-sized message result without a conversion.
inline constexpr intptr_t BST_CHECKED = 1;

// Combo boxes.
inline constexpr uint32_t CB_LIMITTEXT = 0x0141;
inline constexpr uint32_t CB_ADDSTRING = 0x0143;
inline constexpr uint32_t CB_DELETESTRING = 0x0144;
inline constexpr uint32_t CB_GETCOUNT = 0x0146;
inline constexpr uint32_t CB_GETCURSEL = 0x0147;
inline constexpr uint32_t CB_GETLBTEXT = 0x0148;
inline constexpr uint32_t CB_GETLBTEXTLEN = 0x0149;
inline constexpr uint32_t CB_INSERTSTRING = 0x014A;
inline constexpr uint32_t CB_RESETCONTENT = 0x014B;
inline constexpr uint32_t CB_SETCURSEL = 0x014E;
inline constexpr uint32_t CB_SHOWDROPDOWN = 0x014F;
inline constexpr uint32_t CB_GETDROPPEDSTATE = 0x0157;
inline constexpr uint32_t CB_FINDSTRINGEXACT = 0x0158;
// Negative because 0 is a valid index, that of the first item: test a result against CB_ERR or for
// below 0, never for zero.
inline constexpr intptr_t CB_ERR = -1;
inline constexpr intptr_t CB_ERRSPACE = -2;

// List boxes.
inline constexpr uint32_t LB_ADDSTRING = 0x0180;
inline constexpr uint32_t LB_INSERTSTRING = 0x0181;
inline constexpr uint32_t LB_DELETESTRING = 0x0182;
inline constexpr uint32_t LB_RESETCONTENT = 0x0184;
inline constexpr uint32_t LB_SETCURSEL = 0x0186;
inline constexpr uint32_t LB_GETCURSEL = 0x0188;
inline constexpr uint32_t LB_GETTEXT = 0x0189;
inline constexpr uint32_t LB_GETTEXTLEN = 0x018A;
inline constexpr uint32_t LB_GETCOUNT = 0x018B;
inline constexpr uint32_t LB_SETTABSTOPS = 0x0192;
inline constexpr uint32_t LB_FINDSTRINGEXACT = 0x01A2;
// Same numbers as CB_ERR and CB_ERRSPACE, although the message numbers of the two control kinds
// differ.
inline constexpr intptr_t LB_ERR = -1;
inline constexpr intptr_t LB_ERRSPACE = -2;

// Notification codes, the high word of a WM_COMMAND word.
inline constexpr uint16_t BN_CLICKED = 0;
// Codes are unique only within one control kind: 6 is also CBN_EDITUPDATE, and 7 both BN_KILLFOCUS
// and CBN_DROPDOWN. A handler has to know which control sent the code, by its id, before it reads
// it.
inline constexpr uint16_t BN_SETFOCUS = 6;
inline constexpr uint16_t BN_KILLFOCUS = 7;
// The edit codes sit in the high byte of the 16-bit code, so they meet none of the small button,
// combo or list box codes.
inline constexpr uint16_t EN_SETFOCUS = 0x0100;
inline constexpr uint16_t EN_KILLFOCUS = 0x0200;
inline constexpr uint16_t EN_CHANGE = 0x0300;
inline constexpr uint16_t EN_UPDATE = 0x0400;
inline constexpr uint16_t CBN_SELCHANGE = 1;
inline constexpr uint16_t CBN_DBLCLK = 2;
inline constexpr uint16_t CBN_SETFOCUS = 3;
inline constexpr uint16_t CBN_KILLFOCUS = 4;
inline constexpr uint16_t CBN_EDITCHANGE = 5;
inline constexpr uint16_t CBN_EDITUPDATE = 6;
inline constexpr uint16_t CBN_DROPDOWN = 7;
inline constexpr uint16_t CBN_CLOSEUP = 8;
inline constexpr uint16_t CBN_SELENDOK = 9;
inline constexpr uint16_t CBN_SELENDCANCEL = 10;
inline constexpr uint16_t LBN_SELCHANGE = 1;
inline constexpr uint16_t LBN_DBLCLK = 2;
// The list box focus codes are not those of the combo box: 4 means focus gained here but focus
// lost (CBN_KILLFOCUS) there.
inline constexpr uint16_t LBN_SETFOCUS = 4;
inline constexpr uint16_t LBN_KILLFOCUS = 5;

// Button ids and message-box answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// The id of controls that nobody addresses (labels, group boxes).
inline constexpr int IDC_STATIC = -1;

// Window styles shared by dialogs and controls.
inline constexpr uint32_t WS_POPUP = 0x80000000u;
inline constexpr uint32_t WS_CHILD = 0x40000000u;
inline constexpr uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr uint32_t WS_DISABLED = 0x08000000u;
// Two bits, one of them WS_BORDER. A control with only a border gives a non-zero `style &
// WS_CAPTION`, so a test for a caption must compare with the whole value.
inline constexpr uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr uint32_t WS_BORDER = 0x00800000u;
inline constexpr uint32_t WS_VSCROLL = 0x00200000u;
inline constexpr uint32_t WS_HSCROLL = 0x00100000u;
inline constexpr uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr uint32_t WS_GROUP = 0x00020000u;
inline constexpr uint32_t WS_TABSTOP = 0x00010000u;

// Dialog styles.
inline constexpr uint32_t DS_SETFONT = 0x0040u;
inline constexpr uint32_t DS_MODALFRAME = 0x0080u;

// Control styles, by control kind.
inline constexpr uint32_t ES_PASSWORD = 0x0020u;
// The low 16 bits are read by control kind: 0x0080 is also LBS_USETABSTOPS in a list box and
// DS_MODALFRAME in a dialog.
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080u;
inline constexpr uint32_t ES_READONLY = 0x0800u;
inline constexpr uint32_t CBS_DROPDOWN = 0x0002u;
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003u;
// The combo kind is a number, not a set of flags: CBS_DROPDOWNLIST (3) contains the bit of
// CBS_DROPDOWN (2). Mask first, then compare for equality.
inline constexpr uint32_t CBS_TYPEMASK = 0x0003u;
inline constexpr uint32_t CBS_AUTOHSCROLL = 0x0040u;
inline constexpr uint32_t CBS_SORT = 0x0100u;
inline constexpr uint32_t LBS_NOTIFY = 0x0001u;
inline constexpr uint32_t LBS_SORT = 0x0002u;
inline constexpr uint32_t LBS_USETABSTOPS = 0x0080u;
inline constexpr uint32_t BS_PUSHBUTTON = 0x0000u;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001u;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x0003u;
inline constexpr uint32_t BS_GROUPBOX = 0x0007u;
// Button kinds are numbers too: BS_GROUPBOX (7) holds all the bits of BS_AUTOCHECKBOX (3) and
// BS_DEFPUSHBUTTON (1). BS_NOTIFY lies outside the mask and can be combined with any kind.
inline constexpr uint32_t BS_TYPEMASK = 0x000Fu;
inline constexpr uint32_t BS_NOTIFY = 0x4000u;
inline constexpr uint32_t SS_CENTER = 0x0001u;
inline constexpr uint32_t SS_RIGHT = 0x0002u;

// Message-box flags: the buttons, the icon and the default button.
inline constexpr uint32_t MB_OK = 0x0000u;
inline constexpr uint32_t MB_OKCANCEL = 0x0001u;
inline constexpr uint32_t MB_ABORTRETRYIGNORE = 0x0002u;
inline constexpr uint32_t MB_YESNOCANCEL = 0x0003u;
inline constexpr uint32_t MB_YESNO = 0x0004u;
inline constexpr uint32_t MB_RETRYCANCEL = 0x0005u;
// Masks out the button set, a number from 0 to 5 here; MB_YESNOCANCEL (3) is not MB_OKCANCEL with
// MB_ABORTRETRYIGNORE.
inline constexpr uint32_t MB_TYPEMASK = 0x000Fu;
inline constexpr uint32_t MB_ICONSTOP = 0x0010u;
inline constexpr uint32_t MB_ICONQUESTION = 0x0020u;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x0030u;
inline constexpr uint32_t MB_ICONINFORMATION = 0x0040u;
// Icons are numbers in this field as well: 0x0030 is the exclamation icon, not stop and question
// together.
inline constexpr uint32_t MB_ICONMASK = 0x00F0u;
inline constexpr uint32_t MB_DEFBUTTON1 = 0x0000u;
inline constexpr uint32_t MB_DEFBUTTON2 = 0x0100u;
inline constexpr uint32_t MB_DEFBUTTON3 = 0x0200u;
// Shifted right by 8, the masked field is the zero-based position of the default button:
// MB_DEFBUTTON2 gives 0x0100 >> 8 = 1.
inline constexpr uint32_t MB_DEFMASK = 0x0F00u;
inline constexpr uint32_t MB_APPLMODAL = 0x0000u;
inline constexpr uint32_t MB_TASKMODAL = 0x2000u;

// The two halves of a WM_COMMAND word: the control id and the notification code.
constexpr uintptr_t makeCommandWord(int controlId, uint16_t code) {
    // The code is widened before the shift, since a 16-bit value would be promoted to int and a
    // code from 0x8000 up would reach its sign bit. The mask keeps a negative id out of the code
    // half: id -1 with EN_CHANGE gives 0x0300FFFF, not all ones.
    return (static_cast<uintptr_t>(code) << 16) | (static_cast<uintptr_t>(controlId) & 0xFFFFu);
}
// The signed 16-bit cast brings negative ids back: 0xFFFF becomes -1, IDC_STATIC. In exchange, ids
// above 32767 do not survive the round trip: 40000 returns as -25536.
constexpr int commandControlId(uintptr_t word) { return static_cast<int16_t>(word & 0xFFFFu); }
// The cast drops whatever lies above bit 31 where uintptr_t has 64 bits; 0x0300FFFF gives 0x0300,
// EN_CHANGE.
constexpr uint16_t commandCode(uintptr_t word) { return static_cast<uint16_t>(word >> 16); }

}  // namespace platform
