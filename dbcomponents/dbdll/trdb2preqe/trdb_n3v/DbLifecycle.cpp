// DbLifecycle.cpp - the exports that frame a host's use of the driver: DbInitialize and
// DbTerminate, counted so that the first starts the driver and the last tears it down, and
// IsThreadSafe, which needs neither. A call that throws part way answers its failure with the
// state as it was before the call.
#include <exception>
#include <new>

#include "CurrentCodePage.h"
#include "DbErrors.h"
#include "DbExportGuard.h"
#include "DbInterface.h"
#include "DriverState.h"
#include "Logger.h"
#include "PreQEN3VDll.h"

namespace {

using MorlibKQ500::SWCharString;

// The logger is looked for at the level it already has, with no flags.
constexpr int32_t kLoggerKeepLevel = -1;
constexpr int32_t kLoggerNoFlags = 0;

// The resource collection of the driver's own messages.
constexpr const char16_t* kMessageCollection = u"TRDB_N3V";

// The assertion site of a message holder that cannot be allocated.
constexpr const char* kAssertSource = "trdb_n3v";
constexpr int32_t kNoMessageHolderLine = 216;

// The legacy driver answers 1 to a thread-safety question without a connection.
constexpr uint16_t kThreadSafeAnswer = 1;

void releaseMessageResources() {
    if (g_messageResources == nullptr) return;
    g_messageResources->terminate();
    delete g_messageResources;
    g_messageResources = nullptr;
}

// What one DbInitialize changes, put back when the call throws before it returns: the mode, the
// count and what a first call's start-up made (the logger, the message holder, the binding of the
// entry table). Taken under g_dbLock before anything changes.
class InitializeRollback {
  public:
    InitializeRollback()
        : mode_(g_initMode),
          count_(g_initCount),
          hadLogger_(IsLoggerAvailable()),
          hadMessages_(g_messageResources != nullptr),
          wasBound_(g_preQEN3VDll.IsBound()) {}
    ~InitializeRollback() {
        if (std::uncaught_exceptions() == exceptionsAtStart_) return;
        if (count_ == 0) {
            if (!wasBound_) g_preQEN3VDll.Unload();
            if (!hadMessages_) releaseMessageResources();
            if (!hadLogger_) TermLogger();
        }
        g_initCount = count_;
        g_initMode = mode_;
    }
    InitializeRollback(const InitializeRollback&) = delete;
    InitializeRollback& operator=(const InitializeRollback&) = delete;

  private:
    const int exceptionsAtStart_ = std::uncaught_exceptions();
    const uint32_t mode_;
    const int32_t count_;
    const bool hadLogger_;
    const bool hadMessages_;
    const bool wasBound_;
};

// The first DbInitialize's start-up, under g_dbLock: logger, message holder, legacy driver.
DbError startDriver(const SWCharString& localeCode, ErrorInfoEntry** error) {
    InitLogger(kLoggerKeepLevel, kLoggerNoFlags);
    if (g_messageResources == nullptr) {
        g_messageResources = new (std::nothrow) MessageResources();
        if (g_messageResources == nullptr) {
            LogAssertIfEnabled(kAssertSource, kNoMessageHolderLine, "FALSE");
            return kDbFailed;
        }
    }
    g_messageResources->init(SWCharString(kMessageCollection), g_moduleHandle);

    char16_t errorText[kErrorTextChars] = {};
    LegacyStatus status = g_preQEN3VDll.LoadEx(g_moduleHandle, errorText, localeCode);
    if (status == kLegacyOk) return kDbOk;
    return MakeDbError(status, errorText, error, localeCode);
}

// The last DbTerminate's teardown, under g_dbLock; each piece that is missing is skipped. The
// legacy driver's status.
LegacyStatus stopDriver(ErrorTextBuffer errorText) {
    LegacyStatus status = kLegacyOk;
    if (g_preQEN3VDll.SQLTerminateDriver != nullptr)
        status = g_preQEN3VDll.SQLTerminateDriver(errorText);
    g_preQEN3VDll.Unload();
    releaseMessageResources();
    StoreLocaleCode(nullptr);
    TermLogger();
    return status;
}

}  // namespace

extern "C" DB_EXPORT DbError DB_API DbInitialize(const InitializeInfo* info,
                                                 const char16_t* localeCode,
                                                 ErrorInfoEntry** error) {
    return GuardDbExport([&] {
        if (info == nullptr) return kDbMissingArgument;
        // Copied before anything changes, so that a code that cannot be copied changes nothing.
        const SWCharString locale(localeCode);
        platform::CriticalSectionGuard hold(g_dbLock);
        InitializeRollback rollback;
        g_initMode = info->mode;
        // Only the first of the outstanding calls starts the driver; a later one neither repeats
        // nor retries the start-up.
        if (++g_initCount != 1) return kDbOk;
        return startDriver(locale, error);
    });
}

extern "C" DB_EXPORT DbError DB_API DbTerminate(const char16_t* localeCode,
                                                ErrorInfoEntry** error) {
    return GuardDbExport([&] {
        // Copied before anything changes; the teardown and its report take no memory that could
        // run out once the count has changed.
        const SWCharString locale(localeCode);
        g_preQEN3VDll.SetLanguage(locale);
        char16_t errorText[kErrorTextChars] = {};
        LegacyStatus status = kLegacyOk;

        platform::CriticalSectionGuard hold(g_dbLock);
        // A DbTerminate without an outstanding DbInitialize is ignored, so that the count never
        // goes below 0 and the next DbInitialize really starts the driver.
        if (g_initCount == 0) return kDbOk;
        if (--g_initCount == 0) status = stopDriver(errorText);
        return MakeDbError(status, errorText, error, locale);
    });
}

extern "C" DB_EXPORT DbBool DB_API IsThreadSafe() {
    return GuardExport<DbBool>(0, [] {
        char16_t errorText[kErrorTextChars] = {};
        if (g_preQEN3VDll.BindEntryPoints(g_moduleHandle, errorText) != kLegacyOk) return 0;
        if (g_preQEN3VDll.SQLGetThreadSafety == nullptr) return 0;
        uint16_t answer = 0;
        g_preQEN3VDll.SQLGetThreadSafety(nullptr, nullptr, &answer, errorText);
        return answer == kThreadSafeAnswer ? 1 : 0;
    });
}
