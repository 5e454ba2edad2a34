// LegacyMessages.h - the messages the legacy driver writes into the caller's error text: their
// string ids, loaded in the calling thread's language, and the code page of that language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// String ids of the legacy driver's messages and of the catalog queries the logon sends.
inline constexpr uint32_t kStringDatabaseListQuery = 105;     // the server's databases
inline constexpr uint32_t kStringDefaultDatabaseQuery = 106;  // a login's, the name appended
inline constexpr uint32_t kStringAliasCharacter = 111;        // its first byte, in aliases
inline constexpr uint32_t kStringDatabaseNotFound = 118;      // "Database Not Found"
inline constexpr uint32_t kStringCannotConnect = 121;         // the server name as %hs
inline constexpr uint32_t kStringTooManyColumns = 122;        // a description past its sizes
inline constexpr uint32_t kStringDatabaseTypeName = 123;      // "Halden Server"
inline constexpr uint32_t kStringServerBusy = 124;            // the previous command runs on
inline constexpr uint32_t kStringProcedureLink = 125;         // a procedure among other tables
inline constexpr uint32_t kStringExpressionColumns = 126;     // an expression of many columns
inline constexpr uint32_t kStringCannotConnectDetails = 127;  // server name and details as %hs
inline constexpr uint32_t kStringLinkOperators = 400;         // + a link's lookup type, 0 to 11
inline constexpr uint32_t kStringLogonError = 1418;           // "Logon Error", a caption
inline constexpr uint32_t kStringCommandFailed = 4048;        // "SQL Command Failed"

// A loaded string keeps at most this many UTF-16 characters, terminator included.
inline constexpr size_t kLoadedStringChars = 511;

// The code page of the calling thread's message language: the one its narrow texts are written
// in (0, the ANSI code page, for a language without a row).
uint32_t CurrentLanguageCodePage();

// Loads string `id` from the module of the calling thread's language into `buffer` (room for
// `size` UTF-16 characters), cut to kLoadedStringChars with its terminator. Answers the
// characters written; 0 when the string is missing (the buffer then holds the empty text), the
// buffer is null or the size 0.
size_t LoadLanguageString(uint32_t id, char16_t* buffer, size_t size);

// A catalog query (or another SQL piece) of the module of the calling thread's language, as
// narrow text in the code page of that language: at most 1023 bytes, empty when it is missing.
std::string LoadLanguageSql(uint32_t id);
