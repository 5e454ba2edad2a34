// LogonDialog.h - the logon dialog SQL_SERVER_DLG: the server, user, password and database the
// logon asks the user for, with the list of the server's databases the dialog can fill.
#pragma once

#include <cstdint>

#include "platform/Abi.h"
#include "platform/Dialog.h"

// The buffers of the running logon dialog (the logon record's server, database and user fields,
// and the logon's password buffer), and whether the server, user or password typed differ from
// those the database list was filled with. One logon dialog runs at a time; valid only while it
// runs.
struct LogonDialogState {
    char* server = nullptr;
    char* database = nullptr;
    char* user = nullptr;
    char* password = nullptr;
    bool changed = false;
};
extern constinit LogonDialogState g_logonDlg;

// Runs SQL_SERVER_DLG modally over the active window, from the module of the calling thread's
// language, editing the buffers in place (names of kLegacyLogonTextBytes, the password of
// kLogonPasswordBytes). 1 when the user pressed OK, 0 otherwise (also when the dialog cannot be
// shown).
int RunLogonDialog(char* server, char* database, char* user, char* password);

// The dialog procedure of SQL_SERVER_DLG, exported.
extern "C" DB_EXPORT intptr_t DB_API SQLServerDlgProc(platform::WindowHandle window,
                                                      uint32_t message, uintptr_t word,
                                                      intptr_t longParam);
