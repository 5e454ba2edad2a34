// HostLogon.h - logon properties as a host builds them for DbLogonServer: text properties in
// records of the host's own, which the driver only reads.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DbInterface.h"
#include "platform/SecureMemory.h"

namespace host {

class HostLogon {
  public:
    HostLogon() = default;
    HostLogon(std::initializer_list<std::pair<const char16_t*, std::u16string>> properties) {
        for (const auto& [name, value] : properties) add(name, value);
    }
    // The values may hold a password: their memory keeps nothing of it.
    ~HostLogon() {
        for (Entry& entry : entries_)
            platform::secureZeroMemory(entry.value.data(), entry.value.size() * sizeof(char16_t));
    }
    HostLogon(const HostLogon&) = delete;
    HostLogon& operator=(const HostLogon&) = delete;

    // A text property (value type 11) after those added before.
    void add(const char16_t* name, std::u16string value) {
        entries_.push_back(Entry{name, std::move(value)});
    }

    // The record DbLogonServer reads, built anew from the properties added; valid until the next
    // add or info.
    LogonInfo* info() {
        values_.assign(entries_.size(), PropertyValue{});
        properties_.assign(entries_.size(), Property{});
        pointers_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) {
            values_[i].kind = kValueScalar;
            values_[i].valueType = kDbTypeString;
            values_[i].data = entries_[i].value.data();
            properties_[i].name = const_cast<char16_t*>(entries_[i].name);
            properties_[i].valueType = kDbTypeString;
            properties_[i].value = &values_[i];
            pointers_.push_back(&properties_[i]);
        }
        collection_ = PropertyCollection{};
        collection_.count = static_cast<uint32_t>(pointers_.size());
        collection_.properties = pointers_.data();
        info_ = LogonInfo{};
        info_.properties = &collection_;
        return &info_;
    }

  private:
    struct Entry {
        const char16_t* name;
        std::u16string value;
    };
    std::vector<Entry> entries_;
    std::vector<PropertyValue> values_;
    std::vector<Property> properties_;
    std::vector<Property*> pointers_;
    PropertyCollection collection_;
    LogonInfo info_;
};

}  // namespace host
