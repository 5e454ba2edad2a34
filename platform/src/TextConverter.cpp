// TextConverter.cpp - the table of Windows code pages and their ICU converters, the pools of idle
// converters, and the callbacks that turn what does not convert into '?' (never ICU's own marks).
#include "TextConverter.h"

#include <unicode/ucnv_cb.h>

#include <array>
#include <cstring>
#include <string>

#include "IdlePool.h"
#include "platform/CodePage.h"

namespace platform::detail {
namespace {

struct CodePageConverter {
    uint32_t codePage;
    const char* converterName;  // ICU's canonical name of the table that matches Windows' own
};

constexpr CodePageConverter kCodePages[] = {
    {874, "windows-874-2000"},
    {932, "ibm-943_P15A-2003"},
    {936, "windows-936-2000"},
    {949, "windows-949-2000"},
    {950, "windows-950-2000"},
    {1250, "ibm-5346_P100-1998"},
    {1251, "ibm-5347_P100-1998"},
    {1252, "ibm-5348_P100-1997"},
    {1253, "ibm-5349_P100-1998"},
    {1254, "ibm-5350_P100-1998"},
    {1255, "ibm-9447_P100-2002"},
    {1256, "ibm-9448_X100-2005"},
    {1257, "ibm-9449_P100-2002"},
    {1258, "ibm-5354_P100-1998"},
    {28591, "ISO-8859-1"},
    {28592, "ibm-912_P100-1995"},
    {28593, "ibm-913_P100-2000"},
    {28594, "ibm-914_P100-1995"},
    {28595, "ibm-915_P100-1995"},
    {28596, "ibm-1089_P100-1995"},
    {28597, "ibm-9005_X110-2007"},
    {28598, "ibm-5012_P100-1999"},
    {28599, "ibm-920_P100-1995"},
    {28605, "ibm-923_P100-1998"},
    {65001, "UTF-8"},
};
constexpr size_t kCodePageCount = std::size(kCodePages);

// Single bytes that Windows maps but ICU's table of the same code page leaves unmapped (1252's
// five undefined bytes are C1 controls there; 932, 1253, 1255 and 1257 give bytes a control,
// a point or a private-use character). Both directions map them, so they survive a round trip as
// they do on Windows.
struct ExtraByteMapping {
    uint32_t codePage;
    uint8_t byte;
    char16_t unit;
};

constexpr ExtraByteMapping kExtraByteMappings[] = {
    {1252, 0x81, 0x0081}, {1252, 0x8D, 0x008D}, {1252, 0x8F, 0x008F}, {1252, 0x90, 0x0090},
    {1252, 0x9D, 0x009D}, {932, 0x80, 0x0080},  {932, 0xA0, 0xF8F0},  {932, 0xFD, 0xF8F1},
    {932, 0xFE, 0xF8F2},  {932, 0xFF, 0xF8F3},  {1253, 0xD2, 0xF8FA}, {1253, 0xFF, 0xF8FB},
    {1255, 0xCA, 0x05BA}, {1255, 0xD9, 0xF88D}, {1255, 0xDA, 0xF88E}, {1255, 0xDB, 0xF88F},
    {1255, 0xDC, 0xF890}, {1255, 0xDD, 0xF891}, {1255, 0xDE, 0xF892}, {1255, 0xDF, 0xF893},
    {1255, 0xFB, 0xF894}, {1255, 0xFC, 0xF895}, {1255, 0xFF, 0xF896}, {1257, 0xA1, 0xF8FC},
    {1257, 0xA5, 0xF8FD},
};

// Characters that ICU's table reads from a byte where Windows reads another: ICU's 932 table
// rotates three control codes (1A, 1C and 7F read as U+001C, U+007F and U+001A, and written back
// the same way round), and its 1253 table reads AA as U+00AA where Windows has U+F8F9. Undone
// around the converter in both directions; an ICU character that Windows' table does not have
// (1253's U+00AA) has no form on the way out.
struct ReadAsOther {
    uint32_t codePage;
    char16_t icu;
    char16_t windows;
};

constexpr ReadAsOther kReadAsOther[] = {
    {932, 0x001C, 0x001A},
    {932, 0x007F, 0x001C},
    {932, 0x001A, 0x007F},
    {1253, 0x00AA, 0xF8F9},
};

// Characters that ICU's table writes but Windows' does not: they become '?', as on Windows.
struct NoWindowsForm {
    uint32_t codePage;
    char16_t unit;
};

constexpr NoWindowsForm kNoWindowsForm[] = {
    {932, 0xF86F},  // ICU writes 87 82, which Windows reads as U+2116
};

// A character that no code page here has a form for: what an ICU character without a Windows
// form is written as, so that the converter answers it as it answers any character it cannot
// write.
constexpr char16_t kNoForm = 0xFFFF;

bool hasOtherReadings(uint32_t codePage) {
    for (const auto& other : kReadAsOther) {
        if (other.codePage == codePage) return true;
    }
    for (const auto& none : kNoWindowsForm) {
        if (none.codePage == codePage) return true;
    }
    return false;
}

// The character Windows reads where ICU read `unit`.
char16_t windowsReading(uint32_t codePage, char16_t unit) {
    for (const auto& other : kReadAsOther) {
        if (other.codePage == codePage && other.icu == unit) return other.windows;
    }
    return unit;
}

// The character to give ICU so that it writes Windows' bytes of `unit`.
char16_t icuWriting(uint32_t codePage, char16_t unit) {
    bool icuOnly = false;
    for (const auto& other : kReadAsOther) {
        if (other.codePage != codePage) continue;
        if (other.windows == unit) return other.icu;
        icuOnly |= other.icu == unit;
    }
    for (const auto& none : kNoWindowsForm) {
        icuOnly |= none.codePage == codePage && none.unit == unit;
    }
    return icuOnly ? kNoForm : unit;
}

constexpr char kNarrowSubstitute = '?';
constexpr char16_t kWideSubstitute = u'?';

int pageRow(uint32_t codePage) {
    for (size_t row = 0; row < kCodePageCount; ++row) {
        if (kCodePages[row].codePage == codePage) return static_cast<int>(row);
    }
    return -1;
}

void closeConverter(UConverter* converter) {
    ucnv_close(converter);
}

using ConverterPool = IdlePool<UConverter, closeConverter>;

// One pool per row of the table; never destroyed, so a call made during process exit still works.
ConverterPool& poolOf(int row) {
    static auto* pools = new std::array<ConverterPool, kCodePageCount>();
    return (*pools)[row];
}

// The callbacks' context is the code page itself, so no object has to outlive the converter.
const void* contextOf(uint32_t codePage) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(codePage));
}

