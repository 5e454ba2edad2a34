// ParameterInfo.cpp - the parameters of stored procedures: size-versioned copies with their
// default values, and their release.
#include "HostRecords.h"

namespace {

// A source carries optional word k (counted from 0) when its size reaches the word's end.
constexpr uint32_t parameterSizeWithOptionalWord(size_t k) {
    // The words are two bytes each and start at offset 44, so word 0 needs a size of 46 and word 2
    // a size of 50; a source of size 47 carries word 0 alone.
    return static_cast<uint32_t>(offsetof(ParameterInfo, optionalWords) + (k + 1) * sizeof(uint16_t));
}
// Sizes 46 and 58 are pinned here, so a field inserted before the words or a changed word count
// stops the build instead of shifting which words are read.
static_assert(parameterSizeWithOptionalWord(0) == 46);
static_assert(parameterSizeWithOptionalWord(kParameterOptionalWords - 1) == 58);
static_assert(parameterSizeWithOptionalWord(kParameterOptionalWords - 1) <= sizeof(ParameterInfo));

}  // namespace

// Overwrites the target's default value pointer without freeing it, so the target must be a fresh
// record.
bool CopyInto(ParameterInfo& target, const ParameterInfo& source) {
    bool whole = CopyText(target.name, source.name);
    whole &= CopyText(target.secondText, source.secondText);
    target.direction = source.direction;
    target.valueType = source.valueType;
    target.byteSize = source.byteSize;
    target.word24 = source.word24;
    target.word28 = source.word28;
    target.half32 = source.half32;
    target.half34 = source.half34;
    target.half36 = source.half36;
    if (source.defaultValue != nullptr) {
        target.defaultValue = NewRecord<PropertyValue>();
        DbError code = target.defaultValue != nullptr ? target.defaultValue->copyFrom(source.defaultValue)
                                                       : kDbOutOfMemory;
        // Only lack of memory makes the copy incomplete; a default value of an unknown kind
        // (kDbFailed) is dropped and the result stays true.
        whole &= code != kDbOutOfMemory;
        if (code != kDbOk) {
            DestroyRecord(target.defaultValue);
            target.defaultValue = nullptr;
        }
    }
    for (size_t k = 0; k < kParameterOptionalWords; ++k) {
        // Words beyond the source's size are not read, and the target keeps its own values there.
        if (source.size >= parameterSizeWithOptionalWord(k)) target.optionalWords[k] = source.optionalWords[k];
    }
    return whole;
}

// Drops the completeness flag, whereas copyDescription in PropertyValue.cpp checks it and discards
// an incomplete copy.
ParameterInfo* CopyRecord(const ParameterInfo* source) {
    bool whole = false;
    return NewCopy(source, whole);
}

void DestroyRecord(ParameterInfo* parameter) {
    if (parameter == nullptr) return;
    hostFree(parameter->name);
    hostFree(parameter->secondText);
    DestroyRecord(parameter->defaultValue);
    hostFree(parameter);
}
