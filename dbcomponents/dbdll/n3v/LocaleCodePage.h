// LocaleCodePage.h - the code page of a language, for the legacy driver's own narrow texts: they
// are written in the code page of the calling thread's message language.
#pragma once

#include <cstdint>

// The code page of the first row of olddb/LocaleCodePageRows whose code equals `code` upper-cased
// (whole text, exact); 0, the ANSI code page, when none does (null, empty, or over five bytes).
uint32_t GetCodePageForLocaleCode(const char* code);
