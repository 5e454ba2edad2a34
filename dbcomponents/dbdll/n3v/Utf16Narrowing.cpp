// Utf16Narrowing.cpp - the value is copied out of its bytes first (it may share them with the
// output), then narrowed with room for the longest form of every character before it is cut to
// the output.
#include "Utf16Narrowing.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CodePageText.h"
#include "LegacyText.h"
#include "platform/CodePage.h"

size_t NarrowUtf16Bytes(const void* bytes, size_t byteCount, char* output, size_t outputSize,
                        uint32_t codePage) {
    if (output == nullptr || outputSize == 0) return 0;
    std::u16string text(bytes != nullptr ? byteCount / sizeof(char16_t) : 0, u'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes, text.size() * sizeof(char16_t));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    const size_t longest = static_cast<size_t>(std::max(platform::maxCharSize(codePage), 1));
    std::string narrow(text.size() * longest + 1, '\0');
    NarrowFromCodePage(narrow.data(), text.c_str(), narrow.size(), codePage);
    return CopyTextBoundedIn(codePage, output, outputSize, narrow.c_str());
}
