// ExactNumbers.cpp - exact values to and from the engine's values, the exact collation, the
// arithmetic functions and the sum and avg aggregates over exact values.
#include "ExactNumbers.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "FunctionSupport.h"
#include "ServerMessage.h"

namespace halden {
namespace {

// Carries exact decimals in and out of SQLite and does arithmetic, sums, averages and comparisons
// on them. Arguments come in through exactValueOf, and results leave through resultExact, which
// shares with bindExact the choice of form made by engineFormOf. Sum and average run the same step
// function over a Summary kept on the heap, and their final function frees it.
// registerExactFunctions has to run on a connection before a statement there uses these functions
// or the collation.
constexpr int32_t kMaxSignificantInDouble = 15;
// An average has at least this many decimals, however few its values have.
constexpr int32_t kMinAverageScale = 6;
constexpr const char* kOverflow = "Arithmetic overflow occurred.";
constexpr const char* kDivideByZero = "Divide by zero occurred.";

enum class EngineForm { Integer, Double, Text };

// `integer` has a meaning for the caller just when the result is EngineForm::Integer.
EngineForm engineFormOf(const DecimalNumber& value, int64_t& integer) {
    if (value.isZero()) {
        integer = 0;
        return EngineForm::Integer;
    }
    // A value equal to itself at scale 0 has no fraction: 12.00 passes and goes out as the integer
    // 12, while 12.50 differs and goes on to the digit count. A whole number too large for 64 bits
    // goes on as well.
    DecimalNumber whole = value.rescaled(0);
    if (DecimalNumber::compare(whole, value) == 0 && whole.toInteger(integer))
        return EngineForm::Integer;
    return value.significantDigits() <= kMaxSignificantInDouble ? EngineForm::Double
                                                                : EngineForm::Text;
}

// Both arguments as exact values; false (with a null result) when either is null or no number.
bool exactArguments(sqlite3_context* context, sqlite3_value** values, DecimalNumber& a,
                    DecimalNumber& b) {
    // Null is tested before either value is converted, so null with a text that is no number gives
    // null and not an error.
    if (isNullValue(values[0]) || isNullValue(values[1])) {
        sqlite3_result_null(context);
        return false;
    }
    for (sqlite3_value* value : {values[0], values[1]}) {
        if (exactValueOf(value, value == values[0] ? a : b)) continue;
        // The first value that cannot be read sets an error as the result, not null, and the
        // caller must then return without setting another.
        resultServerError(context, message::kConversionFailed,
                          "'" + textOf(value) + "' is not a number.");
        return false;
    }
    return true;
}

// The operation is a template argument, so each instance is a plain function that SQLite can call
// by pointer. A false from it is reported as overflow.
template <bool (*Operation)(const DecimalNumber&, const DecimalNumber&, DecimalNumber&)>
void arithmetic(sqlite3_context* context, int, sqlite3_value** values) {
    DecimalNumber a, b, result;
    if (!exactArguments(context, values, a, b)) return;
    if (!Operation(a, b, result))
        return resultServerError(context, message::kArithmeticOverflow, kOverflow);
    resultExact(context, result);
}

void divide(sqlite3_context* context, int, sqlite3_value** values) {
    DecimalNumber a, b, quotient;
    if (!exactArguments(context, values, a, b)) return;
    // Tested before dividing, so that a zero divisor gets its own message and not the overflow one
    // below.
    if (b.isZero()) return resultServerError(context, message::kDivideByZero, kDivideByZero);
    // The scale is clamped as a 64-bit number first; narrowing it before that could turn a huge
    // value into one that looks valid.
    int64_t scale = sqlite3_value_int64(values[2]);
    if (!DecimalNumber::divide(a, b, static_cast<int32_t>(std::clamp<int64_t>(scale, 0, 38)),
                               quotient))
        return resultServerError(context, message::kArithmeticOverflow, kOverflow);
    resultExact(context, quotient);
}

// What sum and avg keep between rows; the aggregate context holds a pointer to it, since a
// decimal is no plain bytes.
struct Summary {
    DecimalNumber total;
    // Counts the values that were added; nulls are not among them, so they do not lower an
    // average.
    int64_t count = 0;
    int32_t scale = 0;  // the largest scale seen, for the average's
    // Once set, later rows are ignored and the final function adds no result of its own.
    bool failed = false;
};

// SQLite hands out the slot zeroed on the first call with a size and returns the same one later,
// so a null pointer in it means no Summary yet. With size 0 it allocates nothing and gives null if
// no row asked for one. The nothrow form keeps a C++ exception from passing through SQLite's C
// code.
Summary* summaryOf(sqlite3_context* context, bool create) {
    auto** slot =
        static_cast<Summary**>(sqlite3_aggregate_context(context, create ? sizeof(Summary*) : 0));
    if (slot == nullptr) return nullptr;
    if (*slot == nullptr && create) *slot = new (std::nothrow) Summary;
    return *slot;
}

void summaryStep(sqlite3_context* context, int, sqlite3_value** values) {
    // Nulls return before a Summary is made, so a group of nulls ends in the final function with
    // no Summary and gives null.
    if (isNullValue(values[0])) return;
    Summary* summary = summaryOf(context, true);
    if (summary == nullptr) return sqlite3_result_error_nomem(context);
    if (summary->failed) return;
    DecimalNumber value;
    if (!exactValueOf(values[0], value)) {
        summary->failed = true;
        return resultServerError(context, message::kConversionFailed,
                                 "'" + textOf(values[0]) + "' is not a number.");
    }
    // The total is both operand and output, so DecimalNumber::add must allow its output to be one
    // of its inputs.
    if (!DecimalNumber::add(summary->total, value, summary->total)) {
        summary->failed = true;
        return resultServerError(context, message::kArithmeticOverflow, kOverflow);
    }
    summary->scale = std::max(summary->scale, value.scale());
    ++summary->count;
}

template <bool Average>
void summaryFinal(sqlite3_context* context) {
    Summary* summary = summaryOf(context, false);
    // Takes the Summary over so that each return below frees it; SQLite releases just the slot
    // that held the pointer.
    std::unique_ptr<Summary> owned(summary);
    if (summary == nullptr || summary->count == 0) return sqlite3_result_null(context);
    if (summary->failed) return;
    if (!Average) return resultExact(context, summary->total);
    DecimalNumber average;
    DecimalNumber count = DecimalNumber::fromInteger(summary->count);
    // For the values 1 and 2 the total is 3, the count 2 and the scale max(0, 6) = 6, so the
    // quotient is 1.500000, which resultExact hands over as the double 1.5.
    if (!DecimalNumber::divide(summary->total, count, std::max(summary->scale, kMinAverageScale),
                               average))
        return resultServerError(context, message::kArithmeticOverflow, kOverflow);
    resultExact(context, average);
}

// Compares by value where both texts parse: "9" comes before "10", and "1.5" equals "1.50". Bytes
// alone would decide both differently. The texts come with lengths and need not end in a zero
// byte.
int compareExact(void*, int lengthA, const void* a, int lengthB, const void* b) {
    std::string_view x(static_cast<const char*>(a), static_cast<size_t>(lengthA));
    std::string_view y(static_cast<const char*>(b), static_cast<size_t>(lengthB));
    DecimalNumber first, second;
    bool firstNumber = DecimalNumber::parse(x, first);
    bool secondNumber = DecimalNumber::parse(y, second);
    if (firstNumber && secondNumber) return DecimalNumber::compare(first, second);
    // A text that is no number (the server's own writes put none there) sorts by its bytes,
    // after every number.
    if (firstNumber != secondNumber) return firstNumber ? -1 : 1;
    int order = x.compare(y);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

constexpr FunctionEntry kExactFunctions[] = {
    {kExactAdd, 2, true, arithmetic<DecimalNumber::add>},
    {kExactSubtract, 2, true, arithmetic<DecimalNumber::subtract>},
    {kExactMultiply, 2, true, arithmetic<DecimalNumber::multiply>},
    {kExactDivide, 3, true, divide},
};

}  // namespace

// Null gives false just as a blob does, so a caller that treats null apart must test for it first.
bool exactValueOf(sqlite3_value* value, DecimalNumber& out) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            out = DecimalNumber::fromInteger(sqlite3_value_int64(value));
            return true;
        case SQLITE_FLOAT:
            return DecimalNumber::fromDouble(sqlite3_value_double(value), out);
        case SQLITE_TEXT:
            return DecimalNumber::parse(textOf(value), out);
        default:
            return false;
    }
}

