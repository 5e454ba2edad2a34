// CRuntimeCompare.cpp - the C runtime's comparisons (collation through ICU's root collator, by
// character code, ASCII case-folded), case mapping of a UTF-16 unit, and the "C" classes.
#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <array>
#include <string>

#include "IdlePool.h"
#include "platform/CRuntime.h"
#include "platform/CodePage.h"

namespace platform::crt {
namespace {

// Collation with regard to case (tertiary strength) or without (secondary: accents still count).
enum class CaseRule { Matters, Ignored };

void closeCollator(UCollator* collator) {
    ucol_close(collator);
}

using CollatorPool = detail::IdlePool<UCollator, closeCollator>;

CollatorPool& collatorPool(CaseRule rule) {
    static auto* pools = new std::array<CollatorPool, 2>();
    return (*pools)[rule == CaseRule::Matters ? 0 : 1];
}

UCollator* openCollator(CaseRule rule) {
    UErrorCode error = U_ZERO_ERROR;
    UCollator* collator = ucol_open("", &error);
    if (U_FAILURE(error)) return nullptr;
    ucol_setStrength(collator, rule == CaseRule::Matters ? UCOL_TERTIARY : UCOL_SECONDARY);
    return collator;
}

// A collator used by the calling thread alone for one comparison.
class CollatorLease {
  public:
    explicit CollatorLease(CaseRule rule) : rule_(rule) {
        collator_ = collatorPool(rule).take();
        if (collator_ == nullptr) collator_ = openCollator(rule);
    }
    ~CollatorLease() {
        if (collator_ != nullptr) collatorPool(rule_).give(collator_);
    }
    CollatorLease(const CollatorLease&) = delete;
    CollatorLease& operator=(const CollatorLease&) = delete;

    UCollator* get() const { return collator_; }

  private:
    CaseRule rule_;
    UCollator* collator_ = nullptr;
};

int collate(const char16_t* a, int32_t aLength, const char16_t* b, int32_t bLength, CaseRule rule) {
    CollatorLease collator(rule);
    if (collator.get() == nullptr) return kCollateError;
    switch (ucol_strcoll(collator.get(), a, aLength, b, bLength)) {
        case UCOL_LESS:
            return -1;
        case UCOL_EQUAL:
            return 0;
        default:
            return 1;
    }
}

constexpr int32_t kTerminated = -1;

int collateNarrow(const char* a, const char* b, CaseRule rule) {
    if (a == nullptr || b == nullptr) return kCollateError;
    const std::u16string wideA = narrowToWide(kAnsiCodePage, a);
    const std::u16string wideB = narrowToWide(kAnsiCodePage, b);
    return collate(wideA.data(), static_cast<int32_t>(wideA.size()), wideB.data(),
                   static_cast<int32_t>(wideB.size()), rule);
}

int collateWide(const char16_t* a, const char16_t* b, CaseRule rule) {
    if (a == nullptr || b == nullptr) return kCollateError;
    return collate(a, kTerminated, b, kTerminated, rule);
}

// The code of the character at `p`, moving past it: a lead byte and its trail byte make one code,
// as the C runtime compares them; a lead byte before the terminator reads as the terminator.
unsigned nextCharacterCode(const unsigned char*& p, uint32_t codePage) {
    unsigned code = *p++;
    if (!isLeadByte(codePage, static_cast<uint8_t>(code))) return code;
    if (*p == '\0') return 0;
    return code << 8 | *p++;
}

int foldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

bool isAscii(int c) {
    return c >= 0 && c < 0x80;
}

}  // namespace

int mbscoll(const char* a, const char* b) {
    return collateNarrow(a, b, CaseRule::Matters);
}

int mbsicoll(const char* a, const char* b) {
    return collateNarrow(a, b, CaseRule::Ignored);
}

int mbscmp(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return kCollateError;
    const uint32_t codePage = ansiCodePage();
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    for (;;) {
        const unsigned codeA = nextCharacterCode(pa, codePage);
        const unsigned codeB = nextCharacterCode(pb, codePage);
        if (codeA != codeB) return codeA < codeB ? -1 : 1;
        if (codeA == 0) return 0;
    }
}

int stricmp(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return kCollateError;
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    for (;; ++pa, ++pb) {
        const int foldedA = foldAscii(*pa);
        const int foldedB = foldAscii(*pb);
        if (foldedA != foldedB || foldedA == 0) return foldedA - foldedB;
    }
}

int wcscoll(const char16_t* a, const char16_t* b) {
    return collateWide(a, b, CaseRule::Matters);
}

int wcsicoll(const char16_t* a, const char16_t* b) {
    return collateWide(a, b, CaseRule::Ignored);
}

int wcsicmp(const char16_t* a, const char16_t* b) {
    if (a == nullptr || b == nullptr) return kCollateError;
    for (;; ++a, ++b) {
        const int lowerA = towlower(*a);
        const int lowerB = towlower(*b);
        if (lowerA != lowerB || lowerA == 0) return lowerA - lowerB;
    }
}

// A surrogate unit has no case; a mapping that leaves the basic plane is not taken.
char16_t towupper(char16_t c) {
    const UChar32 upper = u_toupper(c);
    return U_IS_BMP(upper) ? static_cast<char16_t>(upper) : c;
}

char16_t towlower(char16_t c) {
    const UChar32 lower = u_tolower(c);
    return U_IS_BMP(lower) ? static_cast<char16_t>(lower) : c;
}

bool isAlpha(int c) {
    return isAscii(c) && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

bool isDigit(int c) {
    return isAscii(c) && c >= '0' && c <= '9';
}

bool isLower(int c) {
    return isAscii(c) && c >= 'a' && c <= 'z';
}

bool isSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace platform::crt
