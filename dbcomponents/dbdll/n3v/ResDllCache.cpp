// ResDllCache.cpp - the map from language key to module, read and filled under the cache's lock,
// so that two threads asking for a new language at once load its library once.
#include "ResDllCache.h"

#include "LanguageCode.h"
#include "LanguageLibrary.h"
#include "LegacyText.h"

// Init creates the lock and keeps the owner and base name that LoadLanguage searches with;
// GetModule reduces a language to its key and answers from the map or fills it. GetModule takes
// the lock's existence as the sign of an open cache, while Init and Term go by the flag. Keys that
// SafeStrCmp finds equal share one entry.
bool ResDllCache::KeyOrder::operator()(const std::string& a, const std::string& b) const {
    return SafeStrCmp(a.c_str(), b.c_str()) < 0;
}

ResDllCache::~ResDllCache() {
    Term();
}

void ResDllCache::Init(platform::ModuleHandle owner, const char* baseName) {
    if (initialised_) return;
    lock_ = std::make_unique<CriticalSection>();
    owner_ = owner;
    baseName_ = baseName != nullptr ? baseName : "";
    initialised_ = true;
}

void ResDllCache::Term() {
    if (!initialised_) return;
    initialised_ = false;
    if (lock_ == nullptr) return;
    {
        CriticalSectionLock hold(lock_.get());
        for (auto& [key, module] : modules_) {
            // The owner may be filed under several languages and was not loaded by the cache, so
            // it is skipped.
            if (module != owner_) ReleaseResDll(&module, false);
        }
        modules_.clear();
        owner_ = nullptr;
    }
    // Destroyed only after the block above, because the hold still has to leave it.
    lock_.reset();
}

platform::ModuleHandle ResDllCache::LoadLanguage(const char* key) {
    platform::ModuleHandle slot = nullptr;
    return LoadResDllForLanguage(owner_, baseName_.c_str(), &slot, false, key);
}

platform::ModuleHandle ResDllCache::GetModule(const char* language) {
    if (lock_ == nullptr) return nullptr;
    char key[kLanguageKeySize];
    MakeLanguageKey(language, key);

    CriticalSectionLock hold(lock_.get());
    auto cached = modules_.find(key);
    if (cached != modules_.end()) return cached->second;
    platform::ModuleHandle module = LoadLanguage(key);
    modules_.emplace(key, module);
    return module;
}