uint32_t codePageOf(const void* context) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(context));
}

bool isConversionFault(UConverterCallbackReason reason) {
    return reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR;
}

// Writes Windows' own mapping of a byte ICU could not map; false when Windows has none either.
bool writeExtraUnit(uint32_t codePage, UConverterToUnicodeArgs* args, const char* bytes,
                    int32_t length, UErrorCode* error) {
    if (length != 1) return false;
    for (const auto& extra : kExtraByteMappings) {
        if (extra.codePage != codePage || extra.byte != static_cast<uint8_t>(bytes[0])) continue;
        *error = U_ZERO_ERROR;
        ucnv_cbToUWriteUChars(args, &extra.unit, 1, 0, error);
        return true;
    }
    return false;
}

bool writeExtraByte(uint32_t codePage, UConverterFromUnicodeArgs* args, UChar32 codePoint,
                    UErrorCode* error) {
    for (const auto& extra : kExtraByteMappings) {
        if (extra.codePage != codePage || extra.unit != codePoint) continue;
        *error = U_ZERO_ERROR;
        const char byte = static_cast<char>(extra.byte);
        ucnv_cbFromUWriteBytes(args, &byte, 1, 0, error);
        return true;
    }
    return false;
}

void U_CALLCONV substituteToUnicode(const void* context, UConverterToUnicodeArgs* args,
                                    const char* bytes, int32_t length,
                                    UConverterCallbackReason reason, UErrorCode* error) {
    if (!isConversionFault(reason)) return;
    if (writeExtraUnit(codePageOf(context), args, bytes, length, error)) return;
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &kWideSubstitute, 1, 0, error);
}

void U_CALLCONV stopToUnicode(const void* context, UConverterToUnicodeArgs* args, const char* bytes,
                              int32_t length, UConverterCallbackReason reason, UErrorCode* error) {
    if (!isConversionFault(reason)) return;
    writeExtraUnit(codePageOf(context), args, bytes, length, error);
}

