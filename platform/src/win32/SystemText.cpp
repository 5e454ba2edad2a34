// SystemText.cpp - ANSI code page text to and from UTF-16 through the system's converters, and
// the system's error messages.
#include "SystemText.h"

#include <windows.h>

namespace platform::detail {

// Both converters call the system twice, once to measure and once to fill a string of exactly that
// size. Lengths are passed explicitly, so the views need no terminator and none is counted in the
// result.
std::wstring widenSystemText(std::string_view text) {
    // The system's converter treats a zero length as an error, so empty text is answered here.
    if (text.empty()) return {};
    int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string narrowSystemText(std::wstring_view text) {
    if (text.empty()) return {};
    int size = static_cast<int>(text.size());
    int length = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string systemErrorText(uint32_t code) {
    wchar_t* message = nullptr;
    // With ALLOCATE_BUFFER the system stores its own buffer's address in `message`, hence the
    // cast; it is freed with LocalFree once copied. IGNORE_INSERTS leaves placeholders such as %1
    // alone, as no arguments are given.
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (length == 0 || message == nullptr) return "system error " + std::to_string(code);
    std::wstring text(message, length);
    LocalFree(message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return narrowSystemText(text);
}

}  // namespace platform::detail
