// MessageResources.cpp - the message holder. No collection is opened yet: every message is empty,
// as it is when the driver's resource libraries are missing.
#include "MessageResources.h"

#include "DriverState.h"

MessageResources::~MessageResources() {
    terminate();
}

void MessageResources::init(const MorlibKQ500::SWCharString& baseName,
                            platform::ModuleHandle module) {
    (void)baseName;
    (void)module;
}

MorlibKQ500::SWCharString MessageResources::loadMessage(uint32_t id,
                                                        const MorlibKQ500::SWCharString& localeCode,
                                                        bool useStringTable) {
    (void)id;
    (void)localeCode;
    (void)useStringTable;
    return MorlibKQ500::SWCharString();
}

void MessageResources::terminate() {}

MorlibKQ500::SWCharString LoadDriverMessage(uint32_t id,
                                            const MorlibKQ500::SWCharString& localeCode) {
    // The last DbTerminate frees the holder under the same lock.
    platform::CriticalSectionGuard hold(g_dbLock);
    if (g_messageResources == nullptr) return MorlibKQ500::SWCharString();
    return g_messageResources->loadMessage(id, localeCode, true);
}
