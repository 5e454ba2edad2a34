// LogonEntry.cpp - the logon and logoff entries: a connection made from the logon record, silently
// or through the logon dialog, which is shown again after every failed attempt until the user
// succeeds or cancels; and its destruction.
#include <memory>
#include <new>

#include "ConnectionOwner.h"
#include "ConnectionRecord.h"
#include "LegacyMessages.h"
#include "LegacyText.h"
#include "LogonDialog.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LegacyLogonRecord.h"
#include "platform/MessageBox.h"
#include "platform/SecureMemory.h"

namespace {

constexpr const char* kTextSizeStatement = "set textsize 2147483647";

// The logon's own copy of the password until the logon succeeds; wiped when it goes.
struct PasswordBuffer {
    char text[kLogonPasswordBytes] = {};
    ~PasswordBuffer() { platform::secureZeroMemory(text, sizeof text); }
};

// The prompt mode the options ask for; options too short to carry one follow the
// non-interactive flag.
uint16_t promptModeOf(const LegacyLogonOptions* options, int16_t nonInteractive) {
    if (options != nullptr && options->size >= kLogonOptionsWithPromptMode)
        return options->promptMode;
    return nonInteractive != 0 ? kPromptNever : kPromptWhenNeeded;
}

// One attempt with the record's texts as they are now and the password.
LegacyStatus connectWith(ConnectionRecord& connection, const LegacyLogonRecord& logon,
                         const char* password, ErrorTextBuffer error) {
    if (connection.SetLogonStrings(logon.serverName, logon.databaseName, logon.userName,
                                   password) != kLegacyOk)
        return kLegacyOutOfMemory;
    return connection.Connect(error);
}

// Tells the user why the attempt failed, over the active window; the message then goes, so that
// a later cancel reports nothing stale.
void reportFailedAttempt(ErrorTextBuffer error) {
    char16_t caption[kLoadedStringChars] = {};
    LoadLanguageString(kStringLogonError, caption, kLoadedStringChars);
    platform::messageBox(platform::activeWindow(), error, caption, platform::MB_OK);
    error[0] = u'\0';
}

}  // namespace

LegacyStatus DB_API SQLLogOnSQLServerWithExtendableOptions(LegacyLogonRecord* logon,
                                                           ConnectionRecord** connection,
                                                           char* password, int16_t nonInteractive,
                                                           const LegacyLogonOptions* options,
                                                           ErrorTextBuffer error) {
    if (logon == nullptr || connection == nullptr) return kLegacyBadArgument;
    logon->reserved1 = 0;
    logon->reserved2 = 0;
    const uint16_t promptMode = promptModeOf(options, nonInteractive);
    if (promptMode > kPromptModeLimit) return kLegacyBadArgument;

    *connection = nullptr;
    // Without an owner token the connection still works; its UTF-16 columns stay as they come.
    ConnectionOwner* owner = CreateConnectionOwner("", nullptr);
    std::unique_ptr<ConnectionRecord> made(new (std::nothrow) ConnectionRecord(owner));
    if (made == nullptr) {
        delete owner;
        return kLegacyOutOfMemory;
    }
    made->SetNonInteractive(static_cast<uint16_t>(nonInteractive));
    if (options != nullptr && options->size >= kLogonOptionsWithAsynchronous)
        made->SetAsynchronous(options->asynchronous);

    PasswordBuffer secret;
    bool connected = false;
    const bool passwordGiven = password != nullptr && password[0] != '\0';
    if (promptMode == kPromptNever || (passwordGiven && logon->serverName[0] != '\0')) {
        CopyTextBoundedIn(CurrentLanguageCodePage(), secret.text, sizeof secret.text, password);
        connected = connectWith(*made, *logon, secret.text, error) == kLegacyOk;
        if (!connected && promptMode == kPromptNever) return kLegacyLogonRefused;
    }
    while (!connected) {
        if (RunLogonDialog(logon->serverName, logon->databaseName, logon->userName, secret.text) !=
            1)
            return kLegacyCancelled;
        connected = connectWith(*made, *logon, secret.text, error) == kLegacyOk;
        if (!connected) reportFailedAttempt(error);
    }

    if (password != nullptr)
        CopyTextBoundedIn(CurrentLanguageCodePage(), password, kLogonPasswordBytes, secret.text);
    // The server's limit on text values goes; a refusal changes nothing for the logon.
    char16_t ignored[kErrorTextChars] = {};
    made->ExecuteSql(kTextSizeStatement, ignored, 0);
    made->Command().ReleaseText();
    *connection = made.release();
    return kLegacyOk;
}

LegacyStatus DB_API SQLLogOnSQLServer(uintptr_t first, uintptr_t second, uintptr_t third,
                                      uintptr_t fourth) {
    (void)first;
    (void)second;
    (void)third;
    (void)fourth;
    return kLegacyNotSupported;
}

LegacyStatus DB_API SQLLogOffSQLServer(ConnectionRecord* connection, ErrorTextBuffer error) {
    (void)error;
    delete connection;
    return kLegacyOk;
}
