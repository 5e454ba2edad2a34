// SResManager.cpp - the process's resource manager: its count of users under one lock, its cache
// of collections by directory and name, and the entry points that reach it.
#include "morlib/SResManager.h"

#include <new>

#include "morlib/Assert.h"
#include "morlib/Paths.h"
#include "platform/ThreadSlot.h"

namespace MorlibKQ500 {

// Keeps one manager alive between the first initResourceManager and the matching last
// termResourceManager, and hands out collections that are cached and reference-counted.
// resManagerLock protects the manager's lifetime, while mapLock_ protects only the cache inside
// it. The entry points read this pointer without taking the lifetime lock, so their callers must
// stay within their own init and term pair for the whole call.
constinit std::atomic<SResManager*> g_pGlobalResManager{nullptr};

namespace {

constexpr const char* kStringCollection = "stringres140";
constexpr const char* kHtmlCollection = "htmlres140";
constexpr const char* kNotInitialised = "Resource Manager is not initialized.";

// Guards the count and the manager's making and destruction.
platform::CriticalSection& resManagerLock() {
    static platform::CriticalSection g_resManagerLock;
    return g_resManagerLock;
}

// Under resManagerLock: initResourceManager calls not yet matched by termResourceManager.
int32_t g_resManagerCount = 0;

// The null is still returned after the report, so each caller tests for it.
SResManager* managerOrReport() {
    SResManager* manager = g_pGlobalResManager.load(std::memory_order_acquire);
    MORLIB_ASSERT_TEXT_MSG(manager != nullptr, "g_pGlobalResManager", kNotInitialised);
    return manager;
}

}  // namespace

// Without a thread slot construction goes on after the report; the destructor checks for that case
// before freeing.
SResManager::SResManager() : m_threadKey(platform::allocThreadSlot(nullptr)) {
    MORLIB_ASSERT_TEXT(m_threadKey != platform::kNoThreadSlot,
                       "(m_threadKey = TlsAlloc()) != INVALID_TLS_SLOT");
    // The built-in collections; nothing of this system reads them.
    stringCollection_ = CSmartRefCountPtr<SResCollectionImpl>(
        getCollection(kStringCollection, "", nullptr, false));
    // With no module and no suffix the name is used as given. No library is loaded here, since a
    // collection makes its sources on the first lookup.
    htmlCollection_ = CSmartRefCountPtr<SResCollectionImpl>(
        getCollection(kHtmlCollection, "", nullptr, false));
}

// Clearing the map drops only the manager's references: collections held elsewhere live on, and
// the two built-in ones are let go when the members are destroyed after this body.
SResManager::~SResManager() {
    {
        platform::CriticalSectionGuard hold(mapLock_);
        collections_.removeAll();
    }
    if (m_threadKey != platform::kNoThreadSlot) platform::freeThreadSlot(m_threadKey);
}

// The cache key is made of directory and name alone. A cached collection therefore keeps the
// module and suffix it was made with, and a request without a module accepts whichever one is
// there.
CSmartRefCountPtr<SResCollection> SResManager::getCollection(const char* name,
                                                             const char* directory,
                                                             platform::ModuleHandle module,
                                                             bool addSuffix) {
    // Held across lookup, creation and storing, so two threads asking for the same key cannot make
    // two collections.
    platform::CriticalSectionGuard hold(mapLock_);
    const SStringBinary key(makePath(nullptr, directory, name, nullptr));
    if (CSmartRefCountPtr<SResCollection>* cached = collections_.lookup(key)) {
        if (module == nullptr) return *cached;
        // A collection made without a module counts as a different one. If the key holds module A
        // and B is asked for, B's collection replaces it, and later requests without a module get
        // B's.
        auto* impl = dynamic_cast<SResCollectionImpl*>(cached->get());
        if (impl != nullptr && impl->getModuleSource() != nullptr &&
            impl->getModuleSource()->getModule() == module)
            return *cached;
        // Another module: a new collection takes the key; the old one lives on for its holders.
        collections_.removeKey(key);
    }
    CSmartRefCountPtr<SResCollection> made(new (std::nothrow) SResCollectionImpl(
        module, SAnsiString(name), SAnsiString(directory), addSuffix));
    // A failed allocation is not cached: the caller gets an empty pointer and the next request
    // tries again.
    if (made) collections_.setAt(key, made);
    return made;
}

// Two successful calls need two termResourceManager calls: the first makes the manager, the second
// only raises the count to 2.
bool initResourceManager() {
    platform::CriticalSectionGuard hold(resManagerLock());
    if (g_resManagerCount == 0) {
        SResManager* existing = g_pGlobalResManager.load(std::memory_order_relaxed);
        MORLIB_ASSERT_TEXT_MSG(existing == nullptr, "g_pGlobalResManager == 0",
                               "Reference count is zero, yet resource manager exists!");
        if (existing == nullptr) {
            SResManager* manager = nullptr;
            try {
                manager = new SResManager;
            } catch (...) {
                // The count is still 0, so a failed call needs no matching term and a later call
                // can try again.
                return false;
            }
            // Pairs with the acquire load in managerOrReport, so a thread that sees the pointer
            // also sees a fully built manager.
            g_pGlobalResManager.store(manager, std::memory_order_release);
        }
    }
    ++g_resManagerCount;
    return true;
}

bool termResourceManager() {
    platform::CriticalSectionGuard hold(resManagerLock());
    // A surplus call does nothing, which keeps the count from going below zero.
    if (g_resManagerCount == 0) return true;
    if (--g_resManagerCount != 0) return true;
    // The pointer is cleared before the manager is destroyed, so a later managerOrReport gets null
    // and not an object being torn down.
    SResManager* manager = g_pGlobalResManager.exchange(nullptr, std::memory_order_acq_rel);
    MORLIB_ASSERT_TEXT_MSG(manager != nullptr, "g_pGlobalResManager",
                           "Reference count is zero, trying to delete resource manager, yet it "
                           "does not exist!");
    delete manager;
    return true;
}

CSmartRefCountPtr<SResCollection> getResCollection(const char* name, const char* directory,
                                                   platform::ModuleHandle module) {
    SResManager* manager = managerOrReport();
    if (manager == nullptr) return CSmartRefCountPtr<SResCollection>();
    // The suffix is asked for here, so a new collection named "strings" looks for libraries such
    // as "strings_res_en".
    return manager->getCollection(name, directory, module, true);
}

// May load a library as a side effect, since the source is chosen by getResourceSource. The handle
// still belongs to the collection's source: the caller must not free it, and must keep the
// collection alive while using it.
platform::ModuleHandle getResourceModule(CSmartRefCountPtr<SResCollection> collection,
                                         uint32_t lcid) {
    if (managerOrReport() == nullptr) return nullptr;
    auto* impl = dynamic_cast<SResCollectionImpl*>(collection.get());
    if (impl == nullptr) return nullptr;
    SResourceSource* source = impl->getResourceSource(lcid);
    return source != nullptr ? source->getModule() : nullptr;
}

}  // namespace MorlibKQ500
