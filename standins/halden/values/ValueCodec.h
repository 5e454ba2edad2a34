// ValueCodec.h - reading the stored value formats of the datatypes into a Value, and writing a
// Value in the form a column, a binding or a conversion destination asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Value.h"

namespace halden {

// What the written form must be.
struct ValueTarget {
    int32_t datatype = 0;
    int32_t maxLength = -1;  // bytes available, terminator included; -1 for no limit
    int32_t precision = 18;  // numeric and decimal
    int32_t scale = 0;
    bool nulTerminated = false;  // text: followed by a terminator (two bytes for UTF-16)
    int32_t codePage = 65001;    // char, varchar, text: the character set of their bytes
};

enum class EncodeOutcome { Written, Cut, Failed };

bool isKnownDatatype(int32_t datatype);
bool isCharacterDatatype(int32_t datatype);  // char, varchar, text
bool isUnicodeDatatype(int32_t datatype);    // unichar, unitext
bool isBinaryDatatype(int32_t datatype);     // binary, varbinary, long binary, image
bool isLongDatatype(int32_t datatype);       // text, image, unitext
bool isNumericDatatype(int32_t datatype);    // numeric, decimal
bool isExactDatatype(int32_t datatype);      // numeric, decimal, money, smallmoney
// The length of a fixed-size datatype's stored value; 0 for the others.
size_t fixedLengthOf(int32_t datatype);

// False when the bytes are no value of the datatype (unknown datatype, wrong length). The bytes
// of char, varchar and text are in the character set `codePage`.
bool decodeStored(int32_t datatype, const void* bytes, size_t length, Value& out,
                  int32_t codePage = 65001);

// A stored datetime or smalldatetime (by `datatype`, of its fixed length) as days and
// milliseconds; false for another datatype or a time of day past the day's end.
bool decodeDateTime(int32_t datatype, const void* bytes, StoredDateTime& out);

// The double of a stored money, smallmoney, numeric or decimal value of at most four decimals
// whose scaled integer is below 2^53, straight from that integer: the same double as the exact
// decimal's (one correctly rounded division). False for every other value, which takes the
// decimal route.
bool exactAsDouble(int32_t datatype, const void* bytes, size_t length, double& out);

// Writes the value's bytes (without a terminator) into `out`. Cut: text or binary shortened to
// fit; Failed: the value has no form in the target datatype, or does not fit it.
EncodeOutcome encodeValue(const Value& value, const ValueTarget& target, std::string& out);

// True when some values of the source datatype convert to the destination datatype.
bool canConvert(int32_t sourceDatatype, int32_t destinationDatatype);

}  // namespace halden
