// ParamValueText.h - parameter values as text: the text of a value by its SQL type (what the
// input dialog shows, and what the SQL writer starts from), and a typed text parsed into a value.
// Numbers are read and written with "." as the point in every locale.
#pragma once

#include <cstdint>
#include <string>

#include "olddb/TableHandle.h"

// The text of a value by its SQL type: numbers in decimal (floating ones with 11 significant
// digits, never ending in a point), dates and times as "yyyy-mm-dd", "hh:mm:ss" and
// "yyyy-mm-dd hh:mm:ss.fff", the text types as stored (up to the terminator, within the length).
// A missing value gives "0" or "0.0" for numbers, the masks above for dates and times, and the
// empty text otherwise. False, with `text` empty, for a fixed-size value shorter than its type,
// which is never read past its length.
bool ParamValueText(int16_t sqlType, const void* value, uint32_t length, std::string& text);
// The same of a record; the empty text for a value shorter than its type.
std::string ParamValueText(const ParamValue& value);

// Parses a typed value for the parameter's type, and with `store` set replaces the value with it
// (the old value is released first, whatever the text). Numbers of the integer and floating
// types take any text, read as far as it is a number (0 when it is none); the text types take
// 1 to 254 characters; NUMERIC and DECIMAL one numeral that fits the precision and scale; DATE,
// TIME and TIMESTAMP their masks' shapes, the digits taken as they are; the binary types
// hexadecimal digits (the empty text is the empty value); -27 an unsigned decimal up to
// 2^64 - 1; a type without a form only the empty text (no value). True when the text is valid
// (and stored); false otherwise, also when memory runs out.
bool ParamValueFromText(ParamValue& value, const char* text, bool store);

// A NUMERIC or DECIMAL text as the server reads it as one number: an optional leading sign,
// digits with at most one point among them, a digit at least.
bool IsDecimalNumeral(const char* text);
