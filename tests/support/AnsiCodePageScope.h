// AnsiCodePageScope.h - sets the platform's ANSI code page for one test and puts the default
// back after, so no test sees another's setting.
#pragma once

#include <cstdint>

#include "platform/CodePage.h"

class AnsiCodePageScope {
  public:
    explicit AnsiCodePageScope(uint32_t codePage) { platform::setAnsiCodePage(codePage); }
    ~AnsiCodePageScope() { platform::setAnsiCodePage(platform::kAnsiCodePage); }
    AnsiCodePageScope(const AnsiCodePageScope&) = delete;
    AnsiCodePageScope& operator=(const AnsiCodePageScope&) = delete;
};
