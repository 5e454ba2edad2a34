// TextConverter.cpp - the table of Windows code pages and their ICU converters, the pools of idle
// converters, and the callbacks that turn what does not convert into '?' (never ICU's own marks).
#include "TextConverter.h"

#include <unicode/ucnv_cb.h>

#include <array>
#include <cstring>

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
// five undefined bytes are C1 controls there; 932 gives five bytes a control or private-use
// character). Both directions map them, so they survive a round trip as they do on Windows.
struct ExtraByteMapping {
    uint32_t codePage;
    uint8_t byte;
    char16_t unit;
};

constexpr ExtraByteMapping kExtraByteMappings[] = {
    {1252, 0x81, 0x0081}, {1252, 0x8D, 0x008D}, {1252, 0x8F, 0x008F}, {1252, 0x90, 0x0090},
    {1252, 0x9D, 0x009D}, {932, 0x80, 0x0080},  {932, 0xA0, 0xF8F0},  {932, 0xFD, 0xF8F1},
    {932, 0xFE, 0xF8F2},  {932, 0xFF, 0xF8F3},
};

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
}

ConverterLease::~ConverterLease() {
    if (converter_ == nullptr) return;
    ucnv_reset(converter_);
    poolOf(page_).give(converter_);
}

}  // namespace platform::detail
