// MBCSCodeSetConverter.h - text in a named encoding (native, UTF-8 or one of three Windows code
// pages) into narrow text in the current code page; what does not convert becomes '?'.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// Encoding tags.
inline constexpr uint32_t kEncodingNative = 0;    // already in the current code page
inline constexpr uint32_t kEncodingUtf8 = 1;
inline constexpr uint32_t kEncodingWestern = 2;   // code page 1252
inline constexpr uint32_t kEncodingJapanese = 3;  // code page 932
inline constexpr uint32_t kEncodingWesternAlias = 4;  // code page 1252, as tag 2
inline constexpr uint32_t kEncodingLatin9 = 5;    // code page 28605

// `text` in the encoding `tag` as narrow text in the current code page. Every failure gives the
// one-character text "?"; an unknown tag gives the empty text (and an assertion report). A null
// or empty text gives the empty text.
SAnsiString MBCSCodeSetConverter(const char* text, uint32_t tag);

}  // namespace MorlibKQ500
