// MBCSCodeSetConverter.cpp - an encoding tag's text through UTF-16 into the current code page:
// UTF-8 by the library's own converter, the Windows code pages by the platform's converters.
#include "morlib/MBCSCodeSetConverter.h"

#include <memory>
#include <new>

#include "morlib/Assert.h"
#include "morlib/SWCharString.h"
#include "morlib/Trace.h"
#include "morlib/UTFConverter.h"
#include "platform/CodePage.h"

namespace MorlibKQ500 {
namespace {

constexpr const char* kFailedText = "?";
constexpr const char* kUtf8FailureTrace = "failed UTF8 -> UCS2 conversion";

constexpr uint32_t kWesternCodePage = 1252;
constexpr uint32_t kJapaneseCodePage = 932;
constexpr uint32_t kLatin9CodePage = 28605;

// The code page of a tag from 2 to 5; 0 for the others.
uint32_t codePageOf(uint32_t tag) {
    switch (tag) {
        case kEncodingWestern:
        case kEncodingWesternAlias:
            return kWesternCodePage;
        case kEncodingJapanese:
            return kJapaneseCodePage;
        case kEncodingLatin9:
            return kLatin9CodePage;
        default:
            return 0;
    }
}

// UTF-16 text into the current code page; "?" when the conversion refuses.
SAnsiString narrowOrFailed(const char16_t* wide) {
    SAnsiString narrow;
    if (!narrow.fromWide(wide)) return SAnsiString(kFailedText);
    return narrow;
}

SAnsiString fromUtf8(const char* text) {
    SWCharString wide;
    if (!UTF8ToSWCharString(text, wide)) {
        if (IsTraceEnabled(kTraceGeneral, __FILE_NAME__))
            TraceMessage(kTraceGeneral, __FILE_NAME__, __LINE__, SAnsiString(kUtf8FailureTrace));
        return SAnsiString(kFailedText);
    }
    return narrowOrFailed(wide.c_str());
}

SAnsiString fromCodePage(const char* text, uint32_t codePage) {
    if (text == nullptr || *text == '\0') return SAnsiString();
    size_t units = platform::narrowToWide(codePage, text, platform::kWithTerminator, nullptr, 0);
    if (units == 0) return SAnsiString(kFailedText);
    std::unique_ptr<char16_t[]> wide(new (std::nothrow) char16_t[units]);
    if (wide == nullptr) return SAnsiString(kFailedText);
    if (platform::narrowToWide(codePage, text, platform::kWithTerminator, wide.get(), units) == 0)
        return SAnsiString(kFailedText);
    return narrowOrFailed(wide.get());
}

}  // namespace

SAnsiString MBCSCodeSetConverter(const char* text, uint32_t tag) {
    if (tag == kEncodingNative) return SAnsiString(text);
    if (tag == kEncodingUtf8) return fromUtf8(text);
    if (uint32_t codePage = codePageOf(tag)) return fromCodePage(text, codePage);
    MORLIB_ASSERT_MSG(false, "unknown encoding tag");
    return SAnsiString();
}

}  // namespace MorlibKQ500
