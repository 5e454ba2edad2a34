// IcuText.h - what the locale texts share with ICU: the ICU locale of an identifier, ICU's text
// in the current code page, and the making of date formats.
#pragma once

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>

#include "morlib/SAnsiString.h"

namespace MorlibKQ500::internal {

// The ICU locale of the identifier's locale name: its language and country codes.
icu::Locale icuLocaleOf(uint32_t lcid);

// ICU's text in the current code page, with its no-break spaces (U+00A0, U+202F) made plain
// spaces first, since no narrow code page of this system holds U+202F.
SAnsiString narrowIcuText(const icu::UnicodeString& text);

// A new simple date format of the locale in `style` (0-2; 3 has none), which the caller
// deletes; null when there is none. Made under the date-format lock.
icu::DateFormat* getDateFormat(uint32_t lcid, int style);

}  // namespace MorlibKQ500::internal
