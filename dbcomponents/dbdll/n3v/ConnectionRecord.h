// ConnectionRecord.h - one conversation with a Halden server: the client connection, its one
// command, the logon texts and the diagnostics that become the caller's error text. The driver
// interface keeps a pointer to it as the connection handle of a logged-on server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ClientContext.h"
#include "CommandRecord.h"
#include "ConnectionOwner.h"
#include "LogonStringsRecord.h"
#include "halden/client.h"
#include "olddb/LegacyTypes.h"

// Where the driver's settings live in the registry, and the Halden driver's own key under it.
inline constexpr const char* kDriverSettingsKey =
    "Software\\Tarsel Decisions\\10.0\\Tarsel Zuzeriz\\Database";
inline constexpr const char* kHaldenSettingsSubKey = "\\HALDEN";

// A connection, its command and its diagnostics are used by one thread at a time.
class ConnectionRecord {
  public:
    // Builds and opens the client context, keeps the owner token (may be null; owned from here
    // on) in the record and in the command, and reads the numeric-text setting. Not connected.
    explicit ConnectionRecord(ConnectionOwner* owner);
    // Frees the logon strings, deletes the owner token, drops the command, disconnects and closes
    // the client context.
    ~ConnectionRecord();
    ConnectionRecord(const ConnectionRecord&) = delete;
    ConnectionRecord& operator=(const ConnectionRecord&) = delete;

    // Replaces the logon strings (texts longer than a field are cut between whole characters of
    // the calling thread's code page); kLegacyOk, or kLegacyOutOfMemory.
    LegacyStatus SetLogonStrings(const char* server, const char* database, const char* user,
                                 const char* password);
    // Allocates the client connection and starts inline messages; 1, or 0 with nothing left
    // allocated.
    int AllocConnection();
    // Logs on to the server of `logon` (null: empty texts): kLegacyOk, or kLegacyFailed with the
    // message in `error` and the connection dropped.
    LegacyStatus ConnectServer(const LogonStringsRecord* logon, ErrorTextBuffer error);
    // Closes and drops the client connection when there is one.
    void Disconnect();

    // Connects with the logon strings and switches to their database, or to the login's default
    // database when none is named: kLegacyOk; kLegacyOutOfMemory when the client connection or
    // the command cannot be allocated; any other failure's status with its message in `error`.
    // A failure leaves neither a connection nor a command behind.
    LegacyStatus Connect(ErrorTextBuffer error);
    // Connects to the server of the logon strings, staying in the login's database, and allocates
    // the command on the new connection: kLegacyOk, kLegacyOutOfMemory, or the status of the
    // connect with its message.
    LegacyStatus ConnectServerOnly(ErrorTextBuffer error);
    // Looks up the default database of login `user` into `database` (room for
    // kLegacyLogonTextBytes bytes): kLegacyOk, with the empty text when the login has none, or
    // the failure's status with its message.
    LegacyStatus DefaultDatabase(const char* user, char* database, ErrorTextBuffer error);

    // Writes the last server message, else the last client message, else the string of the last
    // status into `error` (room for `size` characters): 1 when a message was written, 0 when
    // there was nothing to report. Clears the messages of the kind reported and the last status.
    LegacyStatus GetErrorText(ErrorTextBuffer error, size_t size = kErrorTextChars);

    // Sends a statement: kLegacyOk with its first result reached, kLegacyStillExecuting when sent
    // asynchronously, or kLegacyFailed with a message. The text stays kept on the command.
    LegacyStatus ExecuteSql(const char* sql, ErrorTextBuffer error, uint16_t asynchronous);
    // Waits up to one poll for an asynchronous statement: kLegacyOk done, kLegacyStillExecuting
    // still running, or kLegacyFailed with a message. Any answer but kLegacyStillExecuting ends
    // the command's pending statement.
    LegacyStatus WaitForResults(ErrorTextBuffer error, HalCommand* command);
    // WaitForResults for the statement `command` keeps: once its outcome is known (any answer
    // but kLegacyStillExecuting) the command's kept text goes too.
    LegacyStatus WaitForStatement(ErrorTextBuffer error, CommandRecord& command);
    // Attention cancel of the command: kLegacyOk, or kLegacyFailed with a message.
    LegacyStatus CancelCommand(ErrorTextBuffer error, HalCommand* command);
    // The command's operations, failures reported as kLegacyFailed with a message.
    LegacyStatus FetchRowOrError(uint16_t* rowsRead, ErrorTextBuffer error);
    LegacyStatus BindStringOrError(uint16_t column, char* buffer, ErrorTextBuffer error);
    LegacyStatus BindTypedOrError(uint16_t column, void* buffer, int16_t datatype,
                                  ErrorTextBuffer error);
    LegacyStatus ClearBindingsOrError(ErrorTextBuffer error);
    LegacyStatus ColumnCountOrError(uint32_t* count, ErrorTextBuffer error);
    LegacyStatus DescribeColumnOrError(int16_t column, HalDataFormat* format,
                                       ErrorTextBuffer error);

