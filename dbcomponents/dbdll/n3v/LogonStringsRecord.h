// LogonStringsRecord.h - the four logon texts of a connection: server, database, user and
// password, each a NUL-terminated narrow text in a field of its own.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kLogonNameBytes = 256;      // at most 255 characters
inline constexpr size_t kLogonPasswordBytes = 512;  // the 511 characters the logon accepts

struct LogonStringsRecord {
    LogonStringsRecord() = default;
    // Wipes the password, so that freed memory does not keep it.
    ~LogonStringsRecord();
    LogonStringsRecord(const LogonStringsRecord&) = delete;
    LogonStringsRecord& operator=(const LogonStringsRecord&) = delete;

    char serverName[kLogonNameBytes] = {};
    char databaseName[kLogonNameBytes] = {};
    char userName[kLogonNameBytes] = {};
    char passwordText[kLogonPasswordBytes] = {};

    // Fills every field from the texts (null reads as empty) in `codePage`: a text longer than
    // its field is cut between whole characters.
    void Assign(uint32_t codePage, const char* server, const char* database, const char* user,
                const char* password);

    char* server() { return serverName; }
    char* database() { return databaseName; }
    char* user() { return userName; }
    char* password() { return passwordText; }
    const char* server() const { return serverName; }
    const char* database() const { return databaseName; }
    const char* user() const { return userName; }
    const char* password() const { return passwordText; }
};

static_assert(sizeof(LogonStringsRecord) == 1280, "three names of 256 bytes, a password of 512");
static_assert(offsetof(LogonStringsRecord, serverName) == 0);
static_assert(offsetof(LogonStringsRecord, databaseName) == 256);
static_assert(offsetof(LogonStringsRecord, userName) == 512);
static_assert(offsetof(LogonStringsRecord, passwordText) == 768);
