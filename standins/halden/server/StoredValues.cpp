// StoredValues.cpp - the store function the columns' triggers call, one branch per family of
// types, each refusing what its column cannot hold with the server's message.
#include "StoredValues.h"

#include "ExactNumbers.h"
#include "FunctionSupport.h"
#include "ServerMessage.h"
#include "Session.h"
#include "halden/client.h"
#include "values/CharacterSet.h"
#include "values/DateLiteral.h"
#include "values/Utf16Text.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

constexpr size_t kQuotedValueLength = 40;  // of a refused value in its message

bool isDateTimeDatatype(int32_t datatype) {
    return datatype == HAL_DT_DATETIME || datatype == HAL_DT_SMALLDATETIME;
}

bool isTextDatatype(int32_t datatype) {
    return isCharacterDatatype(datatype) || isUnicodeDatatype(datatype);
}

std::string quoted(sqlite3_value* value) {
    std::string text = textOf(value);
    // A value of exactly 40 bytes is still shown whole; a longer one is shortened and ends in
    // "...".
    if (text.size() > kQuotedValueLength)
        text = text.substr(0, utf8PrefixLength(text, kQuotedValueLength)) + "...";
    return "'" + text + "'";
}

std::string columnOf(const ColumnType& type, const std::string& column) {
    return "column '" + column + "' of type " + declaredTypeText(type);
}

// Sets the error as the function's result but does not leave the caller, so callers return with it
// at once.
void refuseConversion(sqlite3_context* context, sqlite3_value* value, const ColumnType& type,
                      const std::string& column) {
    resultServerError(
        context, message::kConversionFailed,
        "The value " + quoted(value) + " cannot be converted for " + columnOf(type, column) + ".");
}

// The number is encoded for the column's type and decoded again, so what is kept is what that type
// can hold. A value that is no number is a conversion error; one that fails in the round trip is
// an overflow.
void storeExact(sqlite3_context* context, sqlite3_value* value, const ColumnType& type,
                const std::string& column) {
    DecimalNumber number;
    if (!exactValueOf(value, number)) return refuseConversion(context, value, type, column);
    ValueTarget target;
    target.datatype = type.datatype;
    // A precision of 0 or less means none was given, and the default takes its place.
    target.precision = type.precision > 0 ? type.precision : kDefaultNumericPrecision;
    target.scale = type.scale;
    std::string stored;
    Value kept;
    if (encodeValue(Value::ofDecimal(number), target, stored) == EncodeOutcome::Failed ||
        !decodeStored(type.datatype, stored.data(), stored.size(), kept))
        return resultServerError(context, message::kArithmeticOverflow,
                                 "Arithmetic overflow: " + quoted(value) + " does not fit " +
                                     columnOf(type, column) + ".");
    // The decimal goes back as text, not as a double, which could not hold all its digits exactly.
    resultText(context, kept.decimal.toText());
}

// Reals and blobs are refused before any parsing. A date that parses but cannot be encoded for the
// column's type, which may cover fewer years, gets its own message, and the column receives the
// decoded value, not the text as written.
void storeDateTime(sqlite3_context* context, sqlite3_value* value, const ColumnType& type,
                   const std::string& column) {
    int storage = sqlite3_value_type(value);
    StoredDateTime date;
    // A text of digits ("20200106") reaches here as the integer the column's affinity made of it.
    if ((storage != SQLITE_TEXT && storage != SQLITE_INTEGER) ||
        !parseDateLiteral(textOf(value), date))
        return refuseConversion(context, value, type, column);
    std::string stored;
    Value kept;
    if (encodeValue(Value::ofDateTime(date), {type.datatype}, stored) == EncodeOutcome::Failed ||
        !decodeStored(type.datatype, stored.data(), stored.size(), kept))
        return resultServerError(context, message::kConversionFailed,
                                 "The date " + quoted(value) + " lies outside the years of " +
                                     columnOf(type, column) + ".");
    resultDateTime(context, kept.dateTime);
}

