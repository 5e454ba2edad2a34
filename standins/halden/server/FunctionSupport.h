// FunctionSupport.h - what the server functions share: their registration table, the session
// they run for, and reading and giving texts, numbers and date-times as SQLite values.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "values/DateTimeText.h"

namespace halden {

class Session;

using FunctionBody = void (*)(sqlite3_context*, int, sqlite3_value**);

struct FunctionEntry {
    const char* name;
    int arguments;  // -1: any number, checked by the body
    bool deterministic;
    FunctionBody body;
};

// Registers the functions with the session as their user data.
void registerFunctions(sqlite3* database, Session& session, const FunctionEntry* entries,
                       size_t count);

template <size_t N>
void registerFunctions(sqlite3* database, Session& session, const FunctionEntry (&entries)[N]) {
    registerFunctions(database, session, entries, N);
}

Session& sessionOf(sqlite3_context* context);

bool isNullValue(sqlite3_value* value);
std::string textOf(sqlite3_value* value);
// The integer of a number or of a text that holds one; nothing for null or other text.
std::optional<int64_t> integerOf(sqlite3_value* value);
std::optional<double> doubleOf(sqlite3_value* value);

void resultText(sqlite3_context* context, std::string_view text);
void resultDateTime(sqlite3_context* context, const StoredDateTime& value);

// A date-time argument: the stored text or any date literal form. A value that is none sets
// the function's error and answers false.
bool dateTimeArgument(sqlite3_context* context, sqlite3_value* value, StoredDateTime& out);

// UTF-8 text by characters.
size_t characterCount(std::string_view text);
// The byte offset of character `index` (0-based); the text's size when it has fewer.
size_t characterOffset(std::string_view text, size_t index);

// The server's "Domain error occurred." and the like: fails the statement with the text.
void resultServerError(sqlite3_context* context, const std::string& text);
// The same with the server message's number, which the statement's failure then carries.
void resultServerError(sqlite3_context* context, int32_t number, const std::string& text);

// The families of functions, each in its own file.
void registerCatalogFunctions(sqlite3* database, Session& session);
void registerDateFunctions(sqlite3* database, Session& session);
void registerStringFunctions(sqlite3* database, Session& session);
void registerNumberFunctions(sqlite3* database, Session& session);
void registerConversionFunctions(sqlite3* database, Session& session);

}  // namespace halden
