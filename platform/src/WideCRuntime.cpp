// WideCRuntime.cpp - the wide C-runtime text functions over ICU: collators of the root locale
// (made once, shared read-only by every thread), case folding and simple case mappings.
#include "platform/WideCRuntime.h"

#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace platform::crt {
namespace {

// One collator of the root locale at a fixed strength. ICU allows concurrent comparisons on one
// collator as long as nobody changes it, and nothing does after construction.
class RootCollator {
public:
    explicit RootCollator(UCollationStrength strength) {
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_open("", &status);
        if (U_FAILURE(status)) {
            ucol_close(collator_);
            collator_ = nullptr;
            return;
        }
        ucol_setStrength(collator_, strength);
    }
    ~RootCollator() { ucol_close(collator_); }
    RootCollator(const RootCollator&) = delete;
    RootCollator& operator=(const RootCollator&) = delete;

    int compare(const char16_t* a, const char16_t* b) const {
        if (a == nullptr || b == nullptr || collator_ == nullptr) return kCollateError;
        switch (ucol_strcoll(collator_, a, -1, b, -1)) {
            case UCOL_LESS: return -1;
            case UCOL_GREATER: return 1;
            default: return 0;
        }
    }

private:
    UCollator* collator_ = nullptr;
};

const RootCollator& caseSensitiveCollator() {
    static const RootCollator collator(UCOL_TERTIARY);
    return collator;
}

// Secondary strength: letters and accents count, case does not.
const RootCollator& caseBlindCollator() {
    static const RootCollator collator(UCOL_SECONDARY);
    return collator;
}

char16_t mapUnit(char16_t c, UChar32 (*map)(UChar32)) {
    if (U16_IS_SURROGATE(c)) return c;
    UChar32 mapped = map(c);
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

}  // namespace

int wcscoll(const char16_t* a, const char16_t* b) { return caseSensitiveCollator().compare(a, b); }

int wcsicoll(const char16_t* a, const char16_t* b) { return caseBlindCollator().compare(a, b); }

int wcsicmp(const char16_t* a, const char16_t* b) {
    if (a == nullptr || b == nullptr) return kCollateError;
    int order = u_strcasecmp(a, b, U_FOLD_CASE_DEFAULT);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

const char16_t* wcsstr(const char16_t* text, const char16_t* needle) {
    if (text == nullptr || needle == nullptr) return nullptr;
    return u_strstr(text, needle);
}

char16_t* wcsupr(char16_t* text) {
    if (text == nullptr) return nullptr;
    for (char16_t* at = text; *at != 0;) {
        bool pair = U16_IS_LEAD(at[0]) && U16_IS_TRAIL(at[1]);
        UChar32 c = pair ? U16_GET_SUPPLEMENTARY(at[0], at[1]) : *at;
        UChar32 upper = u_toupper(c);
        int units = pair ? 2 : 1;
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

char16_t towupper(char16_t c) { return mapUnit(c, u_toupper); }

char16_t towlower(char16_t c) { return mapUnit(c, u_tolower); }

}  // namespace platform::crt