void U_CALLCONV substituteFromUnicode(const void* context, UConverterFromUnicodeArgs* args,
                                      const UChar*, int32_t, UChar32 codePoint,
                                      UConverterCallbackReason reason, UErrorCode* error) {
    if (!isConversionFault(reason)) return;
    if (writeExtraByte(codePageOf(context), args, codePoint, error)) return;
    *error = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, &kNarrowSubstitute, 1, 0, error);
}

void U_CALLCONV stopFromUnicode(const void* context, UConverterFromUnicodeArgs* args, const UChar*,
                                int32_t, UChar32 codePoint, UConverterCallbackReason reason,
                                UErrorCode* error) {
    if (!isConversionFault(reason)) return;
    writeExtraByte(codePageOf(context), args, codePoint, error);
}

UConverter* openConverter(int row) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(kCodePages[row].converterName, &error);
    if (U_FAILURE(error)) return nullptr;
    // Best-fit fallbacks would turn characters into look-alikes; what has no mapping becomes '?'.
    ucnv_setFallback(converter, false);
    return converter;
}

}  // namespace

uint32_t resolveCodePage(uint32_t codePage) {
    return codePage == kAnsiCodePage ? ansiCodePage() : codePage;
}

bool hasConverter(uint32_t codePage) {
    return pageRow(resolveCodePage(codePage)) >= 0;
}

ConverterLease::ConverterLease(uint32_t codePage, Unconvertible mode) {
    const uint32_t resolved = resolveCodePage(codePage);
    const int row = pageRow(resolved);
    if (row < 0) return;
    UConverter* converter = poolOf(row).take();
    if (converter == nullptr) converter = openConverter(row);
    if (converter == nullptr) return;

    const bool substitute = mode == Unconvertible::Substitute;
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, substitute ? substituteToUnicode : stopToUnicode,
                        contextOf(resolved), nullptr, nullptr, &error);
    ucnv_setFromUCallBack(converter, substitute ? substituteFromUnicode : stopFromUnicode,
                          contextOf(resolved), nullptr, nullptr, &error);
    if (U_FAILURE(error)) {
        ucnv_close(converter);
        return;
    }
    converter_ = converter;
    page_ = row;
    codePage_ = resolved;
}

ConverterLease::~ConverterLease() {
    if (converter_ == nullptr) return;
    ucnv_reset(converter_);
    poolOf(page_).give(converter_);
}

void ConverterLease::toUnicode(char16_t** target, const char16_t* targetLimit,
                               const char** source, const char* sourceLimit, bool flush,
                               UErrorCode* error) const {
    char16_t* const start = *target;
    ucnv_toUnicode(converter_, target, targetLimit, source, sourceLimit, nullptr, flush, error);
    if (!hasOtherReadings(codePage_)) return;
    for (char16_t* unit = start; unit < *target; ++unit) *unit = windowsReading(codePage_, *unit);
}

void ConverterLease::fromUnicode(char** target, const char* targetLimit, const char16_t** source,
                                 const char16_t* sourceLimit, bool flush,
                                 UErrorCode* error) const {
    const char16_t* const start = *source;
    bool differs = false;
    if (hasOtherReadings(codePage_)) {
        for (const char16_t* unit = start; unit < sourceLimit && !differs; ++unit)
            differs = icuWriting(codePage_, *unit) != *unit;
    }
    if (!differs) {
        ucnv_fromUnicode(converter_, target, targetLimit, source, sourceLimit, nullptr, flush,
                         error);
        return;
    }
    // ICU converts a copy in which each character stands as ICU writes Windows' bytes of it.
    std::u16string written(start, sourceLimit);
    for (char16_t& unit : written) unit = icuWriting(codePage_, unit);
    const char16_t* copied = written.data();
    ucnv_fromUnicode(converter_, target, targetLimit, &copied, written.data() + written.size(),
                     nullptr, flush, error);
    *source = start + (copied - written.data());
}

UChar32 ConverterLease::nextChar(const char** source, const char* sourceLimit,
                                 UErrorCode* error) const {
    const UChar32 codePoint = ucnv_getNextUChar(converter_, source, sourceLimit, error);
    if (U_FAILURE(*error) || codePoint > 0xFFFF) return codePoint;
    return windowsReading(codePage_, static_cast<char16_t>(codePoint));
}

}  // namespace platform::detail
