// ExactNumbers.h - numeric, decimal and money values inside the engine, whose own numbers are
// 64-bit integers and doubles: the form an exact value takes there, the collation of the columns
// that keep them as text, and the functions the translator calls for their arithmetic and sums.
#pragma once

#include <sqlite3.h>

#include "values/DecimalNumber.h"

namespace halden {

class Session;

// The value as an exact decimal: an integer as it is, a double by its shortest decimal, a text
// that is a number. False for null, binary values and other texts.
bool exactValueOf(sqlite3_value* value, DecimalNumber& out);

// An exact value as the engine holds it: an integer when it is whole and fits, a double when it
// has at most 15 significant digits (the double gives back the same decimal), else its text.
// Integers and doubles keep the engine's own comparisons and sorting for the usual values; only
// the longer ones travel as text, which the exact collation and functions read.
int bindExact(sqlite3_stmt* statement, int index, const DecimalNumber& value);
void resultExact(sqlite3_context* context, const DecimalNumber& value);

// Numeric, decimal, money and small money columns keep their values as text in their column's
// scale, compared by this collation as numbers.
inline constexpr const char* kExactCollation = "halden_exact";

// The exact forms of + - * / (the quotient's scale is its third argument), of sum and of avg,
// which the translator puts in place of the engine's own where an operand is exact.
inline constexpr const char* kExactAdd = "halden_exact_add";
inline constexpr const char* kExactSubtract = "halden_exact_subtract";
inline constexpr const char* kExactMultiply = "halden_exact_multiply";
inline constexpr const char* kExactDivide = "halden_exact_divide";
inline constexpr const char* kExactSum = "halden_exact_sum";
inline constexpr const char* kExactAverage = "halden_exact_avg";

void registerExactFunctions(sqlite3* database, Session& session);

}  // namespace halden
