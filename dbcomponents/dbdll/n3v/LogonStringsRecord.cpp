// LogonStringsRecord.cpp - filling the logon texts through the bounded copy, and wiping the
// password when the texts go.
#include "LogonStringsRecord.h"

#include "LegacyText.h"
#include "platform/SecureMemory.h"

void LogonStringsRecord::Assign(uint32_t codePage, const char* server, const char* database,
                                const char* user, const char* password) {
    CopyTextBoundedIn(codePage, serverName, sizeof serverName, server);
    CopyTextBoundedIn(codePage, databaseName, sizeof databaseName, database);
    CopyTextBoundedIn(codePage, userName, sizeof userName, user);
    CopyTextBoundedIn(codePage, passwordText, sizeof passwordText, password);
}

LogonStringsRecord::~LogonStringsRecord() {
    platform::secureZeroMemory(passwordText, sizeof passwordText);
}
