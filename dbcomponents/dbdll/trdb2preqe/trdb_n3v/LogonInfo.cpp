// LogonInfo.cpp - the copy of the host's logon properties that DbLogonServer hands back, and its
// release.
#include "HostRecords.h"

namespace {

// Smallest source sizes from which a copy takes the trailing fields.
constexpr uint32_t kLogonInfoSizeWithExtraBytes = 18;
constexpr uint32_t kLogonInfoSizeWithValue = 24;
static_assert(kLogonInfoSizeWithExtraBytes >= HOST_FIELD_END(LogonInfo, extraLength));
static_assert(kLogonInfoSizeWithValue >= HOST_FIELD_END(LogonInfo, value));

// A copy of the collection, or null when a property could not be copied: logon properties are
// complete or missing, never silently short of one.
PropertyCollection* copyWholeCollection(const PropertyCollection* source) {
    PropertyCollection* copy = NewRecord<PropertyCollection>();
    if (copy == nullptr || copy->addAll(source)) return copy;
    DestroyRecord(copy);
    return nullptr;
}

}  // namespace

LogonInfo* CopyRecord(const LogonInfo* source) {
    LogonInfo* copy = NewRecord<LogonInfo>();
    if (copy == nullptr) return nullptr;
    copy->properties = copyWholeCollection(source != nullptr ? source->properties : nullptr);
    if (source == nullptr) return copy;
    if (source->size >= kLogonInfoSizeWithExtraBytes) {
        copy->extraBytes = CopyBytes(source->extraBytes, source->extraLength);
        copy->extraLength = copy->extraBytes != nullptr ? source->extraLength : 0;
    }
    if (source->size >= kLogonInfoSizeWithValue) copy->value = CopyPresent(source->value);
    return copy;
}

void DestroyRecord(LogonInfo* info) {
    if (info == nullptr) return;
    DestroyRecord(info->properties);
    if (info->ownsExtraBytes != 0) hostFree(info->extraBytes);
    DestroyRecord(info->value);
    hostFree(info);
}
