// ConnectionRecord.cpp - connecting and disconnecting, the pending check of asynchronous I/O, and
// the composition of the error text from the connection's diagnostics.
#include "ConnectionRecord.h"

#include <new>

#include "ClientLoaders.h"
#include "CodePageText.h"
#include "LegacyMessages.h"
#include "LegacyText.h"
#include "RegistryText.h"
#include "WaitCursor.h"
#include "platform/WideFormat.h"

namespace {

constexpr const char* kNumericTextValue = "OverrideNumericConversion";
constexpr uint32_t kSettingBytes = 512;

// A server or client message reaches the error text with at most this many bytes.
constexpr size_t kMessageBytes = 253;
// The details of a failed connect are composed in a buffer of this many characters.
constexpr size_t kConnectDetailsChars = 256;
// Room for the details narrowed again: the longest narrow form of every character.
constexpr size_t kNarrowDetailsBytes = 4 * kConnectDetailsChars;

const LogonStringsRecord kNoLogonStrings{};

// Writes narrow text of `codePage` into the caller's buffer, cut and terminated.
void writeNarrow(ErrorTextBuffer error, size_t size, uint32_t codePage, const char* text) {
    platform::formatWide(error, size, codePage, u"%hs", text);
}

}  // namespace

ConnectionRecord::ConnectionRecord(ConnectionOwner* owner)
    : owner_(owner), ownedOwner_(owner), command_(owner) {
    // A context that does not open leaves ct_con_alloc to fail; the logon reports that.
    context_.Open();
    char setting[kSettingBytes];
    if (ReadRegistryString(kDriverSettingsKey, kHaldenSettingsSubKey, kNumericTextValue, setting,
                           sizeof setting) == 1 &&
        SafeStrCmpI(setting, "YES") == 0)
        command_.SetNumericText(1);
}

ConnectionRecord::~ConnectionRecord() {
    logonStrings_.reset();
    ownedOwner_.reset();
    owner_ = nullptr;
    command_.CmdDrop();
    Disconnect();
    context_.Close();
}

LegacyStatus ConnectionRecord::SetLogonStrings(const char* server, const char* database,
                                               const char* user, const char* password) {
    std::unique_ptr<LogonStringsRecord> strings(new (std::nothrow) LogonStringsRecord);
    if (strings == nullptr) return kLegacyOutOfMemory;
    strings->Assign(CurrentLanguageCodePage(), server, database, user, password);
    logonStrings_ = std::move(strings);
    return kLegacyOk;
}

int ConnectionRecord::AllocConnection() {
    HalConnection* made = nullptr;
    if (PendingCheck(g_halCTDll.ct_con_alloc(context_.context(), &made)) != HAL_SUCCEED) return 0;
    handle_ = made;
    if (g_halCTDll.ct_diag(handle_, HAL_DIAG_INLINE, HAL_UNUSED, HAL_UNUSED, nullptr) == 0) {
        Disconnect();
        return 0;
    }
    return 1;
}

int32_t ConnectionRecord::PendingCheck(int32_t answer) {
    if (asynchronous_ == 0 || answer != HAL_PENDING) return answer;
    HalCommand* completed = nullptr;
    int32_t id = 0;
    int32_t status = 0;
    int32_t polled =
        g_halCTDll.ct_poll(nullptr, handle_, HAL_NO_TIME_LIMIT, nullptr, &completed, &id, &status);
    if (polled == HAL_SUCCEED) return status;
    if (polled == HAL_NOTHING_TO_REPORT) return HAL_PENDING;
    return HAL_FAIL;
}

bool ConnectionRecord::setTextProperty(int32_t property, const char* text) {
    return PendingCheck(g_halCTDll.ct_con_props(handle_, HAL_ACTION_SET, property,
                                                const_cast<char*>(text), HAL_NUL_TERMINATED,
                                                nullptr)) == HAL_SUCCEED;
}

bool ConnectionRecord::setNumberProperty(int32_t property, int32_t value) {
    return PendingCheck(g_halCTDll.ct_con_props(handle_, HAL_ACTION_SET, property, &value,
                                                HAL_UNUSED, nullptr)) == HAL_SUCCEED;
}

bool ConnectionRecord::enableAsynchronousIo() {
    if (!setNumberProperty(HAL_PROP_NETWORK_IO, HAL_IO_ASYNCHRONOUS)) return false;
    if (setNumberProperty(HAL_PROP_POLL_SUPPRESSED, 0)) return true;
    // Without completions to poll for, asynchronous I/O could never be waited for: the
    // connection goes back to synchronous I/O along with the flag.
    setNumberProperty(HAL_PROP_NETWORK_IO, HAL_IO_SYNCHRONOUS);
    return false;
}

