// MessageResources.h - the holder of the driver's own message strings, opened by the first
// DbInitialize and closed by the last DbTerminate; a message comes in the language of a locale.
#pragma once

#include <cstdint>

#include "morlib/SWCharString.h"
#include "platform/Module.h"

// The message of a refused second command on a server handle.
inline constexpr uint32_t kMessageOneCommandAtATime = 10010;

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

// Message `id` of the driver's own messages in the language of `localeCode`, loaded under
// g_dbLock from the holder; the empty text while there is none (before the first DbInitialize,
// after the last DbTerminate).
MorlibKQ500::SWCharString LoadDriverMessage(uint32_t id,
                                            const MorlibKQ500::SWCharString& localeCode);
