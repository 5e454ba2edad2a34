// Registry.h - settings read as text from one registry key: the key is opened at the first read
// and kept until the object ends; nothing is written, and every failure reads as the empty text.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"
#include "platform/Registry.h"

namespace MorlibKQ500 {

class Registry {
  public:
    // The key `prefix` followed by `name`, under `root`; nothing is opened yet.
    Registry(const SAnsiString& name, const SAnsiString& prefix, platform::RegistryRoot root);
    virtual ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Adds "\" and `name` to the key's path; a key already opened stays the one it was.
    void AppendSubKey(const SAnsiString& name);

    // The value `valueName` of the key as ReadValue gives it. Opens the key on first use; a key
    // that cannot be opened gives the empty text and is tried again at the next call (a refused
    // one is reported).
    SAnsiString GetValue(const SAnsiString& valueName);

    // One value of an open key as text: a string as it stands (also when it is larger than the
    // first read's 16300 bytes), an expandable string with its environment variables expanded
    // when the result fits in 260 characters, a 32-bit number in unsigned decimal; the empty text
    // for any other type, a large value of another type, a missing value and any failure.
    // `valueType` gets the type the registry answered (0 when it answered none).
    static SAnsiString ReadValue(const SAnsiString& valueName, uint32_t& valueType,
                                 platform::RegistryKey key);

    const SAnsiString& getSubKey() const { return m_subKey; }

  private:
    bool openKey();

    SAnsiString m_subKey;
    platform::RegistryRoot m_root;
    platform::RegistryKey m_openedKey = nullptr;
};

}  // namespace MorlibKQ500