int bindExact(sqlite3_stmt* statement, int index, const DecimalNumber& value) {
    int64_t integer = 0;
    switch (engineFormOf(value, integer)) {
        case EngineForm::Integer:
            return sqlite3_bind_int64(statement, index, integer);
        case EngineForm::Double:
            return sqlite3_bind_double(statement, index, value.toDouble());
        case EngineForm::Text:
            break;
    }
    std::string text = value.toText();
    // The text is a local that ends with this function, so SQLITE_TRANSIENT makes SQLite take its
    // own copy.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

// Trailing zeros are lost in the number forms: 1.50 leaves as the double 1.5, so the scale has to
// come from the column type.
void resultExact(sqlite3_context* context, const DecimalNumber& value) {
    int64_t integer = 0;
    switch (engineFormOf(value, integer)) {
        case EngineForm::Integer:
            return sqlite3_result_int64(context, integer);
        case EngineForm::Double:
            return sqlite3_result_double(context, value.toDouble());
        case EngineForm::Text:
            return resultText(context, value.toText());
    }
}

void registerExactFunctions(sqlite3* database, Session& session) {
    registerFunctions(database, session, kExactFunctions);
    // Both aggregates share summaryStep and differ in the final function alone. The session is
    // passed as plain user data with no destructor, so it has to outlive these registrations.
    for (const auto& [name, final] : {std::pair{kExactSum, &summaryFinal<false>},
                                      std::pair{kExactAverage, &summaryFinal<true>}})
        sqlite3_create_function_v2(database, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &session,
                                   nullptr, summaryStep, final, nullptr);
    sqlite3_create_collation_v2(database, kExactCollation, SQLITE_UTF8, nullptr, compareExact,
                                nullptr);
}

}  // namespace halden
