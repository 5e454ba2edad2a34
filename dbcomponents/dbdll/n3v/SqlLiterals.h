// SqlLiterals.h - the SQL literal of a value in its legacy form, and the LIKE pattern that a
// string value carrying a pattern marker becomes. The selection writer and the keyed row lookup
// write their values through these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "olddb/LegacyTypes.h"
#include "olddb/SelectionRecords.h"


// Value types with a literal form, beyond those the legacy types name.
inline constexpr uint16_t kLegacySignedByte = 0;  // i8
inline constexpr uint16_t kLegacyUInt16 = 3;
inline constexpr uint16_t kLegacyUInt32 = 5;

// A column of a binary server datatype takes a string value as hexadecimal digits after "0x":
// the client library's binary, varbinary and long binary, and the catalog's codes for
// varbinary and binary.
bool IsBinaryDatatype(int16_t datatype);

// The literal of the value of `valueType` at `value` for a column of server datatype `datatype`,
// into `literal` (replaced):
// - integers (0 to 5, 17, 18) in decimal; boolean (8) "1" or "0";
// - number and currency (6, 7), held in hundredths: the value divided by 100 in 15 significant
//   digits, GeneralNumberText's form;
// - date (9): "Mon D, YYYY" in double quotes; date-time (15): "Mon D YYYY hh:mm:ss", without
//   the seconds for a small date-time column (datatype 13);
// - string and memo (11, 13): between single quotes with each single quote doubled; for a binary
//   column "0x" and the text, which must hold hexadecimal digits only.
// kLegacyOk, or kLegacyBadArgument and the empty text for a null value, a binary value with any
// other character (it would reach the statement unquoted), a number that is not finite, and the
// types without a literal form (10, 12, 14, 16 and above 18).
LegacyStatus LiteralText(uint16_t valueType, int16_t datatype, const void* value,
                         std::string& literal);

// A number with 15 significant digits: plain when its first significant digit lies between
// the tenths and the hundred-trillions ("12.34", "0.5", a whole number with its point: "100."),
// else a mantissa with its point and a signed exponent of at least three digits ("5.e-002");
// trailing zeros after the point are dropped. The point is always ".". Empty for a value that is
// not finite.
std::string GeneralNumberText(double value);

// The LIKE pattern of a literal that carries a marker, into `pattern` (replaced): a single quote,
// then the text after the marker to the literal's end (its closing quote with it). After
// "TARSEL_LIKE" '*' becomes '%', '?' becomes '_' and a backslash is dropped and the character
// after it kept as it is; after "TARSEL_STARTWITH" (which wins when both are present) the text is
// kept and a closing quote becomes "%'". Characters of more than one byte are stepped over whole
// (ANSI code page). Answers 1; 0 for a literal without a marker, `pattern` then a copy of it.
int LikePatternText(std::string_view literal, std::string& pattern);
