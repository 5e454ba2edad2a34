// MessageResources.h - the holder of the driver's own message strings, opened by the first
// DbInitialize and closed by the last DbTerminate; a message comes in the language of a locale.
#pragma once

#include <cstdint>

#include "morlib/RefCount.h"
#include "morlib/SResManager.h"
#include "morlib/SWCharString.h"
#include "platform/Module.h"

// The driver's own messages, string ids of its resource collection.
inline constexpr uint32_t kMessageCatalogNames = 10001;
inline constexpr uint32_t kMessageCategoryConversion = 10002;
inline constexpr uint32_t kMessageCategoryNumeric = 10003;
inline constexpr uint32_t kMessageCategoryString = 10004;
inline constexpr uint32_t kMessageCategorySystem = 10005;
inline constexpr uint32_t kMessageCategoryDateTime = 10006;
inline constexpr uint32_t kMessageCategoryAggregate = 10007;
inline constexpr uint32_t kMessageTooManyLinks = 10008;
inline constexpr uint32_t kMessageFieldNotFound = 10009;
// The message of a refused second command on a server handle.
inline constexpr uint32_t kMessageOneCommandAtATime = 10010;

// GetModuleFolder's answer when the module's file name cannot be had.
inline constexpr uint32_t kUnexpectedFailure = 0x8000FFFF;

class MessageResources {
  public:
    MessageResources() = default;
    ~MessageResources();
    MessageResources(const MessageResources&) = delete;
    MessageResources& operator=(const MessageResources&) = delete;

    // Opens the collection `baseName` of `module` in the module's folder; no result, a missing
    // collection only leaves every message empty.
    void init(const MorlibKQ500::SWCharString& baseName, platform::ModuleHandle module);
    // The message `id` in the language of `localeCode` (English for the empty code), at most 255
    // characters; empty when it is not found.
    MorlibKQ500::SWCharString loadMessage(uint32_t id, const MorlibKQ500::SWCharString& localeCode,
                                          bool useStringTable);
    // Closes the holder; a closed holder stays as it is.
    void terminate();

  private:
    MorlibKQ500::CSmartRefCountPtr<MorlibKQ500::SResCollection> collection_;
    // While set, the holder keeps one reference on the resource manager.
    uint8_t open_ = 0;
};

// The drive and directory of the module's file as UTF-16 (its characters in the ANSI code page),
// with the trailing separator: 0, or kUnexpectedFailure with `folder` empty when the file name
// cannot be had.
uint32_t GetModuleFolder(platform::ModuleHandle module, MorlibKQ500::SWCharString& folder);

// Message `id` of the driver's own messages in the language of `localeCode`, loaded under
// g_dbLock from the holder; the empty text while there is none (before the first DbInitialize,
// after the last DbTerminate).
MorlibKQ500::SWCharString LoadDriverMessage(uint32_t id,
                                            const MorlibKQ500::SWCharString& localeCode);
