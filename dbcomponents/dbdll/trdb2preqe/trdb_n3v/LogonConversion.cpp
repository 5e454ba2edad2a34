// LogonConversion.cpp - matching property names against the logon keys, the texts they carry into
// the legacy logon record, and the host's copy brought to the values the logon used.
#include "LogonConversion.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "CurrentCodePage.h"
#include "Logger.h"
#include "NarrowStrings.h"
#include "TextConversion.h"
#include "platform/CRuntime.h"

namespace {

using MorlibKQ500::SWCharString;

// The keys accepted for each field, and the one written back.
struct LogonKeys {
    const char16_t* older;
    const char16_t* current;  // also the key written back
};
constexpr LogonKeys kLogonKeys[kLogonFieldCount] = {
    {u"PreQEServerType", u"ServerType"}, {u"PreQEServerName", u"Server"},
    {u"PreQEDatabaseName", u"Database"}, {u"UserID", u"User ID"},
    {u"Password", u"Password"},
};

// The assertion sites of a missing property.
constexpr const char* kAssertSource = "convert";
constexpr int32_t kToLegacyNullPropertyLine = 293;
constexpr int32_t kFromLegacyNullPropertyLine = 400;
constexpr const char* kNullPropertyCondition = "prop != NULL";

// The record's texts, in the order of the fields.
const char* recordText(const LegacyLogonRecord& record, LogonField field) {
    switch (field) {
        case LogonField::ServerType:
            return record.serverType;
        case LogonField::Server:
            return record.serverName;
        case LogonField::Database:
            return record.databaseName;
        default:
            return record.userName;
    }
}

char* recordField(LegacyLogonRecord& record, LogonField field) {
    return const_cast<char*>(recordText(record, field));
}

// Property names are compared as the host's locale collates them without regard to case; a
// collation that cannot compare falls back to comparing the units case-folded.
bool sameKey(const char16_t* name, const char16_t* key) {
    const int order = platform::crt::wcsicoll(name, key);
    if (order == platform::crt::kCollateError) return platform::crt::wcsicmp(name, key) == 0;
    return order == 0;
}

// The field a property name is a key of.
std::optional<LogonField> fieldOfName(const char16_t* name) {
    if (name == nullptr) return std::nullopt;
    for (size_t field = 0; field < kLogonFieldCount; ++field) {
        if (sameKey(name, kLogonKeys[field].older) || sameKey(name, kLogonKeys[field].current))
            return static_cast<LogonField>(field);
    }
    return std::nullopt;
}

// Appends a text property under `name`: the collection makes its own copy of everything.
void appendTextProperty(PropertyCollection& collection, const char16_t* name,
                        const std::u16string& text, uint32_t flags) {
    PropertyValue value;
    value.kind = kValueScalar;
    value.valueType = kDbTypeString;
    value.data = const_cast<char16_t*>(text.c_str());
    Property property;
    property.name = const_cast<char16_t*>(name);
    property.valueType = kDbTypeString;
    property.value = &value;
    property.flags = flags;
    if (!collection.add(&property)) throw std::bad_alloc();
}

}  // namespace

LogonTexts CollectLogonTexts(const LogonInfo* info) {
    LogonTexts texts;
    if (info == nullptr || info->properties == nullptr) return texts;
    const PropertyCollection& collection = *info->properties;
    for (uint32_t index = 0; index < collection.count; ++index) {
        const Property* property = collection.properties[index];
        if (property == nullptr) {
            LogAssertIfEnabled(kAssertSource, kToLegacyNullPropertyLine, kNullPropertyCondition);
            continue;
        }
        SWCharString text = property->valueText();
        if (text.isEmpty()) continue;
        if (const auto field = fieldOfName(property->name))
            texts[static_cast<size_t>(*field)] = text;
    }
    return texts;
}

void ConvertToLegacyLogon(const LogonInfo* info, LegacyLogonRecord* record,
                          SWCharString* password) {
    const uint32_t codePage = GetCurrentCodePage();
    if (info == nullptr || info->properties == nullptr || record == nullptr) return;
    const LogonTexts texts = CollectLogonTexts(info);
    for (LogonField field :
         {LogonField::ServerType, LogonField::Server, LogonField::Database, LogonField::User}) {
        const std::string narrow =
            NarrowText(texts[static_cast<size_t>(field)].c_str(), codePage).value_or("");
        CopyMbcsBounded(recordField(*record, field), narrow.c_str(), kLegacyLogonTextBytes,
                        codePage);
    }
    if (password != nullptr) *password = texts[static_cast<size_t>(LogonField::Password)];
}

void ConvertFromLegacyLogon(const LegacyLogonRecord* record, const char* password,
                            LogonInfo* info) {
    const uint32_t codePage = GetCurrentCodePage();
    if (info == nullptr || info->properties == nullptr || record == nullptr) return;
    PropertyCollection& collection = *info->properties;
    for (LogonField field :
         {LogonField::ServerType, LogonField::Server, LogonField::Database, LogonField::User}) {
        const char* text = recordText(*record, field);
        if (text[0] == '\0') continue;
        appendTextProperty(collection, kLogonKeys[static_cast<size_t>(field)].current,
                           WideText(text, codePage).value_or(u""), 0);
    }
    if (password != nullptr && password[0] != '\0')
        appendTextProperty(collection,
                           kLogonKeys[static_cast<size_t>(LogonField::Password)].current,
                           WideText(password, codePage).value_or(u""), kPropertyFlagPassword);

    // Marked: properties without a value, and each logon property that a later one of the same
    // field follows, so that the last of each field (the appended one) stays.
    std::vector<bool> marked(collection.count, false);
    std::array<std::optional<uint32_t>, kLogonFieldCount> lastOfField;
    for (uint32_t index = 0; index < collection.count; ++index) {
        const Property* property = collection.properties[index];
        if (property == nullptr) {
            LogAssertIfEnabled(kAssertSource, kFromLegacyNullPropertyLine, kNullPropertyCondition);
            continue;
        }
        if (property->valueText().isEmpty()) marked[index] = true;
        if (const auto field = fieldOfName(property->name)) {
            auto& last = lastOfField[static_cast<size_t>(*field)];
            if (last) marked[*last] = true;
            last = index;
        }
    }
    // By position, last first, so that the positions still to remove stay where they were; two
    // properties of one name never take each other's place.
    for (uint32_t index = collection.count; index-- > 0;) {
        if (marked[index]) collection.removeAt(static_cast<int32_t>(index));
    }
}

void FillLogonOptions(const LogonOptions* hostOptions, LegacyLogonOptions* options,
                      uint16_t nonInteractive) {
    if (hostOptions == nullptr || options == nullptr) return;
    options->promptMode = nonInteractive != 0 ? kPromptNever : kPromptWhenNeeded;
    options->asynchronous = hostOptions->asynchronous;
}
