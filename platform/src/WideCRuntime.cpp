// WideCRuntime.cpp - search and in-place upper-casing of UTF-16 text over ICU, surrogate pairs
// taken as one character.
#include "platform/WideCRuntime.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace platform::crt {

// Both functions answer null for null text, and the upper-casing rewrites the caller's buffer
// without ever changing its length.
const char16_t* wcsstr(const char16_t* text, const char16_t* needle) {
    if (text == nullptr || needle == nullptr) return nullptr;
    return u_strstr(text, needle);
}

char16_t* wcsupr(char16_t* text) {
    if (text == nullptr) return nullptr;
    for (char16_t* at = text; *at != 0;) {
        // at[0] is not the terminator here, so at[1] is at worst the terminator and still within
        // the text.
        bool pair = U16_IS_LEAD(at[0]) && U16_IS_TRAIL(at[1]);
        UChar32 c = pair ? U16_GET_SUPPLEMENTARY(at[0], at[1]) : *at;
        UChar32 upper = u_toupper(c);
        int units = pair ? 2 : 1;
        // An upper-case form of another length would not fit in place, so such a character stays
        // as it is.
        if (upper != c && U16_LENGTH(upper) == units) {
            if (pair) {
                at[0] = U16_LEAD(upper);
                at[1] = U16_TRAIL(upper);
            } else {
                at[0] = static_cast<char16_t>(upper);
            }
        }
        at += units;
    }
    return text;
}

}  // namespace platform::crt
