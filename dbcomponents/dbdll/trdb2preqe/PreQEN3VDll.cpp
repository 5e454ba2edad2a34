// PreQEN3VDll.cpp - binding the N3V legacy driver's entry points, its start-up sequence and the
// language hand-over that every export makes before it calls another entry.
#include "PreQEN3VDll.h"

#include <memory>
#include <new>

#include "platform/CodePage.h"

namespace {

// The version the legacy driver is taken to speak when it cannot tell.
constexpr uint16_t kDefaultMajor = 1;
constexpr uint16_t kDefaultMinor = 0;
// Language codes are a few ASCII letters; room for a longer one, which the legacy driver ignores.
constexpr uint32_t kAsciiCodeRoom = 16;

// The code's bytes when it is ASCII text that the ANSI code page keeps as it is: its multibyte
// form without a conversion. Every export hands the language over, once a record read too.
bool asciiLanguageCode(const MorlibKQ500::SWCharString& code, char (&bytes)[kAsciiCodeRoom]) {
    const uint32_t length = code.getLength();
    if (length >= kAsciiCodeRoom) return false;
    const char16_t* units = code.c_str();
    for (uint32_t i = 0; i < length; ++i) {
        if (units[i] == 0 || units[i] > 0x7F) return false;
        bytes[i] = static_cast<char>(units[i]);
    }
    bytes[length] = '\0';
    return platform::keepsAscii(platform::kAnsiCodePage);
}

}  // namespace

LegacyStatus PreQEN3VDll::Load(platform::ModuleHandle module, ErrorTextBuffer error) {
    return LoadEx(module, error, MorlibKQ500::SWCharString());
}

uint32_t PreQEN3VDll::Unload() {
    uint32_t result = PreQEDll::Unload();
    bound_.store(0, std::memory_order_release);
    return result;
}

LegacyStatus PreQEN3VDll::LoadEx(platform::ModuleHandle module, ErrorTextBuffer error,
                                 const MorlibKQ500::SWCharString& languageCode) {
    if (!IsBound()) {
        LegacyStatus bound = BindEntryPoints(module, error);
        if (bound != kLegacyOk) return bound;
    }
    SetLanguage(languageCode);

    uint16_t major = kDefaultMajor;
    uint16_t minor = kDefaultMinor;
    if (SQLGetDriverVersion != nullptr && SQLGetDriverVersion(&major, &minor, error) != kLegacyOk) {
        major = kDefaultMajor;
        minor = kDefaultMinor;
    }
    CheckVersion(major, minor);
    oldVersionCopy_ = IsOldVersion();

    indexSupport_ = 0;
    uint16_t indexSupport = 0;
    if (SQLGetIndexSupport != nullptr && SQLGetIndexSupport(&indexSupport, error) == kLegacyOk)
        indexSupport_ = indexSupport;

    // The start entry is always provided; should it be empty, the driver cannot start and says
    // so rather than calling through a null slot.
    if (SQLInitDriver == nullptr) return kLegacyNotSupported;
    return SQLInitDriver(error);
}

LegacyStatus PreQEN3VDll::BindEntryPoints(platform::ModuleHandle module, ErrorTextBuffer error) {
    (void)module;
    (void)error;
    if (IsBound()) return kLegacyOk;
    std::call_once(addressesStored_, [this] { StoreEntryAddresses(); });
    bound_.store(1, std::memory_order_release);
    return kLegacyOk;
}

void PreQEN3VDll::StoreEntryAddresses() {
    // Entries 5, 9, 14, 15, 20, 21, 22, 31, 36, 37, 40, 41, 52, 53 and 54 stay empty: the legacy
    // driver has none of them. The others are stored here as the legacy driver comes to provide
    // them.
    SQLInitDriver = &::SQLInitDriver;
    SQLTerminateDriver = &::SQLTerminateDriver;
    SQLGetDriverVersion = &::SQLGetDriverVersion;
    SQLGetDriverCapability = &::SQLGetDriverCapability;
    SQLGetDriverFlags = &::SQLGetDriverFlags;
    SQLLogOnSQLServerWithExtendableOptions = &::SQLLogOnSQLServerWithExtendableOptions;
    SQLLogOnSQLServer = &::SQLLogOnSQLServer;
    SQLLogOffSQLServer = &::SQLLogOffSQLServer;
    SQLGetDatabaseTypes = &::SQLGetDatabaseTypes;
    SQLFreeDatabaseTypes = &::SQLFreeDatabaseTypes;
    SQLOpenTable = &::SQLOpenTable;
    SQLCloseTable = &::SQLCloseTable;
    SQLExecuteQuery = &::SQLExecuteQuery;
    SQLExecuteQueryEx = &::SQLExecuteQueryEx;
    SQLCancelQuery = &::SQLCancelQuery;
    SQLReadRecord = &::SQLReadRecord;
    SQLReadRecordEx = &::SQLReadRecordEx;
    SQLReadLongValue = &::SQLReadLongValue;
    SQLFreeLongValue = &::SQLFreeLongValue;
    SQLDescribeTable = &::SQLDescribeTable;
    SQLDescribeProcedure = &::SQLDescribeProcedure;
    SQLFreeTableDescription = &::SQLFreeTableDescription;
    SQLGetIndexList = &::SQLGetIndexList;
    SQLFreeIndexList = &::SQLFreeIndexList;
    SQLGetParamValues = &::SQLGetParamValues;
    SQLFreeParamValues = &::SQLFreeParamValues;
    SQLGetProcParameters = &::SQLGetProcParameters;
    SQLFreeProcParameters = &::SQLFreeProcParameters;
    SQLParseExpression = &::SQLParseExpression;
    SQLCloseQuery = &::SQLCloseQuery;
    SQLGetTableInfo = &::SQLGetTableInfo;
    SQLFreeTableInfo = &::SQLFreeTableInfo;
    SQLGetThreadSafety = &::SQLGetThreadSafety;
    SQLReadRecordByKey = &::SQLReadRecordByKey;
    SQLGetQualifiedTableInfo = &::SQLGetQualifiedTableInfo;
    SQLGetIndexSupport = &::SQLGetIndexSupport;
    SQLSetLanguage = &::SQLSetLanguage;
}

void PreQEN3VDll::SetLanguage(const MorlibKQ500::SWCharString& languageCode) {
    if (languageCode.isEmpty()) return;
    if (char ascii[kAsciiCodeRoom]; asciiLanguageCode(languageCode, ascii)) {
        if (SQLSetLanguage != nullptr) SQLSetLanguage(ascii);
        return;
    }
    std::unique_ptr<char[]> narrow;
    uint32_t bytes = languageCode.getNBytesForMBCS();
    if (bytes != 0) {
        narrow.reset(new (std::nothrow) char[bytes + 1]);
        if (narrow != nullptr) {
            narrow[bytes] = 0;
            if (languageCode.toMBCS(narrow.get(), bytes + 1) == 0) narrow.reset();
        }
    }
    if (SQLSetLanguage != nullptr) SQLSetLanguage(narrow.get());
}
