// TextConverter.h - the ICU converters behind the code-page and C-runtime text functions: which
// converter stands for which Windows code page, and a converter leased for the length of one call.
#pragma once

#include <unicode/ucnv.h>

#include <cstdint>

namespace platform::detail {

// What a conversion does with a character that has no form on the other side.
enum class Unconvertible {
    Substitute,  // it becomes '?', and the conversion goes on
    Stop,        // the conversion stops with a failure (U_FAILURE)
};

// The code page a conversion uses: code page 0 is the platform's ANSI code page.
uint32_t resolveCodePage(uint32_t codePage);

// True when the (resolved) code page has a converter here.
bool hasConverter(uint32_t codePage);

// A converter of one code page, used by the calling thread alone until the lease ends; then it is
// reset and kept for the next call. Empty (false) for a code page without a converter.
class ConverterLease {
  public:
    ConverterLease(uint32_t codePage, Unconvertible mode);
    ~ConverterLease();
    ConverterLease(const ConverterLease&) = delete;
    ConverterLease& operator=(const ConverterLease&) = delete;

    explicit operator bool() const { return converter_ != nullptr; }
    UConverter* get() const { return converter_; }

    // ICU's conversions (ucnv_toUnicode, ucnv_fromUnicode, ucnv_getNextUChar) on the leased
    // converter, with Windows' own mapping of the few characters where ICU's table of the code
    // page maps them otherwise.
    void toUnicode(char16_t** target, const char16_t* targetLimit, const char** source,
                   const char* sourceLimit, bool flush, UErrorCode* error) const;
    void fromUnicode(char** target, const char* targetLimit, const char16_t** source,
                     const char16_t* sourceLimit, bool flush, UErrorCode* error) const;
    UChar32 nextChar(const char** source, const char* sourceLimit, UErrorCode* error) const;

  private:
    UConverter* converter_ = nullptr;
    int page_ = -1;            // row of the code-page table
    uint32_t codePage_ = 0;    // the resolved code page
};

}  // namespace platform::detail
