// ParamTestValues.h - what the parameter tests compare: the bytes a value is stored as, the
// stored bytes of a record, and packed fields read by value (the assertions bind references to
// what they compare, and a packed field's address may not be aligned for its type).
#pragma once

#include <cstring>
#include <string>

#include "n3v/ParamValues.h"
#include "olddb/TableHandle.h"

namespace legacytest {

template <typename Field>
Field packed(Field value) {
    return value;
}

// The bytes of a value in memory.
template <typename Value>
std::string bytesOf(const Value& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A text with its terminator, as the text types store it.
inline std::string textBytes(const char* text) {
    return std::string(text, std::strlen(text) + 1);
}

inline const std::string kMarkerBytes(kNullMarker, kNullMarkerLength);

// The record's stored bytes, "<none>" without a value.
inline std::string storedOf(const ParamValue& value) {
    if (value.value == nullptr) return "<none>";
    return std::string(static_cast<const char*>(value.value), value.length);
}

}  // namespace legacytest
