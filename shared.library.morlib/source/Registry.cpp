// Registry.cpp - reading one value of a registry key as text: a first read into a fixed buffer,
// a second into one of the size the registry asks for, and the text of each value type.
#include "morlib/Registry.h"

#include <cstring>
#include <memory>
#include <new>

#include "CharacterEnds.h"
#include "morlib/Assert.h"
#include "morlib/NumberText.h"
#include "platform/Environment.h"

namespace MorlibKQ500 {
namespace {

using platform::RegistryStatus;

constexpr uint32_t kFirstReadBytes = 16300;
constexpr uint32_t kMaxExpandedChars = 260;  // the longest path of the system
constexpr char kKeySeparator = '\\';

// The text of string data of `size` bytes, which need not end in a terminator: `data` has room
// for one byte more, where one is written.
SAnsiString stringText(char* data, uint32_t size) {
    data[size] = 0;
    return SAnsiString(data);
}

SAnsiString numberText(const char* data, uint32_t size) {
    uint32_t number = 0;
    std::memcpy(&number, data, size < sizeof(number) ? size : sizeof(number));
    return UIntToSAnsiString(number, 10);
}

// The text with its %NAME% references expanded; the empty text when the expansion fails or
// needs more than the system's longest path (a cut path would name another file).
SAnsiString expandedText(const SAnsiString& text) {
    char expanded[kMaxExpandedChars];
    uint32_t numChars =
        platform::expandEnvironmentStrings(text.c_str(), expanded, kMaxExpandedChars);
    bool fits = numChars != 0 && numChars <= kMaxExpandedChars;
    MORLIB_ASSERT_TEXT_MSG(
        fits, "numChars && numChars <= MAX_PATH",
        "Registry::ReadValue: Buffer is not big enough to accomodate expanded string "
        "from registry");
    return fits ? SAnsiString(expanded) : SAnsiString();
}

SAnsiString valueText(uint32_t type, char* data, uint32_t size) {
    switch (type) {
        case platform::kRegistryString:
            return stringText(data, size);
        case platform::kRegistryDword:
            return numberText(data, size);
        case platform::kRegistryExpandString:
            return expandedText(stringText(data, size));
        default:
            return SAnsiString();
    }
}

// The second read, into a buffer of the size the first one reported; only a string is taken.
SAnsiString readLargeValue(const SAnsiString& valueName, uint32_t& valueType,
                           platform::RegistryKey key, uint32_t size) {
    if (size == UINT32_MAX) return SAnsiString();  // no room left for the terminator
    std::unique_ptr<char[]> data(new (std::nothrow) char[size + 1]);
    if (!data) return SAnsiString();
    uint32_t type = 0;
    uint32_t readSize = size;
    RegistryStatus status =
        platform::readRegistryValue(key, valueName.c_str(), &type, data.get(), &readSize);
    valueType = type;
    // A value that grew between the two reads answers MoreData again and is not read.
    if (status != RegistryStatus::Ok || readSize > size || type != platform::kRegistryString)
        return SAnsiString();
    return stringText(data.get(), readSize);
}

SAnsiString openFailureText(const SAnsiString& subKey, RegistryStatus status) {
    SAnsiString text("RegOpenKeyEx(");
    text << subKey << ") failed. Error code: " << static_cast<unsigned int>(status);
    return text;
}

}  // namespace

Registry::Registry(const SAnsiString& name, const SAnsiString& prefix, platform::RegistryRoot root)
    : m_subKey(prefix + name), m_root(root) {}

Registry::~Registry() {
    if (m_openedKey != nullptr) platform::closeRegistryKey(m_openedKey);
}

void Registry::AppendSubKey(const SAnsiString& name) {
    m_subKey << SMBChar(kKeySeparator) << name;
}

SAnsiString Registry::GetValue(const SAnsiString& valueName) {
    MORLIB_ASSERT_TEXT_MSG(!internal::endsWithChar(m_subKey.c_str(), kKeySeparator),
                           "m_subKey.getAt (m_subKey.getNChars() - 1) != _T('\\\\')",
                           "Win95 doesn't like opening \\ ending reg keys");
    if (!openKey()) return SAnsiString();
    uint32_t type = 0;
    return ReadValue(valueName, type, m_openedKey);
}

bool Registry::openKey() {
    if (m_openedKey != nullptr) return true;
    RegistryStatus status = platform::openRegistryKey(m_root, m_subKey.c_str(), &m_openedKey);
    MORLIB_ASSERT_MSG(status != RegistryStatus::AccessDenied,
                      openFailureText(m_subKey, status).c_str());
    return status == RegistryStatus::Ok;
}

SAnsiString Registry::ReadValue(const SAnsiString& valueName, uint32_t& valueType,
                                platform::RegistryKey key) {
    // One byte more than the read may fill, for the terminator a string may lack.
    char firstRead[kFirstReadBytes + 1];
    uint32_t type = 0;
    uint32_t size = kFirstReadBytes;
    RegistryStatus status =
        platform::readRegistryValue(key, valueName.c_str(), &type, firstRead, &size);
    valueType = type;
    if (status == RegistryStatus::MoreData) return readLargeValue(valueName, valueType, key, size);
    if (status != RegistryStatus::Ok || size > kFirstReadBytes) return SAnsiString();
    return valueText(type, firstRead, size);
}

}  // namespace MorlibKQ500
