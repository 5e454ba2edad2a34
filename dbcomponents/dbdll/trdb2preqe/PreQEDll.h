// PreQEDll.h - the base of a binding to a legacy driver: the legacy driver's own module (when it
// lives in a library of its own) and the judgement of the interface version it reports.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "platform/Module.h"

class PreQEDll {
  public:
    PreQEDll() = default;
    virtual ~PreQEDll() = default;
    PreQEDll(const PreQEDll&) = delete;
    PreQEDll& operator=(const PreQEDll&) = delete;

    // Binds the legacy driver and starts it; its status.
    virtual LegacyStatus Load(platform::ModuleHandle module, ErrorTextBuffer error) = 0;
    // Frees the legacy driver's module when one is recorded; 0.
    virtual uint32_t Unload();
    // Versions 1.8 and 1.52 are current; any other 1.x below 1.52 is old (the flag is set); any
    // other version is reported by an assertion and changes nothing.
    virtual void CheckVersion(uint16_t major, uint16_t minor);
    virtual uint8_t IsOldVersion();

  protected:
    platform::ModuleHandle module_ = nullptr;  // null for the legacy driver built into this module
    uint8_t oldVersion_ = 0;
};
