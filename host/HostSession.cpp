// HostSession.cpp - the driver's start, logon, logoff and end as a host runs them, every record
// released through the driver's own release functions.
#include "host/HostSession.h"

#include "host/HostText.h"

namespace host {

// Takes a driver through one session: the library is loaded, its exports are resolved into
// function pointers, and initialize, logon, logoff and terminate run through them. start has to
// come before logOn, because it binds the pointers and converts the locale that later calls pass.
// server_ and started_ record how far the session got, and the destructor reads them to decide
// what to undo. Failures pass through describe, which makes the text and frees the driver's
// record.
bool SessionExports::bind(const DriverLoader& loader) {
    auto take = [&](auto& slot, const char* name) {
        slot = loader.entryAs<std::remove_reference_t<decltype(slot)>>(name);
        return slot != nullptr;
    };
    // The results of these eight are dropped on purpose: a driver without them can still log on,
    // and queryBound reports whether they are all there.
    take(executeQuery, "DbExecuteQuery");
    take(closeRowset, "DbCloseRowset");
    take(bindToField, "DbBindToField");
    take(readRecord, "DbReadRecord");
    take(readFieldValue, "DbReadFieldValue");
    take(freeFieldBinding, "DbFreeFieldBinding");
    take(freeFieldValue, "DbFreeFieldValue");
    take(freeBlob, "DbFreeBlob");
    // The single & evaluates both sides, so each slot is filled even after an earlier one was
    // missing; && would stop at the first gap.
    return take(initialize, "DbInitialize") & take(terminate, "DbTerminate") &
           take(logOn, "DbLogonServer") & take(logOff, "DbLogoffServer") &
           take(freeLogonInfo, "DbFreeLogonInfo") & take(freeErrorInfo, "DbFreeErrorInfo");
}

// Logoff precedes terminate. If it fails, terminate still runs, and without a start the possibly
// unbound pointers are not touched.
HostSession::~HostSession() {
    std::string ignored;
    if (server_ != nullptr) logOff(ignored);
    if (!started_) return;
    ErrorInfoEntry* error = nullptr;
    exports_.terminate(locale_.c_str(), &error);
    exports_.freeErrorInfo(error);
}

bool HostSession::start(const std::string& driverPath, const LogonArguments& arguments,
                        std::string& why) {
    arguments_ = arguments;
    std::string message;
    if (!loader_.load(driverPath, DriverLoader::Mode::Lenient, message)) {
        why = message;
        return false;
    }
    if (!exports_.bind(loader_)) {
        why = "the driver lacks exports: " + message;
        return false;
    }
    // Kept as a member because logOn and the destructor pass its buffer to the driver again.
    locale_ = utf16(arguments.locale);
    const InitializeInfo init{sizeof(InitializeInfo), 0,
                              arguments.prompt ? kInitModeInteractive : 0u};
    ErrorInfoEntry* error = nullptr;
    const DbError code = exports_.initialize(&init, locale_.c_str(), &error);
    // A failed start is ended too: DbInitialize counts it.
    started_ = true;
    if (code == kDbOk) return true;
    why = "the driver did not start: " + describe(code, error);
    return false;
}

DbError HostSession::logOn(HostLogon& logon, LogonInfo** used, std::string& why) {
    const LogonOptions options{sizeof(LogonOptions),
                               arguments_.asynchronous ? uint16_t{1} : uint16_t{0}, 0};
    LogonInfo* properties = nullptr;
    ErrorInfoEntry* error = nullptr;
    const DbError code = exports_.logOn(logon.info(), &properties, &options, 0, locale_.c_str(),
                                        &server_, &error);
    if (code != kDbOk) {
        why = describe(code, error);
        return code;
    }
    if (used != nullptr)
        *used = properties;
    else
        exports_.freeLogonInfo(properties);
    return kDbOk;
}

DbError HostSession::logOff(std::string& why) {
    ErrorInfoEntry* error = nullptr;
    const DbError code = exports_.logOff(server_, &error);
    if (code != kDbOk) {
        why = describe(code, error);
        return code;
    }
    // Cleared only on success, so after a failed logoff the destructor tries once more.
    server_ = nullptr;
    return kDbOk;
}

// Copies the message before freeing the record, so the caller must not use `error` afterwards.
// Without a message the text is the code alone.
std::string HostSession::describe(DbError code, ErrorInfoEntry* error) const {
    std::string text = std::to_string(code);
    if (error != nullptr && error->message != nullptr && error->message[0] != u'\0')
        text += " " + utf8(error->message);
    exports_.freeErrorInfo(error);
    return text;
}

}  // namespace host