void storeText(sqlite3_context* context, sqlite3_value* value, const ColumnType& type,
               const std::string& column) {
    // Blobs are given back as they are, ahead of the blank, character set and length rules for
    // texts.
    if (sqlite3_value_type(value) == SQLITE_BLOB) return sqlite3_result_value(context, value);
    std::string text = textOf(value);
    // A text without characters is kept as one blank: a client takes a value of no bytes for
    // null.
    if (text.empty()) text = " ";
    // Texts of char types hold what the server's character set has, and count its bytes; those
    // of the Unicode types hold any character, two bytes a UTF-16 unit.
    size_t length = 0;
    // The limit is in bytes for both families. With a maxLength of 4 a Unicode column takes "ab",
    // 2 units and 4 bytes, and refuses "abc" with 6; a character outside the basic plane alone
    // takes 4.
    if (isUnicodeDatatype(type.datatype)) {
        length = utf8ToUtf16Bytes(text).size();
    } else {
        int32_t characterSet = sessionOf(context).serverCharacterSet();
        // The text is restricted before it is measured, so the length checked is that of the text
        // stored.
        text = restrictedToCharacterSet(characterSet, text);
        length = lengthInCharacterSet(characterSet, text);
    }
    // A negative maxLength means no limit, which is how storeCall marks the long types. A value of
    // exactly maxLength bytes fits.
    if (type.maxLength >= 0 && length > static_cast<size_t>(type.maxLength))
        return resultServerError(context, message::kValueTooLong,
                                 "String data would be truncated: " + quoted(value) + " takes " +
                                     std::to_string(length) + " bytes, " + columnOf(type, column) +
                                     " holds " + std::to_string(type.maxLength) + ".");
    resultText(context, text);
}

void storeBinary(sqlite3_context* context, sqlite3_value* value, const ColumnType& type,
                 const std::string& column) {
    size_t length = static_cast<size_t>(sqlite3_value_bytes(value));
    if (type.maxLength >= 0 && length > static_cast<size_t>(type.maxLength))
        return resultServerError(context, message::kValueTooLong,
                                 "Binary data would be truncated: the value takes " +
                                     std::to_string(length) + " bytes, " + columnOf(type, column) +
                                     " holds " + std::to_string(type.maxLength) + ".");
    sqlite3_result_value(context, value);
}

// Reads its arguments in the order storeCall writes them: value, datatype, maxLength, precision,
// scale, column name. The two must change together, since a swapped number would be taken without
// complaint.
void store(sqlite3_context* context, int, sqlite3_value** values) {
    sqlite3_value* value = values[0];
    // Null passes for every type before the branches, so it is neither refused as a conversion nor
    // turned into the blank that stands for an empty text.
    if (isNullValue(value)) return sqlite3_result_null(context);
    ColumnType type;
    type.datatype = sqlite3_value_int(values[1]);
    type.maxLength = sqlite3_value_int(values[2]);
    type.precision = sqlite3_value_int(values[3]);
    type.scale = sqlite3_value_int(values[4]);
    std::string column = textOf(values[5]);
    if (isExactDatatype(type.datatype)) return storeExact(context, value, type, column);
    if (isDateTimeDatatype(type.datatype)) return storeDateTime(context, value, type, column);
    if (isTextDatatype(type.datatype)) return storeText(context, value, type, column);
    if (isBinaryDatatype(type.datatype)) return storeBinary(context, value, type, column);
    // Types outside the four families keep their value unchanged.
    sqlite3_result_value(context, value);
}

// The 6 matches the arguments storeCall writes; store reads values[0] to values[5] without looking
// at the count.
constexpr FunctionEntry kStoreFunctions[] = {{kStoreFunction, 6, true, store}};

}  // namespace

// Must cover the types store acts on. Long binary types are left out because storeCall gives them
// no limit and storeBinary would return the value untouched; long texts still need the blank and
// character set rules.
bool needsStoreTriggers(const ColumnType& type) {
    return isExactDatatype(type.datatype) || isDateTimeDatatype(type.datatype) ||
           isTextDatatype(type.datatype) ||
           (isBinaryDatatype(type.datatype) && !isLongDatatype(type.datatype));
}

// Builds the call as tokens, so the value may be an expression of several tokens and is placed in
// the call as it stands.
TokenList storeCall(const ColumnType& type, const std::string& column, const TokenList& value) {
    int32_t maxLength = isLongDatatype(type.datatype) ? -1 : type.maxLength;
    TokenList call = {wordToken(kStoreFunction), punctuationToken('(')};
    call.insert(call.end(), value.begin(), value.end());
    for (int32_t number : {type.datatype, maxLength, type.precision, type.scale}) {
        call.push_back(punctuationToken(','));
        // A Number token has no sign, as in the tokenizer, so a maxLength of -1 is written as the
        // operator "-" followed by the number 1.
        if (number < 0) call.push_back(operatorToken("-"));
        call.push_back(Token{TokenKind::Number, std::to_string(number < 0 ? -number : number)});
    }
    call.push_back(punctuationToken(','));
    call.push_back(stringToken(column));
    call.push_back(punctuationToken(')'));
    return call;
}

void registerStoreFunction(sqlite3* database, Session& session) {
    registerFunctions(database, session, kStoreFunctions);
}

}  // namespace halden