LegacyStatus ConnectionRecord::ConnectServer(const LogonStringsRecord* logon,
                                             ErrorTextBuffer error) {
    const uint32_t codePage = CurrentLanguageCodePage();
    WaitCursor wait;
    if (logon == nullptr) logon = &kNoLogonStrings;
    if (asynchronous_ != 0 && !enableAsynchronousIo()) asynchronous_ = 0;
    if (setTextProperty(HAL_PROP_USER, logon->user()) &&
        setTextProperty(HAL_PROP_PASSWORD, logon->password()) &&
        PendingCheck(g_halCTDll.ct_connect(handle_, logon->server(), HAL_NUL_TERMINATED)) ==
            HAL_SUCCEED)
        return kLegacyOk;
    reportConnectFailure(logon->server(), codePage, error);
    Disconnect();
    return kLegacyFailed;
}

void ConnectionRecord::reportConnectFailure(const char* server, uint32_t codePage,
                                            ErrorTextBuffer error) {
    char16_t format[kLoadedStringChars];
    char16_t details[kConnectDetailsChars] = {};
    if (GetErrorText(details, kConnectDetailsChars) != 1) {
        LoadLanguageString(kStringCannotConnect, format, kLoadedStringChars);
        platform::formatWide(error, kErrorTextChars, codePage, format, server);
        return;
    }
    LoadLanguageString(kStringCannotConnectDetails, format, kLoadedStringChars);
    // Both narrow pieces are in the language's code page, and are read back in it.
    char narrowDetails[kNarrowDetailsBytes];
    NarrowFromCodePage(narrowDetails, details, sizeof narrowDetails, codePage);
    platform::formatWide(error, kErrorTextChars, codePage, format, server, narrowDetails);
}

void ConnectionRecord::Disconnect() {
    if (handle_ == nullptr) return;
    PendingCheck(g_halCTDll.ct_close(handle_, HAL_CLOSE_FORCED));
    g_halCTDll.ct_con_drop(handle_);
    handle_ = nullptr;
}

bool ConnectionRecord::takeLastMessage(int32_t type, uint32_t codePage, ErrorTextBuffer error,
                                       size_t size, bool& written) {
    written = false;
    int32_t count = 0;
    if (PendingCheck(g_halCTDll.ct_diag(handle_, HAL_DIAG_COUNT, type, HAL_UNUSED, &count)) !=
            HAL_SUCCEED ||
        count <= 0)
        return false;
    auto fetchLast = [&](auto& message) {
        if (PendingCheck(g_halCTDll.ct_diag(handle_, HAL_DIAG_GET, type, count, &message)) !=
            HAL_SUCCEED)
            return;
        // A message is cut between whole characters, so that no half character is converted.
        char narrow[kMessageBytes + 1];
        CopyTextBoundedIn(codePage, narrow, sizeof narrow, message.text);
        writeNarrow(error, size, codePage, narrow);
        written = true;
    };
    if (type == HAL_MESSAGE_SERVER) {
        HalServerMessage message{};
        fetchLast(message);
    } else {
        HalClientMessage message{};
        fetchLast(message);
    }
    // Earlier messages of the kind go with the last one, so that none turns up stale later.
    PendingCheck(g_halCTDll.ct_diag(handle_, HAL_DIAG_CLEAR, type, HAL_UNUSED, nullptr));
    return true;
}

LegacyStatus ConnectionRecord::GetErrorText(ErrorTextBuffer error, size_t size) {
    const uint32_t codePage = CurrentLanguageCodePage();
    bool written = false;
    if (takeLastMessage(HAL_MESSAGE_SERVER, codePage, error, size, written) ||
        takeLastMessage(HAL_MESSAGE_CLIENT, codePage, error, size, written)) {
        lastStatus_ = 0;
        return written ? kLegacyFailed : kLegacyOk;
    }
    if (lastStatus_ == 0) return kLegacyOk;
    // A status without a string of its own is still a failure: it is reported as a failed
    // command rather than as an empty text.
    if (LoadLanguageString(static_cast<uint32_t>(lastStatus_), error, size) == 0)
        LoadLanguageString(kStringCommandFailed, error, size);
    lastStatus_ = 0;
    return kLegacyFailed;
}

LegacyStatus ConnectionRecord::reportFailure(ErrorTextBuffer error) {
    if (GetErrorText(error) == kLegacyFailed) return kLegacyFailed;
    // The library and the server left nothing to say, yet the operation failed.
    LoadLanguageString(kStringCommandFailed, error, kErrorTextChars);
    return kLegacyFailed;
}

LegacyStatus ConnectionRecord::failWith(int32_t status, ErrorTextBuffer error) {
    lastStatus_ = status;
    return reportFailure(error);
}

LegacyStatus ConnectionRecord::reportBusy(ErrorTextBuffer error) {
    LoadLanguageString(kStringServerBusy, error, kErrorTextChars);
    resultsOutstanding_ = 1;
    // Reported now: a later failure must not be taken for this one.
    lastStatus_ = 0;
    return kLegacyFailed;
}
