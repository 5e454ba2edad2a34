// ServerFunctions.cpp - registration of every family of server functions, and the helpers they
// share for reading arguments and giving results.
#include "ServerFunctions.h"

#include <cmath>
#include <cstdlib>

#include "ExactNumbers.h"
#include "FunctionSupport.h"
#include "Session.h"
#include "StoredValues.h"
#include "values/DateLiteral.h"

namespace halden {

// Installs the server's SQL functions on one SQLite connection and gives their bodies a common way
// to read arguments and return results. Registration hands SQLite the session's address as user
// data, and sessionOf gets it back when a function is called. Arguments pass through converters
// that return an empty optional when a value does not fit; results and errors go back through the
// result helpers. The session is borrowed, so it must outlive every call made through the
// connection.
void registerServerFunctions(sqlite3* database, Session& session) {
    registerCatalogFunctions(database, session);
    registerDateFunctions(database, session);
    registerStringFunctions(database, session);
    registerNumberFunctions(database, session);
    registerConversionFunctions(database, session);
    registerExactFunctions(database, session);
    registerStoreFunction(database, session);
}

void registerFunctions(sqlite3* database, Session& session, const FunctionEntry* entries,
                       size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const FunctionEntry& entry = entries[i];
        // SQLite may evaluate a deterministic function once and reuse the result within a
        // statement, so an entry whose result can change between calls with equal arguments must
        // not set the flag.
        int flags = SQLITE_UTF8 | (entry.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(database, entry.name, entry.arguments, flags, &session, entry.body,
                                   nullptr, nullptr, nullptr);
    }
}

Session& sessionOf(sqlite3_context* context) {
    return *static_cast<Session*>(sqlite3_user_data(context));
}

bool isNullValue(sqlite3_value* value) {
    return sqlite3_value_type(value) == SQLITE_NULL;
}

// Null gives an empty string, so a caller that must tell the two apart asks isNullValue first.
std::string textOf(sqlite3_value* value) {
    // Fetched before the byte count: this call may convert the value to UTF-8, and
    // sqlite3_value_bytes then gives the length of that form.
    const unsigned char* text = sqlite3_value_text(value);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_value_bytes(value)));
}

std::optional<int64_t> integerOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return sqlite3_value_int64(value);
        case SQLITE_FLOAT: {
            double number = sqlite3_value_double(value);
            // Casting a double outside the int64 range is undefined, and the range ends near
            // 9.22e18. Within the limit the cast drops the fraction: -2.7 becomes -2.
            if (!std::isfinite(number) || std::fabs(number) > 9.2e18) return std::nullopt;
            return static_cast<int64_t>(number);
        }
        case SQLITE_TEXT: {
            std::string text = textOf(value);
            char* end = nullptr;
            long long number = std::strtoll(text.c_str(), &end, 10);
            while (end != nullptr && *end == ' ') ++end;
            // Trailing blanks are passed over, but anything else after the number rejects the
            // text: "42  " gives 42, while "42x", "4.5" and the empty text give nothing.
            if (end == text.c_str() || (end != nullptr && *end != '\0')) return std::nullopt;
            return number;
        }
        default:
            return std::nullopt;
    }
}

std::optional<double> doubleOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        case SQLITE_TEXT: {
            std::string text = textOf(value);
            char* end = nullptr;
            // Takes fractions and exponents that integerOf refuses: "4.5" gives 4.5 and "1e3"
            // gives 1000.
            double number = std::strtod(text.c_str(), &end);
            while (end != nullptr && *end == ' ') ++end;
            if (end == text.c_str() || (end != nullptr && *end != '\0')) return std::nullopt;
            return number;
        }
        default:
            return std::nullopt;
    }
}

void resultText(sqlite3_context* context, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so the view may point into a
    // temporary, as it does in resultDateTime.
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void resultDateTime(sqlite3_context* context, const StoredDateTime& value) {
    resultText(context, formatDateTimeText(value));
}

bool dateTimeArgument(sqlite3_context* context, sqlite3_value* value, StoredDateTime& out) {
    // Only text is parsed; a number or a null goes to the error below. After false the error
    // result is already set, and the caller should just return.
    if (sqlite3_value_type(value) == SQLITE_TEXT && parseDateLiteral(textOf(value), out))
        return true;
    resultServerError(context, "'" + textOf(value) + "' is not a date-time.");
    return false;
}

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text) {
        // In UTF-8 the continuation bytes have the form 10xxxxxx, so only the first byte of a
        // character counts: C3 A9 is one character.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Turns a zero-based character index into a byte offset. In the bytes 61 C3 A9 62, index 2 gives
// offset 3, and an index of 3 or more gives the size, 4.
size_t characterOffset(std::string_view text, size_t index) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen == index) return i;
        ++seen;
    }
    return text.size();
}

void resultServerError(sqlite3_context* context, const std::string& text) {
    sqlite3_result_error(context, text.c_str(), static_cast<int>(text.size()));
}

void resultServerError(sqlite3_context* context, int32_t number, const std::string& text) {
    // SQLite's error result carries only the text here, so the message number reaches the session
    // separately.
    sessionOf(context).raiseFunctionError(number, text);
    resultServerError(context, text);
}

}  // namespace halden
