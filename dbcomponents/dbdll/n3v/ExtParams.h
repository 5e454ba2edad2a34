// ExtParams.h - the parameter descriptions with a value that the parameter entry returns and the
// execute entry takes (ExtParamInfo in an ExtParamList): making, appending and releasing them.
// Every function that makes a record answers null when memory runs out, with nothing left
// allocated.
#pragma once

#include <cstdint>

#include "olddb/ExtParamList.h"
#include "olddb/TableHandle.h"

// What a description is made of. The value's bytes are copied when it has some, its length is
// above 0 and the null flag is clear.
struct ExtParamFields {
    int16_t sqlType = 0;
    const void* value = nullptr;
    const char* name = nullptr;
    uint32_t precision = 0;
    uint16_t scale = 0;
    uint32_t length = 0;
    uint16_t valueType = 0;
    uint32_t nullable = 0;
    uint32_t null = 0;
};

ExtParamInfo* NewExtParamInfo(const ExtParamFields& fields);
// A description of a parameter value: its type, name, precision, scale, length and value, the
// value type not known (255), nullable as the catalog makes parameters (all but BIT), not null.
ExtParamInfo* ExtParamInfoFromParamValue(const ParamValue& value);
// Releases the value, the name and the record; null is ignored.
void FreeExtParamInfo(ExtParamInfo* parameter);

// A new empty list.
ExtParamList* NewExtParamList();
// Appends a record (taken over only when this answers true); false when memory runs out or the
// list holds the most its 16-bit count can.
bool AppendExtParamInfo(ExtParamList& list, ExtParamInfo* parameter);
// A list of ExtParamInfoFromParamValue of every value.
ExtParamList* ExtParamListFromArray(const ParamArray& values);
// Releases every record, the array and the list; null is ignored.
void FreeExtParamList(ExtParamList* list);

struct ExtParamListDeleter {
    void operator()(ExtParamList* list) const { FreeExtParamList(list); }
};
struct ExtParamInfoDeleter {
    void operator()(ExtParamInfo* parameter) const { FreeExtParamInfo(parameter); }
};
