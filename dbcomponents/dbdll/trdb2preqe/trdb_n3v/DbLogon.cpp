// DbLogon.cpp - the logon exports: DbLogonServer, which makes (or reuses) a server handle and logs
// it on through the legacy logon entry, DbLogoffServer, which deletes it, and DbMatchLogonInfo,
// which tells whether two sets of logon properties name the same server and database.
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "CurrentCodePage.h"
#include "DbErrors.h"
#include "DbExportGuard.h"
#include "DbInterface.h"
#include "DriverState.h"
#include "HostRecords.h"
#include "Logger.h"
#include "LogonConversion.h"
#include "NarrowStrings.h"
#include "PreQEN3VDll.h"
#include "ServerHandle.h"
#include "TextConversion.h"
#include "platform/SecureMemory.h"

namespace {

using MorlibKQ500::SWCharString;

// The host's password has at most this many UTF-16 units, and at most this many bytes in the
// narrow buffer of the legacy logon, with its terminator after them.
constexpr size_t kMaxPasswordUnits = 511;
constexpr size_t kPasswordBufferBytes = 512;

// The traces around the legacy logon call.
constexpr const char* kTraceSource = "trdb_n3v";
constexpr int32_t kEnteringExtendableLine = 570;
constexpr int32_t kLeavingExtendableLine = 577;
constexpr int32_t kEnteringVer16Line = 584;
constexpr int32_t kLeavingVer16Line = 590;
constexpr const char16_t* kExtendableEntry = u"SQLLogOnSQLServerWithExtendableOptions";
constexpr const char16_t* kVer16Entry = u"SQLLogOnSQLServerVer16";

// The narrow password of one logon, wiped when it goes.
struct NarrowPassword {
    char text[kPasswordBufferBytes] = {};
    ~NarrowPassword() { platform::secureZeroMemory(text, sizeof text); }
};

// A handle made by this call: it goes again, and the caller's place is cleared, unless the call
// keeps it; so a call that throws leaves the caller's place as it found it.
class NewHandle {
  public:
    explicit NewHandle(DbServerHandle** place) : place_(place) {}
    ~NewHandle() {
        if (handle_ != nullptr) *place_ = nullptr;
    }
    NewHandle(const NewHandle&) = delete;
    NewHandle& operator=(const NewHandle&) = delete;

    bool make() {
        handle_.reset(new (std::nothrow) DbServerHandle);
        *place_ = handle_.get();
        return handle_ != nullptr;
    }
    void keep() { handle_.release(); }

