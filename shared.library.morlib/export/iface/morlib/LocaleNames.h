// LocaleNames.h - locale names ("en_US", "ZH-CN", "de"), Windows locale identifiers (LCIDs) and
// the language codes that name resource libraries, each from the others.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// Identifiers that stand for a locale chosen by the system.
inline constexpr uint32_t kUserDefaultLcid = 0x400;  // the user's default locale
inline constexpr uint32_t kThreadLcid = 0;           // the calling thread's locale

// The LANGID of a name: a language code, optionally followed by any separator and a country
// code of that language ("en", "EN-us", "en US"); letters after a matched code are ignored.
// "chs" and "cht" (in any case) give 2052 and 1028; any other name gives kUserDefaultLcid.
uint32_t localeNameToLcid(const SAnsiString& name);

// The language code that names resource libraries: "zh_CN" or "zh_TW" for Chinese, "nb" or "nn"
// for Norwegian, else the language's two letters; for an identifier without a language, the
// first two letters of the user's abbreviated language name ("en" when there is none).
// kUserDefaultLcid is the user's locale.
SAnsiString lcidToLanguage(uint32_t lcid);

// The locale name of an identifier: "en-US", "es", "hr" in the hyphen form (0); "en_US",
// "en_EN", "es_ES" in the underscore form (1). Norwegian is "nb_NO" or "nn_NO" in both forms; an
// identifier without a language is "en-US". kUserDefaultLcid is the user's locale.
SAnsiString lcidToLocaleName(uint32_t lcid, uint8_t underscoreForm);

}  // namespace MorlibKQ500
