// CodePageScope.h - sets the platform's ANSI code page for one test and puts the default back.
#pragma once

#include <cstdint>

#include "platform/CodePage.h"

class CodePageScope {
  public:
    explicit CodePageScope(uint32_t codePage) { platform::setAnsiCodePage(codePage); }
    ~CodePageScope() { platform::setAnsiCodePage(0); }
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;
};
