// EnvironmentVariable.cpp - a variable of the process's environment through the system's own
// calls, which know a variable set to the empty text (the C runtime's copy drops it); a test's
// setting goes to both.
#include "../EnvironmentVariable.h"

#include <windows.h>

#include <cstdlib>

#include "SystemText.h"
#include "platform/EnvironmentTestHooks.h"

namespace platform::detail {

std::optional<std::u16string> environmentVariable(const std::u16string& name) {
    const auto* wideName = reinterpret_cast<const wchar_t*>(name.c_str());
    std::u16string value(64, u'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(
            wideName, reinterpret_cast<wchar_t*>(value.data()), static_cast<DWORD>(value.size()));
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);  // the size it needs, its terminator counted
    }
}

}  // namespace platform::detail

namespace platform::test {
namespace {

std::wstring fromUtf8(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 1) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length) - 1);
    return wide;
}

}  // namespace

void setEnvironmentVariable(const char* name, const char* value) {
    const std::wstring wideName = fromUtf8(name);
    const std::string ansiName = detail::narrowSystemText(wideName);
    // The C runtime's copy first: its setting also reaches the system's, and an empty text
    // removes the variable from both; the system's then gets the exact value.
    if (value != nullptr) {
        const std::wstring wideValue = fromUtf8(value);
        _putenv_s(ansiName.c_str(), detail::narrowSystemText(wideValue).c_str());
        SetEnvironmentVariableW(wideName.c_str(), wideValue.c_str());
    } else {
        _putenv_s(ansiName.c_str(), "");
        SetEnvironmentVariableW(wideName.c_str(), nullptr);
    }
}

}  // namespace platform::test
