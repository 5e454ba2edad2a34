// SIMap.h - the library's ordered map, and SStringBinary, a text key ordered byte by byte.
#pragma once

#include <map>

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// A text key ordered by SAnsiString::compare (unsigned bytes).
struct SStringBinary {
    SStringBinary() = default;
    explicit SStringBinary(const SAnsiString& text) : text(text) {}
    bool operator<(const SStringBinary& other) const { return text.compare(other.text) < 0; }

    SAnsiString text;
};

// An ordered map from K to V. Destroying it destroys its entries as values: a smart pointer
// releases its object, a raw pointer's object is left alone.
template <typename K, typename V>
class SIMap {
  public:
    using Entries = std::map<K, V>;

    SIMap() = default;
    SIMap(const SIMap&) = delete;
    SIMap& operator=(const SIMap&) = delete;
    virtual ~SIMap() = default;

    // The value of `key`, or null.
    V* lookup(const K& key) {
        auto found = entries_.find(key);
        return found != entries_.end() ? &found->second : nullptr;
    }
    void setAt(const K& key, const V& value) { entries_[key] = value; }
    bool removeKey(const K& key) { return entries_.erase(key) != 0; }
    void removeAll() { entries_.clear(); }
    int getSize() const { return static_cast<int>(entries_.size()); }

    typename Entries::iterator begin() { return entries_.begin(); }
    typename Entries::iterator end() { return entries_.end(); }

  private:
    Entries entries_;
};

}  // namespace MorlibKQ500
