// LogonDialog.cpp - the logon dialog: its procedure, which fills the fields from the logon's
// buffers and reads them back on OK, and the database list, filled from a connection of its own
// when it is opened first and again whenever the server, user or password changed.
#include "LogonDialog.h"

#include <cstdarg>

#include "ConnectionRecord.h"
#include "LanguageModule.h"
#include "LegacyMessages.h"
#include "LegacyText.h"
#include "WaitCursor.h"
#include "olddb/ExportGuard.h"
#include "olddb/LegacyLogonRecord.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/WideFormat.h"

constinit LogonDialogState g_logonDlg;

namespace {

using platform::WindowHandle;

constexpr const char* kLogonDialogName = "SQL_SERVER_DLG";

// Controls of the dialog.
constexpr int kPasswordField = 3100;
constexpr int kServerField = 3101;
constexpr int kDatabaseList = 3103;
constexpr int kUserField = 3105;

// Posted by the dialog to itself (with the list's id as its word): fill the database list once
// the drop-down notification is done.
constexpr uint32_t kFillDatabaseListMessage = platform::WM_USER + 40;

// A warning box holds at most this many characters, terminator included.
constexpr size_t kWarningTextChars = 1024;

// Typed texts are compared in buffers of this size: longer than any field keeps.
constexpr size_t kTypedTextBytes = 512;

// Reads a control's text into a buffer of the running dialog (a missing buffer reads nothing).
void readItem(WindowHandle dialog, int id, char* buffer, size_t size) {
    if (buffer != nullptr) platform::getItemText(dialog, id, buffer, size);
}

void setItem(WindowHandle dialog, int id, const char* text) {
    platform::setItemText(dialog, id, text != nullptr ? text : "");
}

// Formats a text and shows it in a box with an exclamation mark and an OK button.
void ShowWarningBox(WindowHandle owner, const char16_t* caption, const char16_t* format, ...) {
    char16_t text[kWarningTextChars] = {};
    va_list args;
    va_start(args, format);
    platform::formatWideV(text, kWarningTextChars, platform::kAnsiCodePage, format, args);
    va_end(args);
    platform::messageBox(owner, text, caption, platform::MB_ICONEXCLAMATION | platform::MB_OK);
}

// Fills the combo box with the server's databases, on a connection of its own made with the
// server, user and password the dialog shows (kept in the dialog's buffers): 1, or 0 with the
// message in `error` (none when a server or user is missing).
int FillDatabaseList(WindowHandle dialog, WindowHandle combo, ErrorTextBuffer error) {
    WaitCursor wait;
    ConnectionRecord lister(nullptr);
    error[0] = u'\0';
    readItem(dialog, kServerField, g_logonDlg.server, kLegacyLogonTextBytes);
    readItem(dialog, kUserField, g_logonDlg.user, kLegacyLogonTextBytes);
    readItem(dialog, kPasswordField, g_logonDlg.password, kLogonPasswordBytes);
    if (g_logonDlg.server == nullptr || g_logonDlg.server[0] == '\0' ||
        g_logonDlg.user == nullptr || g_logonDlg.user[0] == '\0')
        return 0;

    if (lister.SetLogonStrings(g_logonDlg.server, g_logonDlg.database, g_logonDlg.user,
                               g_logonDlg.password) != kLegacyOk ||
        lister.ConnectServerOnly(error) != kLegacyOk)
        return 0;
    if (lister.ExecuteSql(LoadLanguageSql(kStringDatabaseListQuery).c_str(), error, 0) != kLegacyOk)
        return 0;

    char name[kBoundTextBytes] = {};
    if (lister.BindStringOrError(1, name, error) != kLegacyOk) return 0;
    while (true) {
        uint16_t rows = 0;
        if (lister.FetchRowOrError(&rows, error) != kLegacyOk) return 0;
        if (rows == 0) return 1;
        platform::sendMessageNarrow(combo, platform::CB_ADDSTRING, 0,
                                    reinterpret_cast<intptr_t>(name));
    }
}

// The list is filled when it opens empty, and filled anew when the server, user or password
// typed differ (without regard to case) from those it was filled with.
void onDatabaseListDropDown(WindowHandle dialog) {
    char server[kTypedTextBytes] = {};
    char user[kTypedTextBytes] = {};
    char password[kTypedTextBytes] = {};
    readItem(dialog, kServerField, server, sizeof server);
    readItem(dialog, kUserField, user, sizeof user);
    readItem(dialog, kPasswordField, password, sizeof password);
    if (SafeStrCmpI(server, g_logonDlg.server) != 0 || SafeStrCmpI(user, g_logonDlg.user) != 0 ||
        SafeStrCmpI(password, g_logonDlg.password) != 0)
        g_logonDlg.changed = true;
    const bool empty =
        platform::sendItemMessage(dialog, kDatabaseList, platform::CB_GETCOUNT, 0, 0) <= 0;
    if (!empty && !g_logonDlg.changed) return;
    if (g_logonDlg.changed)
        platform::sendItemMessage(dialog, kDatabaseList, platform::CB_RESETCONTENT, 0, 0);
    platform::postMessage(dialog, kFillDatabaseListMessage, kDatabaseList, 0);
    g_logonDlg.changed = false;
}

void fillDatabaseList(WindowHandle dialog) {
    char16_t error[kErrorTextChars] = {};
    if (FillDatabaseList(dialog, platform::dialogItem(dialog, kDatabaseList), error) == 1) return;
    platform::sendItemMessage(dialog, kDatabaseList, platform::CB_SHOWDROPDOWN, 0, 0);
    char16_t caption[kLoadedStringChars] = {};
    LoadLanguageString(kStringLogonError, caption, kLoadedStringChars);
    // The message is shown as it stands: a server name with a '%' in it is no format.
    ShowWarningBox(dialog, caption, u"%ls", error);
}

void initDialog(WindowHandle dialog) {
    setItem(dialog, kServerField, g_logonDlg.server);
    setItem(dialog, kDatabaseList, g_logonDlg.database);
    setItem(dialog, kUserField, g_logonDlg.user);
}

void acceptDialog(WindowHandle dialog) {
    readItem(dialog, kServerField, g_logonDlg.server, kLegacyLogonTextBytes);
    readItem(dialog, kDatabaseList, g_logonDlg.database, kLegacyLogonTextBytes);
    readItem(dialog, kUserField, g_logonDlg.user, kLegacyLogonTextBytes);
    readItem(dialog, kPasswordField, g_logonDlg.password, kLogonPasswordBytes);
    platform::endDialog(dialog, 1);
}

intptr_t onCommand(WindowHandle dialog, uintptr_t word) {
    const int id = platform::commandControlId(word);
    const uint16_t code = platform::commandCode(word);
    if (id == platform::IDOK) {
        acceptDialog(dialog);
        return 1;
    }
    if (id == platform::IDCANCEL) {
        platform::endDialog(dialog, 0);
        return 0;
    }
    if (id != kDatabaseList) return 0;
    if (code == platform::CBN_SELCHANGE) {
        const intptr_t selected =
            platform::sendItemMessage(dialog, kDatabaseList, platform::CB_GETCURSEL, 0, 0);
        platform::sendItemMessage(dialog, kDatabaseList, platform::CB_SETCURSEL,
                                  static_cast<uintptr_t>(selected), 0);
    } else if (code == platform::CBN_DROPDOWN) {
        onDatabaseListDropDown(dialog);
    }
    return 0;
}

}  // namespace

int RunLogonDialog(char* server, char* database, char* user, char* password) {
    g_logonDlg = LogonDialogState{server, database, user, password, false};
    const intptr_t result = platform::runDialog(CurrentLanguageModule(), kLogonDialogName,
                                                platform::activeWindow(), &SQLServerDlgProc, 0);
    g_logonDlg = LogonDialogState{};
    return result == 1 ? 1 : 0;
}

extern "C" DB_EXPORT intptr_t DB_API SQLServerDlgProc(WindowHandle window, uint32_t message,
                                                      uintptr_t word, intptr_t longParam) {
    (void)longParam;
    return GuardExport<intptr_t>(0, [&]() -> intptr_t {
        if (message == platform::WM_INITDIALOG) {
            initDialog(window);
            return 1;
        }
        if (message == platform::WM_COMMAND) return onCommand(window, word);
        if (message == kFillDatabaseListMessage && word == kDatabaseList) fillDatabaseList(window);
        return 0;
    });
}
