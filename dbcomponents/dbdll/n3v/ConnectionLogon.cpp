// ConnectionLogon.cpp - the connection's logon: connecting with its logon strings, switching to
// the database they name (or the login's default one), and connecting for the logon dialog's
// database list.
#include <string>

#include "ConnectionRecord.h"
#include "LegacyMessages.h"
#include "LegacyText.h"
#include "olddb/LegacyLogonRecord.h"

namespace {

constexpr char kUseDatabase[] = "use ";

bool isAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool startsIdentifier(unsigned char byte) {
    return isAsciiLetter(byte) || byte >= 0x80 || byte == '_' || byte == '@' || byte == '#';
}

bool continuesIdentifier(unsigned char byte) {
    return startsIdentifier(byte) || (byte >= '0' && byte <= '9') || byte == '$';
}

// The "use" statement takes the database name as it stands, so only a name the server reads as
// one identifier is sent: whatever else it held would run as SQL of its own.
bool isDatabaseIdentifier(const char* name) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    if (!startsIdentifier(bytes[0])) return false;
    size_t length = 1;
    for (; bytes[length] != '\0'; ++length) {
        if (!continuesIdentifier(bytes[length])) return false;
    }
    return length < kLegacyLogonTextBytes;
}

}  // namespace

void ConnectionRecord::dropConnection() {
    command_.CmdDrop();
    Disconnect();
}

LegacyStatus ConnectionRecord::Connect(ErrorTextBuffer error) {
    const LegacyStatus connected = ConnectServerOnly(error);
    if (connected != kLegacyOk) return connected;
    if (logonStrings_ == nullptr) return failDatabaseSwitch(error);
    LogonStringsRecord& logon = *logonStrings_;
    if (logon.database()[0] == '\0') {
        const LegacyStatus found = DefaultDatabase(logon.user(), logon.database(), error);
        if (found != kLegacyOk) {
            dropConnection();
            return found;
        }
    }
    if (!isDatabaseIdentifier(logon.database())) return failDatabaseSwitch(error);
    char statement[sizeof kUseDatabase + kLegacyLogonTextBytes] = {};
    SafeStrCpy(statement, sizeof statement, kUseDatabase);
    SafeStrCat(statement, sizeof statement, logon.database());
    const int sent = command_.CmdExecute(statement, 0);
    command_.ReleaseText();
    if (sent != 1) return failDatabaseSwitch(error);
    return kLegacyOk;
}

LegacyStatus ConnectionRecord::failDatabaseSwitch(ErrorTextBuffer error) {
    if (lastStatus_ == HAL_BUSY) {
        resultsOutstanding_ = 1;
        LoadLanguageString(kStringServerBusy, error, kErrorTextChars);
    } else {
        LoadLanguageString(kStringDatabaseNotFound, error, kErrorTextChars);
    }
    dropConnection();
    logonStrings_.reset();
    return kLegacyFailed;
}

LegacyStatus ConnectionRecord::ConnectServerOnly(ErrorTextBuffer error) {
    if (AllocConnection() != 1) return kLegacyOutOfMemory;
    const LegacyStatus connected = ConnectServer(logonStrings_.get(), error);
    if (connected != kLegacyOk) {
        // ConnectServer dropped the connection; a command left from before goes with it.
        dropConnection();
        return connected;
    }
    // The command is allocated on the connection it serves, never before it exists.
    command_.SetClientContext(&context_);
    if (CmdAlloc() != 1) {
        dropConnection();
        return kLegacyOutOfMemory;
    }
    return kLegacyOk;
}

LegacyStatus ConnectionRecord::DefaultDatabase(const char* user, char* database,
                                               ErrorTextBuffer error) {
    database[0] = '\0';
    std::string query = LoadLanguageSql(kStringDefaultDatabaseQuery);
    AppendSqlStringLiteral(query, user);
    const LegacyStatus executed = ExecuteSql(query.c_str(), error, 0);
    if (executed != kLegacyOk) return executed;
    uint16_t rows = 0;
    const LegacyStatus fetched = FetchRowOrError(&rows, error);
    if (fetched != kLegacyOk) return fetched;
    if (rows == 0) return kLegacyOk;
    if (command_.GetTextColumn(database, 1, HAL_DT_CHAR, kLegacyLogonTextBytes) != 1)
        return GetErrorText(error);
    return kLegacyOk;
}
