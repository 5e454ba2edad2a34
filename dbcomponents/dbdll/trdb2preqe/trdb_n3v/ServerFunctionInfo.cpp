// ServerFunctionInfo.cpp - the release of the server's function list: categories, functions,
// their arguments and further type lists, with every text.
#include "HostRecords.h"

// Null is accepted and does nothing. The text goes first because its pointer is read from the
// record, which must still exist then.
void DestroyRecord(DbFunctionArgument* argument) {
    if (argument == nullptr) return;
    hostFree(argument->text);
    hostFree(argument);
}

// `count` is the only bound handed to the array release, so it must match what `entries` holds.
void DestroyRecord(DbFunctionTypeList* list) {
    if (list == nullptr) return;
    DestroyRecordArray(list->count, list->entries);
    hostFree(list);
}

void DestroyRecord(DbFunctionInfo* function) {
    if (function == nullptr) return;
    hostFree(function->name);
    DestroyRecordArray(function->argumentCount, function->arguments);
    // No check is needed for a function without a type list: the overload returns at once on null.
    DestroyRecord(function->typeList);
    hostFree(function);
}

void DestroyRecord(DbFunctionCategory* category) {
    if (category == nullptr) return;
    hostFree(category->name);
    DestroyRecordArray(category->functionCount, category->functions);
    hostFree(category);
}

// The pointer is passed by value, so the caller's copy still holds the old address afterwards and
// must not be used or released again.
void DestroyRecord(ServerFunctionInfo* info) {
    if (info == nullptr) return;
    DestroyRecordArray(info->categoryCount, info->categories);
    hostFree(info);
}
