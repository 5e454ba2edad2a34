// ClientContext.cpp - opening and closing a connection's client context through the two loaders.
// Only ct_init runs under g_clientInitLock; allocation, exit and drop need no lock.
#include "ClientContext.h"

#include "ClientLoaders.h"

platform::CriticalSection* g_clientInitLock = nullptr;

namespace {

// Both libraries found under the first name of their list.
bool currentLibraries() {
    return g_halCSDll.GetLibraryIndex() == 0 && g_halCTDll.GetLibraryIndex() == 0;
}

}  // namespace

ClientContext::ClientContext()
    : version_(currentLibraries() ? kClientVersionCurrent : kClientVersionEarlier) {}

ClientContext::~ClientContext() {
    Close();
}

LegacyStatus ClientContext::Open() {
    if (context_ != nullptr) return kLegacyOk;
    // Without both libraries the driver does not attach; a context opened regardless must not call
    // entry points that were never bound.
    if (!g_halCSDll.IsLoaded() || !g_halCTDll.IsLoaded() || g_clientInitLock == nullptr)
        return kLegacyOutOfMemory;
    if (g_halCSDll.cs_ctx_alloc(version_, &context_) != kClientSucceed) {
        context_ = nullptr;
        return kLegacyOutOfMemory;
    }
    int32_t initialised;
    {
        platform::CriticalSectionGuard hold(*g_clientInitLock);
        initialised = g_halCTDll.ct_init(context_, version_);
    }
    if (initialised == kClientSucceed) return kLegacyOk;
    g_halCSDll.cs_ctx_drop(context_);
    context_ = nullptr;
    return kLegacyOutOfMemory;
}

LegacyStatus ClientContext::Close() {
    if (context_ == nullptr) return kLegacyOk;
    if (g_halCTDll.ct_exit(context_, kClientUnused) != kClientSucceed)
        g_halCTDll.ct_exit(context_, kClientExitForced);
    g_halCSDll.cs_ctx_drop(context_);
    context_ = nullptr;
    return kLegacyOk;
}
