// CodePagePassThrough.cpp - TEMPORARY: UTF-8 in place of every code page, for the two whole-text
// conversions, until the ICU converters of CodePage.cpp are built. Weak, so the real ones win.
#include <unicode/ustring.h>

#include "platform/CodePage.h"

namespace platform {

__attribute__((weak)) std::u16string narrowToWide(uint32_t, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), u'?',
                         nullptr, &status);
    std::u16string wide(static_cast<size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(wide.data(), length, nullptr, text.data(),
                         static_cast<int32_t>(text.size()), u'?', nullptr, &status);
    return U_FAILURE(status) ? std::u16string() : wide;
}

__attribute__((weak)) std::string wideToNarrow(uint32_t, const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), '?',
                       nullptr, &status);
    std::string narrow(static_cast<size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(narrow.data(), length, nullptr, text.data(),
                       static_cast<int32_t>(text.size()), '?', nullptr, &status);
    return U_FAILURE(status) ? std::string() : narrow;
}

}  // namespace platform