    // A failure of the command seen by its caller: the diagnostics, or "SQL Command Failed" when
    // they hold nothing. kLegacyFailed.
    LegacyStatus ReportFailure(ErrorTextBuffer error) { return reportFailure(error); }

    // Every client answer of the connection and its command passes here: while the connection is
    // asynchronous, a pending answer is waited for and becomes the completion's status.
    int32_t PendingCheck(int32_t answer);

    uint16_t GetAsynchronous() const { return asynchronous_; }
    void SetAsynchronous(uint16_t flag) { asynchronous_ = flag; }
    CommandRecord& Command() { return command_; }
    // Allocates the command on this connection once; 1 when it exists.
    int CmdAlloc() { return command_.CmdAlloc(this); }
    ClientContext& Context() { return context_; }
    HalConnection* handle() const { return handle_; }
    LogonStringsRecord* LogonStrings() { return logonStrings_.get(); }
    // Frees the logon strings.
    void ReleaseLogonStrings() { logonStrings_.reset(); }
    int32_t GetLastStatus() const { return lastStatus_; }
    void SetLastStatus(int32_t status) { lastStatus_ = status; }
    int32_t GetLastResultType() const { return lastResultType_; }
    int32_t* LastResultTypeAddress() { return &lastResultType_; }
    void SetResultsOutstanding() { resultsOutstanding_ = 1; }
    bool ResultsOutstanding() const { return resultsOutstanding_ != 0; }
    uint16_t GetNonInteractive() const { return nonInteractive_; }
    void SetNonInteractive(uint16_t flag) { nonInteractive_ = flag; }
    uint16_t GetThreadSafety() const { return threadSafety_; }
    void SetThreadSafety(uint16_t word) { threadSafety_ = word; }

  private:
    // Sets a text or 32-bit property; true when the library took it.
    bool setTextProperty(int32_t property, const char* text);
    bool setNumberProperty(int32_t property, int32_t value);
    // Switches the connection to asynchronous I/O; false (the connection then stays
    // synchronous) when the library refuses either property.
    bool enableAsynchronousIo();
    // The message of a failed connect to `server`.
    void reportConnectFailure(const char* server, uint32_t codePage, ErrorTextBuffer error);
    // The last message of a kind, when there is any: true when messages of the kind were pending
    // (they are cleared), with `written` telling whether its text reached `error`.
    bool takeLastMessage(int32_t type, uint32_t codePage, ErrorTextBuffer error, size_t size,
                         bool& written);
    // A failure: the diagnostics, or "SQL Command Failed" when they hold nothing; kLegacyFailed.
    LegacyStatus reportFailure(ErrorTextBuffer error);
    // Keeps `status` as the last status and reports the failure.
    LegacyStatus failWith(int32_t status, ErrorTextBuffer error);
    // The busy message; kLegacyFailed. Clears the last status it reports; the next wait for
    // results calls ct_results first.
    LegacyStatus reportBusy(ErrorTextBuffer error);
    // WaitForResults without its bookkeeping of the pending statement.
    LegacyStatus waitOnce(ErrorTextBuffer error, HalCommand* command);
    // What a completion reported by ct_poll means to WaitForResults.
    LegacyStatus completionOutcome(int32_t status, ErrorTextBuffer error);
    // Drops the command, then the client connection: no command outlives the connection it was
    // allocated on, so the next connect allocates a fresh one.
    void dropConnection();
    // A failed switch to the logon strings' database: the busy message or "Database Not Found",
    // no connection and no logon strings left; kLegacyFailed.
    LegacyStatus failDatabaseSwitch(ErrorTextBuffer error);

    HalConnection* handle_ = nullptr;
    int32_t lastStatus_ = 0;
    ClientContext context_;
    uint16_t asynchronous_ = 0;
    uint16_t resultsOutstanding_ = 1;
    int32_t lastResultType_ = 0;
    ConnectionOwner* owner_ = nullptr;
    std::unique_ptr<LogonStringsRecord> logonStrings_;
    std::unique_ptr<ConnectionOwner> ownedOwner_;
    CommandRecord command_;
    uint16_t nonInteractive_ = 0;
    // The answer of the thread-safety query for this connection; 1, as for no connection, until
    // the setter entry writes it.
    uint16_t threadSafety_ = 1;
};
