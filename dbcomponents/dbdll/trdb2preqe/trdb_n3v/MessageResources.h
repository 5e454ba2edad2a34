// MessageResources.h - the holder of the driver's own message strings, opened by the first
// DbInitialize and closed by the last DbTerminate; a message comes in the language of a locale.
#pragma once

#include <cstdint>

#include "morlib/SWCharString.h"
#include "platform/Module.h"

class MessageResources {
  public:
    MessageResources() = default;
    ~MessageResources();
    MessageResources(const MessageResources&) = delete;
    MessageResources& operator=(const MessageResources&) = delete;

    // Opens the collection `baseName` of `module`; no result, a missing collection only leaves
    // every message empty.
    void init(const MorlibKQ500::SWCharString& baseName, platform::ModuleHandle module);
    // The message `id` in the language of `localeCode`; empty when it is not found.
    MorlibKQ500::SWCharString loadMessage(uint32_t id, const MorlibKQ500::SWCharString& localeCode,
                                          bool useStringTable);
    // Closes the holder; a closed holder stays as it is.
    void terminate();
};