  private:
    DbServerHandle** place_;
    std::unique_ptr<DbServerHandle> handle_;
};

struct FreeLogonInfo {
    void operator()(LogonInfo* info) const { DestroyRecord(info); }
};
using LogonInfoCopy = std::unique_ptr<LogonInfo, FreeLogonInfo>;

void traceLegacyCall(const char16_t* text, int32_t line) {
    LogRuntimeInfo(kTraceSource, line, text, kTraceLegacyCalls);
}

// The legacy logon through entry 6, else entry 5; 8 when the legacy driver has neither.
LegacyStatus callLegacyLogon(DbServerHandle& handle, const SWCharString& password,
                             char* narrowPassword, uint16_t nonInteractive,
                             const LegacyLogonOptions& options, ErrorTextBuffer errorText) {
    if (g_preQEN3VDll.SQLLogOnSQLServerWithExtendableOptions != nullptr) {
        traceLegacyCall(u"Entering SQLLogOnSQLServerWithExtendableOptions",
                        kEnteringExtendableLine);
        const LegacyStatus status = g_preQEN3VDll.SQLLogOnSQLServerWithExtendableOptions(
            handle.logonRecord(), handle.connectionPlace(), narrowPassword,
            static_cast<int16_t>(nonInteractive), &options, errorText);
        traceLegacyCall(u"Leaving SQLLogOnSQLServerWithExtendableOptions", kLeavingExtendableLine);
        handle.traceLogon(kExtendableEntry, password, status);
        return status;
    }
    if (g_preQEN3VDll.SQLLogOnSQLServerVer16 != nullptr) {
        traceLegacyCall(u"Entering SQLLogOnSQLServerVer16", kEnteringVer16Line);
        const LegacyStatus status =
            g_preQEN3VDll.SQLLogOnSQLServerVer16(handle.logonRecord(), handle.connectionPlace(),
                                                 narrowPassword, nonInteractive, errorText);
        traceLegacyCall(u"Leaving SQLLogOnSQLServerVer16", kLeavingVer16Line);
        handle.traceLogon(kVer16Entry, password, status);
        return status;
    }
    return kLegacyNotSupported;
}

DbError logOn(const LogonInfo* info, LogonInfo** used, const LogonOptions* hostOptions,
              const char16_t* localeCode, DbServerHandle** server, ErrorInfoEntry** error) {
    const uint32_t codePage = GetCurrentCodePage();
    const SWCharString locale(localeCode);
    g_preQEN3VDll.SetLanguage(locale);
    if (info == nullptr || used == nullptr || server == nullptr) return kDbMissingArgument;
    *used = nullptr;

    NewHandle made(server);
    if (*server == nullptr && !made.make()) return kDbOutOfMemory;
    DbServerHandle& handle = **server;
    // One command at a time: the open rowset's connection stays as it is.
    if (handle.rowsetOpen()) {
        made.keep();
        return handle.refuseSecondCommand(error);
    }
    // A handle that is logged on already goes back to the server with its new logon only.
    handle.logOff();
    handle.setLanguage(locale);

    SWCharString password;
    ConvertToLegacyLogon(info, handle.logonRecord(), &password);
    std::optional<std::string> narrow = NarrowText(password.c_str(), codePage);
    const bool tooLong =
        password.getLength() > kMaxPasswordUnits || (narrow && narrow->size() > kMaxPasswordUnits);
    NarrowPassword passwordBuffer;
    if (narrow) {
        if (!tooLong)
            CopyMbcsBounded(passwordBuffer.text, narrow->c_str(), sizeof passwordBuffer.text,
                            codePage);
        platform::secureZeroMemory(narrow->data(), narrow->size());
    }
    if (tooLong) {
        made.keep();
        return kDbMissingArgument;
    }

    char16_t errorText[kLogonErrorTextChars] = {};
    LegacyLogonOptions options;
    const uint16_t nonInteractive = g_initMode.load() == kInitModeInteractive ? 0 : 1;
    FillLogonOptions(hostOptions, &options, nonInteractive);
    const LegacyStatus status =
        callLegacyLogon(handle, password, passwordBuffer.text, nonInteractive, options, errorText);
    if (status != kLegacyOk) {
        // The legacy driver destroyed the connection it could not make; the handle goes too,
        // also one the caller supplied.
        handle.clearConnection();
        delete *server;
        *server = nullptr;
        made.keep();
        return MakeDbError(status, errorText, error, locale);
    }

    LogonInfoCopy copy(CopyRecord(info));
    made.keep();
    if (copy == nullptr || copy->properties == nullptr) return kDbOutOfMemory;
    // The dialog may have changed the record's texts and the password.
    ConvertFromLegacyLogon(handle.logonRecord(), passwordBuffer.text, copy.get());
    *used = copy.release();
    return kDbOk;
}

// Server and database (and, when asked, user and password) equal as the host wrote them.
bool sameLogon(const LogonTexts& a, const LogonTexts& b, bool compareUser) {
    auto same = [&](LogonField field) {
        const size_t index = static_cast<size_t>(field);
        return std::u16string_view(a[index].c_str(), a[index].getLength()) ==
               std::u16string_view(b[index].c_str(), b[index].getLength());
    };
    if (!same(LogonField::Server) || !same(LogonField::Database)) return false;
    return !compareUser || (same(LogonField::User) && same(LogonField::Password));
}

}  // namespace

extern "C" DB_EXPORT DbError DB_API DbLogonServer(const LogonInfo* logon, LogonInfo** used,
                                                  const LogonOptions* options, uint32_t notRead,
                                                  const char16_t* localeCode,
                                                  DbServerHandle** server, ErrorInfoEntry** error) {
    (void)notRead;
    return GuardDbExport([&] { return logOn(logon, used, options, localeCode, server, error); });
}

extern "C" DB_EXPORT DbError DB_API DbLogoffServer(DbServerHandle* server, ErrorInfoEntry** error) {
    return GuardDbExport([&] {
        g_preQEN3VDll.SetLanguage(server != nullptr ? server->language() : SWCharString());
        if (server == nullptr) return kDbOk;
        // Deleting the handle under an open rowset would leave the rowset with a freed handle.
        if (server->rowsetOpen()) return server->refuseSecondCommand(error);
        delete server;
        return kDbOk;
    });
}

extern "C" DB_EXPORT DbError DB_API DbMatchLogonInfo(const LogonInfo* a, const LogonInfo* b,
                                                     uint32_t notRead1, uint32_t notRead2,
                                                     uint32_t notRead3,
                                                     const MatchLogonOptions* options,
                                                     uint16_t* match) {
    (void)notRead1;
    (void)notRead2;
    (void)notRead3;
    return GuardDbExport([&] {
        if (match == nullptr) return kDbMissingArgument;
        *match = 0;
        if (a == nullptr || a->properties == nullptr || b == nullptr || b->properties == nullptr ||
            options == nullptr)
            return kDbMissingArgument;
        // The values are compared as UTF-16: their narrow forms could make different names
        // (each all '?') equal.
        *match = sameLogon(CollectLogonTexts(a), CollectLogonTexts(b), options->compareUser != 0)
                     ? 1
                     : 0;
        return kDbOk;
    });
}
