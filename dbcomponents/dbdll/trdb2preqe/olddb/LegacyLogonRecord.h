// LegacyLogonRecord.h - the logon records that cross from the driver interface to the legacy
// driver: the logon record (server, database and user, the query options), the logon options of
// the logon entry, and the query-options record the logon record points at. All packed.
#pragma once

#include <cstddef>
#include <cstdint>

// Each text of the logon record: at most 254 bytes and the terminator.
inline constexpr size_t kLegacyLogonTextBytes = 255;

// The process handle the logon record carries: the current process's pseudo-handle, which
// stands for the calling process wherever it is used and is never read here.
inline void* CurrentProcessHandle() {
    return reinterpret_cast<void*>(intptr_t{-1});
}

#pragma pack(push, 1)

// How queries on the logon's connection run: read by the open-table and execute entries.
struct LegacyQueryOptions {
    uint16_t dateOption;         // how server dates are described; copied into each table handle
    uint16_t estimateRecords;    // non-zero: the execute entry counts the rows first
    uint16_t estimateThreshold;  // the count above which the user is asked to confirm
};

// What the server handle keeps of a logon and hands by address to the logon, open-table,
// table-list and execute entries. Texts are narrow, in the current code page, terminated.
struct LegacyLogonRecord {
    char serverType[kLegacyLogonTextBytes];
    char serverName[kLegacyLogonTextBytes];
    char databaseName[kLegacyLogonTextBytes];  // empty: the login's default database
    char userName[kLegacyLogonTextBytes];
    uint16_t reserved1;  // cleared at construction and by the logon entry
    uint16_t reserved2;
    LegacyQueryOptions* queryOptions;  // the embedded record below
    void* process;                     // CurrentProcessHandle()
    LegacyQueryOptions queryOptionsRecord;
};

// The logon entry's options, size-prefixed: each field is read only when the size covers it.
struct LegacyLogonOptions {
    uint16_t size = sizeof(LegacyLogonOptions);
    uint32_t reserved = 0;
    uint16_t promptMode = 0;    // one of the kPrompt... modes; above kPromptModeLimit refused
    uint16_t asynchronous = 0;  // the connection uses asynchronous I/O
    uint16_t reserved2 = 0;
};

#pragma pack(pop)

// The query options every server handle starts with.
inline constexpr LegacyQueryOptions kDefaultQueryOptions = {2, 0, 65535};

// Prompt modes of the logon options.
inline constexpr uint16_t kPromptNever = 0;
inline constexpr uint16_t kPromptWhenNeeded = 1;  // 2 behaves alike
inline constexpr uint16_t kPromptModeLimit = 2;

// The smallest option sizes at which the logon entry reads the prompt mode (its end) and the
// asynchronous flag (only options of the whole size carry it).
inline constexpr uint16_t kLogonOptionsWithPromptMode =
    offsetof(LegacyLogonOptions, promptMode) + sizeof(uint16_t);
inline constexpr uint16_t kLogonOptionsWithAsynchronous = sizeof(LegacyLogonOptions);

static_assert(sizeof(LegacyQueryOptions) == 6);
static_assert(offsetof(LegacyQueryOptions, dateOption) == 0);
static_assert(offsetof(LegacyQueryOptions, estimateRecords) == 2);
static_assert(offsetof(LegacyQueryOptions, estimateThreshold) == 4);

static_assert(sizeof(LegacyLogonRecord) == 1038);
static_assert(offsetof(LegacyLogonRecord, serverType) == 0);
static_assert(offsetof(LegacyLogonRecord, serverName) == 255);
static_assert(offsetof(LegacyLogonRecord, databaseName) == 510);
static_assert(offsetof(LegacyLogonRecord, userName) == 765);
static_assert(offsetof(LegacyLogonRecord, reserved1) == 1020);
static_assert(offsetof(LegacyLogonRecord, reserved2) == 1022);
static_assert(offsetof(LegacyLogonRecord, queryOptions) == 1024);
static_assert(offsetof(LegacyLogonRecord, process) == 1028);
static_assert(offsetof(LegacyLogonRecord, queryOptionsRecord) == 1032);

static_assert(sizeof(LegacyLogonOptions) == 12);
static_assert(offsetof(LegacyLogonOptions, size) == 0);
static_assert(offsetof(LegacyLogonOptions, reserved) == 2);
static_assert(offsetof(LegacyLogonOptions, promptMode) == 6);
static_assert(offsetof(LegacyLogonOptions, asynchronous) == 8);
static_assert(offsetof(LegacyLogonOptions, reserved2) == 10);
static_assert(kLogonOptionsWithPromptMode == 8);
static_assert(kLogonOptionsWithAsynchronous == 12);
