// ParamValues.h - stored-procedure parameter values (ParamValue) and the arrays of them a table
// handle keeps (ParamArray): making, copying, comparing and releasing them, and the null marker.
// Every function that makes a record answers null when memory runs out, with nothing left
// allocated, so no record it hands out is marked failed.
#pragma once

#include <cstdint>

#include "olddb/ExtParamList.h"
#include "olddb/ParamSqlTypes.h"
#include "olddb/TableHandle.h"

// The null marker: the bytes of "TRWNull" and its terminator, a value that stands for null.
inline constexpr char kNullMarker[] = "TRWNull";
inline constexpr uint32_t kNullMarkerLength = sizeof kNullMarker;

// The bytes a value of a fixed-size type takes; 0 for the types held as text and for the types
// without a form.
uint32_t FixedValueSize(int16_t sqlType);
// True for the types whose values are NUL-terminated text: character, decimal and binary.
bool IsTextSqlType(int16_t sqlType);
// The type's name ("INTEGER", "LVARCHAR"); "UNKNOWN" for every type without one, -27 included.
const char* SqlTypeName(int16_t sqlType);

// A value that is absent, or that holds the null marker: 8 bytes that read "TRWNull" in any case
// with its terminator, or for INTEGER and REAL 8 bytes that contain "TRWN".
bool IsNullMarker(int16_t sqlType, const void* value, uint32_t length);
bool IsNullMarker(const ParamValue& value);

// A new parameter without a value; the name is copied (null stays null).
ParamValue* NewParamValue(int16_t sqlType, uint32_t precision, uint16_t scale, const char* name);
// Releases the value, the name and the record; null is ignored.
void FreeParamValue(ParamValue* value);
// Releases the value: none, length 0.
void ClearParamValue(ParamValue& value);
// Replaces the value with a copy of `length` bytes (none for null bytes or length 0): false, with
// no value left, when memory runs out.
bool SetParamValueBytes(ParamValue& value, const void* bytes, uint32_t length);
// Replaces the value with the null marker.
bool SetNullMarker(ParamValue& value);
// A deep copy: type, precision, scale, name and every byte of the stored length, whatever the
// type.
ParamValue* CopyParamValue(const ParamValue& value);
// A parameter value from a description: type, precision, scale, name and, unless its null flag
// is set, the bytes of a present value whose length is above 0.
ParamValue* ParamValueFromExt(const ExtParamInfo& parameter);
// Equal when precision, scale, type and length are equal and so are the values' bytes (none on
// both sides counts as equal).
bool SameParamValue(const ParamValue& a, const ParamValue& b);

// Appends a record (taken over only when this answers true); false when memory runs out.
bool AppendParamValue(ParamArray& values, ParamValue* value);
// Releases every record and the array: count 0, no array.
void ClearParamArray(ParamArray& values);
// A new empty array.
ParamArray* NewParamArray();
// A deep copy of every record.
ParamArray* CopyParamArray(const ParamArray& values);
// Appends a ParamValueFromExt of each parameter of the list (null: none; every record present)
// in order: false when memory runs out, with the records of this call taken out again.
bool AppendParamValuesFromExt(ParamArray& values, const ExtParamList* parameters);
// Releases every record, the array and the record; null is ignored.
void FreeParamArray(ParamArray* values);
// The same count and every pair equal.
bool SameParamArray(const ParamArray& a, const ParamArray& b);

struct ParamArrayDeleter {
    void operator()(ParamArray* values) const { FreeParamArray(values); }
};
struct ParamValueDeleter {
    void operator()(ParamValue* value) const { FreeParamValue(value); }
};
