// ServerHandle.cpp - the server handle's life: a fresh logon record pointing at its own query
// options, the logoff of its connection, and the trace of each logon.
#include "ServerHandle.h"

#include <cstring>

#include "CurrentCodePage.h"
#include "DbErrors.h"
#include "Logger.h"
#include "MessageResources.h"
#include "PreQEN3VDll.h"
#include "TextConversion.h"

namespace {

// The trace record of a logon.
constexpr const char* kTraceSource = "ServerHandle";
constexpr int32_t kLogonTraceLine = 356;

// A narrow text of the logon record in UTF-16; an unconvertible one traces as empty.
std::u16string widened(const char* text, uint32_t codePage) {
    return WideText(text, codePage).value_or(std::u16string());
}

}  // namespace

void InitLegacyLogonRecord(LegacyLogonRecord* record) {
    record->process = CurrentProcessHandle();
    record->reserved1 = 0;
    record->reserved2 = 0;
}

DbServerHandle::DbServerHandle() {
    std::memset(&logonRecord_, 0, sizeof logonRecord_);
    InitLegacyLogonRecord(&logonRecord_);
    logonRecord_.queryOptionsRecord = kDefaultQueryOptions;
    logonRecord_.queryOptions = &logonRecord_.queryOptionsRecord;
}

DbServerHandle::~DbServerHandle() {
    logOff();
}

void DbServerHandle::logOff() {
    if (connection_ == nullptr) return;
    char16_t errorText[kErrorTextChars] = {};
    // The logoff entry is always there while a connection is; its status says nothing more.
    g_preQEN3VDll.SQLLogOffSQLServer(connection_, errorText);
    connection_ = nullptr;
}

void DbServerHandle::traceLogon(const char16_t* entryName,
                                const MorlibKQ500::SWCharString& password,
                                LegacyStatus status) const {
    (void)password;
    const int32_t level = status == kLegacyOk ? kTraceLogons : kTraceErrors;
    if (!IsLogLevelEnabled(level)) return;
    const uint32_t codePage = GetCurrentCodePage();
    std::u16string text = entryName != nullptr ? entryName : u"";
    text += status == kLegacyOk ? u"succeeded: " : u"failed: ";
    text += u"serverName=" + widened(logonRecord_.serverName, codePage);
    text += u",databaseName=" + widened(logonRecord_.databaseName, codePage);
    text += u",userID=" + widened(logonRecord_.userName, codePage);
    LogRuntimeInfo(kTraceSource, kLogonTraceLine, text.c_str(), level);
}

DbError DbServerHandle::refuseSecondCommand(ErrorInfoEntry** error) const {
    const MorlibKQ500::SWCharString message =
        LoadDriverMessage(kMessageOneCommandAtATime, language_);
    MakeDbErrorRecord(kDbCommandOpen, message.c_str(), error);
    return kDbCommandOpen;
}
