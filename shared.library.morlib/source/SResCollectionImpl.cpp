// SResCollectionImpl.cpp - a resource collection: the choice of a source for a locale (the "_xx"
// library, the language's, English, the module), its sources made on first demand under the
// write lock, and the lookups that fall back to the module.
#include <memory>
#include <new>

#include "morlib/LocaleNames.h"
#include "morlib/SResManager.h"
#include "platform/Locale.h"

namespace MorlibKQ500 {
namespace {

// Answers resource lookups by first choosing one source for the locale and then running the lookup
// on it, with a second try on the module when the first finds nothing. lock_ guards the map of
// loaded libraries, while lastUsed_ and the two "_xx" flags are atomics that let common requests
// skip the lock. Sources, once made, stay in place until the destructor, so the raw pointers
// handed out are good for as long as the collection lives.
constexpr const char* kCollectionSuffix = "_res";
constexpr const char* kProbeLanguage = "xx";
constexpr const char* kEnglish = "en";

// With the name "app_res" and the language "en" this gives "app_res_en"; the extension is added
// later, by SResourceSource::load.
SAnsiString libraryName(const SAnsiString& name, const SAnsiString& language) {
    SAnsiString file = name;
    file << "_" << language;
    return file;
}

// Accepts null because nothing may have been used yet when lastUsed_ is compared.
bool sameLanguage(const SResourceSource* source, const SAnsiString& language) {
    return source != nullptr && source->getLanguage().compare(language) == 0;
}

}  // namespace

SResCollectionImpl::SResCollectionImpl(platform::ModuleHandle module, const SAnsiString& name,
                                       const SAnsiString& directory, bool addSuffix)
    : name_(name), directory_(directory) {
    if (module != nullptr) {
        // A failed allocation does not fail the constructor: the collection then works without a
        // module, and later code tests moduleSource_ for null.
        moduleSource_ = new (std::nothrow) SResourceSource;
        if (moduleSource_ != nullptr) moduleSource_->initFromModule(module);
    }
    if (addSuffix) name_ += kCollectionSuffix;
}

// The map, xxSource_ and moduleSource_ own separate objects, so each is deleted once. lastUsed_
// only points at one of them and is not deleted.
SResCollectionImpl::~SResCollectionImpl() {
    for (auto& entry : sources_) delete entry.second;
    sources_.removeAll();
    delete xxSource_;
    delete moduleSource_;
}

// Double-checked: the first test avoids the lock once the probe is over, the second catches a
// thread that finished it while this one waited. Unlike a language library, a missing "_xx"
// library is remembered and not looked for again.
void SResCollectionImpl::probeXx() {
    if (xxTried_.load(std::memory_order_acquire)) return;
    CWriteLockGuard hold(&lock_);
    if (xxTried_.load(std::memory_order_relaxed)) return;
    std::unique_ptr<SResourceSource> source(new (std::nothrow) SResourceSource);
    // Without a source object the probe is tried again on the next request.
    if (source == nullptr) return;
    if (source->load(libraryName(name_, SAnsiString(kProbeLanguage)), directory_,
                     SAnsiString(kProbeLanguage))) {
        xxSource_ = source.release();
        xxLoaded_.store(true, std::memory_order_release);
    }
    // Stored last, so a thread that reads true here with acquire also sees xxSource_ and xxLoaded_
    // as the probe left them.
    xxTried_.store(true, std::memory_order_release);
}

// The caller must hold lock_, for reading or writing.
SResourceSource* SResCollectionImpl::cachedSource(const SAnsiString& language) {
    SResourceSource** found = sources_.lookup(SStringBinary(language));
    return found != nullptr ? *found : nullptr;
}

// A null result has two meanings, told apart by `made`: true means the library could not be loaded
// and the next fallback may be tried, false means no source object could be allocated.
SResourceSource* SResCollectionImpl::cachedOrLoaded(const SAnsiString& language, bool& made) {
    made = true;
    CWriteLockGuard hold(&lock_);
    // Looked up again under the write lock, since another thread may have loaded the language
    // after the caller's read lock was dropped; a second setAt would lose the first pointer.
    if (SResourceSource* cached = cachedSource(language)) return cached;
    std::unique_ptr<SResourceSource> source(new (std::nothrow) SResourceSource);
    if (source == nullptr) {
        made = false;
        return nullptr;
    }
    // A library that is not there is not remembered: the next request looks for it again.
    if (!source->load(libraryName(name_, language), directory_, language)) return nullptr;
    // Ownership is given up only after the map has the pointer, so an exception from setAt still
    // frees the source.
    sources_.setAt(SStringBinary(language), source.get());
    return source.release();
}

SResourceSource* SResCollectionImpl::useSource(SResourceSource* source) {
    lastUsed_.exchange(source, std::memory_order_acq_rel);
    return source;
}

SResourceSource* SResCollectionImpl::getResourceSource(uint32_t lcid) {
    probeXx();
    // Still false only when the probe could not allocate its source; this request fails and the
    // next one probes again.
    if (!xxTried_.load(std::memory_order_acquire)) return nullptr;
    // An explicit locale never gets the "_xx" library; only the thread-locale request does.
    if (lcid == kThreadLcid && xxLoaded_.load(std::memory_order_acquire) && xxSource_ != nullptr)
        return xxSource_;

    if (lcid == kThreadLcid) lcid = platform::threadLocale();
    const SAnsiString language = lcidToLanguage(lcid);
    SResourceSource* last = getLastUsed();
    // Needs no lock, because a source is not deleted before the collection itself.
    if (sameLanguage(last, language)) return last;
    {
        CReadLockGuard hold(&lock_);
        if (SResourceSource* cached = cachedSource(language)) return useSource(cached);
    }
    bool made = true;
    if (SResourceSource* loaded = cachedOrLoaded(language, made)) return useSource(loaded);
    // Running out of memory ends the search here instead of answering in the wrong language.
    if (!made) return nullptr;

    const SAnsiString english(kEnglish);
    last = getLastUsed();
    if (sameLanguage(last, english)) return last;
    if (SResourceSource* loaded = cachedOrLoaded(english, made)) return useSource(loaded);
    if (!made) return nullptr;

    if (moduleSource_ == nullptr) return nullptr;
    return useSource(moduleSource_);
}

// The lookup may run twice, but not twice on the same source. An id absent from a loaded language
// library goes straight to the module, without trying English in between.
template <typename Lookup>
bool SResCollectionImpl::fromSourceOrModule(uint32_t lcid, Lookup lookup) {
    SResourceSource* source = getResourceSource(lcid);
    if (source != nullptr && lookup(*source)) return true;
    return moduleSource_ != nullptr && moduleSource_ != source && lookup(*moduleSource_);
}

SAnsiString SResCollectionImpl::getString(uint32_t id, uint32_t lcid) {
    SAnsiString text;
    if (fromSourceOrModule(lcid, [&](const SResourceSource& s) { return s.getString(id, text); }))
        return text;
    return SAnsiString();
}

SAnsiString SResCollectionImpl::getHtml(uint32_t id, uint32_t lcid) {
    SAnsiString text;
    if (fromSourceOrModule(lcid, [&](const SResourceSource& s) { return s.getHtml(id, text); }))
        return text;
    return SAnsiString();
}

// Each source asked empties `out` before searching, so a failed lookup leaves it empty; if there
// is no source at all, it is left untouched.
bool SResCollectionImpl::getBinary(uint32_t id, platform::ResourceType type, SSimpleBuffer& out,
                                   uint32_t lcid) {
    return fromSourceOrModule(
        lcid, [&](const SResourceSource& s) { return s.getBinary(id, type, out); });
}

}  // namespace MorlibKQ500
