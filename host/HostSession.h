// HostSession.h - one host's use of the driver from start to end: the driver loaded and its
// exports bound, DbInitialize, a logon, and DbLogoffServer and DbTerminate again.
#pragma once

#include <string>

#include "DbInterface.h"
#include "host/DriverLoader.h"
#include "host/HostLogon.h"
#include "host/LogonArguments.h"

namespace host {

// The exports the host calls, bound by name.
struct SessionExports {
    decltype(&DbInitialize) initialize = nullptr;
    decltype(&DbTerminate) terminate = nullptr;
    decltype(&DbLogonServer) logOn = nullptr;
    decltype(&DbLogoffServer) logOff = nullptr;
    decltype(&DbExecuteQuery) executeQuery = nullptr;
    decltype(&DbCloseRowset) closeRowset = nullptr;
    decltype(&DbBindToField) bindToField = nullptr;
    decltype(&DbReadRecord) readRecord = nullptr;
    decltype(&DbReadFieldValue) readFieldValue = nullptr;
    decltype(&DbFreeLogonInfo) freeLogonInfo = nullptr;
    decltype(&DbFreeErrorInfo) freeErrorInfo = nullptr;
    decltype(&DbFreeFieldBinding) freeFieldBinding = nullptr;
    decltype(&DbFreeFieldValue) freeFieldValue = nullptr;
    decltype(&DbFreeBlob) freeBlob = nullptr;

    // Binds every export: false when one that every session calls is missing (the query exports
    // are told apart by queryBound).
    bool bind(const DriverLoader& loader);
    bool queryBound() const {
        return executeQuery && closeRowset && bindToField && readRecord && readFieldValue &&
               freeFieldBinding && freeFieldValue && freeBlob;
    }
};

class HostSession {
  public:
    HostSession() = default;
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;
    // Logs off when still logged on, and ends the DbInitialize of start.
    ~HostSession();

    // Loads the driver at `driverPath`, binds its exports and starts it with the locale and the
    // prompt mode of `arguments`: false with `why` when any of it fails.
    bool start(const std::string& driverPath, const LogonArguments& arguments, std::string& why);
    // Logs on with `logon` and the asynchronous option of start's arguments: 0, with `*used` (may
    // be null: released here) the properties the logon used, the host's to free with
    // DbFreeLogonInfo; otherwise the code, with `why` the driver's message.
    DbError logOn(HostLogon& logon, LogonInfo** used, std::string& why);
    // Logs off: 0, or the code with `why`.
    DbError logOff(std::string& why);

    // "<code> <message>" of a failure; the error record is released.
    std::string describe(DbError code, ErrorInfoEntry* error) const;

    const SessionExports& exports() const { return exports_; }
    DbServerHandle* server() const { return server_; }
    const std::u16string& locale() const { return locale_; }

  private:
    DriverLoader loader_;
    SessionExports exports_;
    LogonArguments arguments_;
    std::u16string locale_;
    bool started_ = false;
    DbServerHandle* server_ = nullptr;
};

}  // namespace host
