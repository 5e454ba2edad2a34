// MessageResources.cpp - the driver's message holder over the support library's resource
// collection "TRDB_N3V" in the driver's folder, and the loading of one message for a locale code.
#include "MessageResources.h"

#include <string>

#include "DriverState.h"
#include "morlib/LocaleNames.h"
#include "morlib/SAnsiString.h"
#include "platform/Resources.h"

namespace {

using MorlibKQ500::SAnsiString;
using MorlibKQ500::SWCharString;

// The language of a message for the empty locale code: English (United States).
constexpr uint32_t kEnglishLcid = 1033;
// Room for a message and its terminator.
constexpr size_t kMessageChars = 256;

// The folder of the module's file with its trailing separator, byte for byte as the platform
// names it, so that a folder with characters outside the ANSI code page is still the same one;
// empty when the file is unknown.
std::string folderOf(platform::ModuleHandle module) {
    std::string path = platform::moduleFileName(module);
    size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

SAnsiString narrowOf(const SWCharString& text) {
    SAnsiString narrow;
    narrow.fromWide(text.c_str());
    return narrow;
}

}  // namespace

MessageResources::~MessageResources() {
    if (open_ != 0) terminate();
}

void MessageResources::init(const SWCharString& baseName, platform::ModuleHandle module) {
    MorlibKQ500::initResourceManager();
    const std::string folder = folderOf(module);
    collection_ = MorlibKQ500::getResCollection(narrowOf(baseName).c_str(), folder.c_str(), module);
    open_ = 1;
}

SWCharString MessageResources::loadMessage(uint32_t id, const SWCharString& localeCode,
                                           bool useStringTable) {
    uint32_t lcid = kEnglishLcid;
    if (!localeCode.isEmpty()) lcid = MorlibKQ500::localeNameToLcid(narrowOf(localeCode));
    if (!collection_) return SWCharString();
    if (!useStringTable) {
        SWCharString message;
        message.fromMBCS(collection_->getString(id, lcid).c_str());
        return message;
    }
    platform::ModuleHandle module = MorlibKQ500::getResourceModule(collection_, lcid);
    if (module == nullptr) return SWCharString();
    char16_t buffer[kMessageChars] = {};
    platform::loadString(module, id, buffer, kMessageChars);
    return SWCharString(buffer);
}

void MessageResources::terminate() {
    if (open_ == 0) return;
    open_ = 0;
    MorlibKQ500::termResourceManager();
}

uint32_t GetModuleFolder(platform::ModuleHandle module, SWCharString& folder) {
    folder.makeEmpty();
    if (platform::moduleFileName(module).empty()) return kUnexpectedFailure;
    folder.fromMBCS(folderOf(module).c_str());
    return 0;
}

SWCharString LoadDriverMessage(uint32_t id, const SWCharString& localeCode) {
    // The last DbTerminate frees the holder under the same lock.
    platform::CriticalSectionGuard hold(g_dbLock);
    if (g_messageResources == nullptr) return SWCharString();
    return g_messageResources->loadMessage(id, localeCode, true);
}
