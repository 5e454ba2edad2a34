// QuietErrorMode.h - the process error mode under which the legacy driver looks for a library:
// no critical-error box and no open-file error box, the previous mode put back afterwards.
#pragma once

#include <cstdint>

#include "platform/Module.h"

class QuietErrorMode {
  public:
    static constexpr uint32_t kMode = 0x8001;

    QuietErrorMode() : previous_(platform::setErrorMode(kMode)) {}
    ~QuietErrorMode() { platform::setErrorMode(previous_); }
    QuietErrorMode(const QuietErrorMode&) = delete;
    QuietErrorMode& operator=(const QuietErrorMode&) = delete;

  private:
    uint32_t previous_;
};
