// SResManager.h - resource collections: a component's texts and byte resources in resource
// libraries per language beside it ("<name>_res_<language>.dll"), found for a locale identifier
// with English and then the component's own module as fall-backs, through one process-wide
// manager that caches the collections.
#pragma once

#include <atomic>
#include <cstdint>

#include "morlib/RWLock.h"
#include "morlib/RefCount.h"
#include "morlib/SAnsiString.h"
#include "morlib/SIMap.h"
#include "morlib/SSimpleBuffer.h"
#include "platform/Module.h"
#include "platform/Resources.h"
#include "platform/Sync.h"

namespace MorlibKQ500 {

// Strings are loaded into a buffer of this many bytes and the terminator.
inline constexpr uint32_t kMaxResStringLength = 512;

// One resource library, or the component's own module.
class SResourceSource {
  public:
    SResourceSource() = default;
    // Frees the library when the source loaded it.
    ~SResourceSource();
    SResourceSource(const SResourceSource&) = delete;
    SResourceSource& operator=(const SResourceSource&) = delete;

    // Takes `module` (not owned). False (an assertion report) when the source is initialised.
    bool initFromModule(platform::ModuleHandle module);
    // Loads "<directory><fileName>.dll" for `language`; false when it is not there, and (with an
    // assertion report) when the source is initialised.
    bool load(const SAnsiString& fileName, const SAnsiString& directory,
              const SAnsiString& language);

    platform::ModuleHandle getModule() const { return module_; }
    bool ownsModule() const { return ownsModule_; }
    // "xx", "en", "de", "zh_CN" ...; empty for a module source.
    const SAnsiString& getLanguage() const { return language_; }

    // The resource into `out`; false when this source lacks it.
    bool getString(uint32_t id, SAnsiString& out) const;
    bool getHtml(uint32_t id, SAnsiString& out) const;
    bool getBinary(uint32_t id, platform::ResourceType type, SSimpleBuffer& out) const;

  private:
    platform::ModuleHandle module_ = nullptr;
    bool ownsModule_ = false;
    bool initialised_ = false;
    SAnsiString language_;
};

// A named collection of resources. An LCID of 0 is the calling thread's locale.
class SResCollection : public CRefCount {
  public:
    // The string `id` in the current code page; empty when no source has it.
    virtual SAnsiString getString(uint32_t id, uint32_t lcid) = 0;
    // The HTML resource `id` (UTF-8) in the current code page; empty when no source has it.
    virtual SAnsiString getHtml(uint32_t id, uint32_t lcid) = 0;
    // The bytes of resource `id` of `type` into `out`, emptied first; false when no source has
    // them or they could not be stored.
    virtual bool getBinary(uint32_t id, platform::ResourceType type, SSimpleBuffer& out,
                           uint32_t lcid) = 0;
};

class SResCollectionImpl : public SResCollection {
  public:
    // With a module, the module is the last fall-back; `addSuffix` appends "_res" to the name.
    SResCollectionImpl(platform::ModuleHandle module, const SAnsiString& name,
                       const SAnsiString& directory, bool addSuffix);
    // Destroys every source, freeing the libraries they loaded.
    ~SResCollectionImpl() override;

    SAnsiString getString(uint32_t id, uint32_t lcid) override;
    SAnsiString getHtml(uint32_t id, uint32_t lcid) override;
    bool getBinary(uint32_t id, platform::ResourceType type, SSimpleBuffer& out,
                   uint32_t lcid) override;

    // The source for `lcid`: the "_xx" library for LCID 0 when there is one, else the language's
    // library, the English one, the module; null when there is none. A source stays valid for
    // the collection's life.
    SResourceSource* getResourceSource(uint32_t lcid);

    const SAnsiString& getName() const { return name_; }
    const SAnsiString& getDirectory() const { return directory_; }
    SResourceSource* getModuleSource() const { return moduleSource_; }
    // The source returned most recently; null before the first.
    SResourceSource* getLastUsed() const { return lastUsed_.load(std::memory_order_acquire); }

  private:
    // The "_xx" library, looked for once.
    void probeXx();
    // The source of `language` in the map; null when there is none.
    SResourceSource* cachedSource(const SAnsiString& language);
    // Under the write lock: the cached source of `language`, else one loaded now and cached;
    // null when the library is not there. `made` is false when no source object could be had.
    SResourceSource* cachedOrLoaded(const SAnsiString& language, bool& made);
    SResourceSource* useSource(SResourceSource* source);
    // `lookup` of the source for `lcid`, else of the module source when that is another one.
    template <typename Lookup>
    bool fromSourceOrModule(uint32_t lcid, Lookup lookup);

    SAnsiString name_;
    SAnsiString directory_;
    SIMap<SStringBinary, SResourceSource*> sources_;  // owned
    CRWLock lock_;
    std::atomic<SResourceSource*> lastUsed_{nullptr};
    std::atomic<bool> xxTried_{false};
    std::atomic<bool> xxLoaded_{false};
    SResourceSource* xxSource_ = nullptr;      // owned
    SResourceSource* moduleSource_ = nullptr;  // owned
};

// The one manager of the process: the built-in collections and the cache of collections.
class SResManager {
  public:
    SResManager();
    // Releases every cached collection and frees the thread slot.
    ~SResManager();
    SResManager(const SResManager&) = delete;
    SResManager& operator=(const SResManager&) = delete;

    // The collection of `name` in `directory` (cached by both), for `module` when given; empty
    // when it cannot be made. The answer holds one reference for the caller.
    CSmartRefCountPtr<SResCollection> getCollection(const char* name, const char* directory,
                                                    platform::ModuleHandle module,
                                                    bool addSuffix);

  private:
    CSmartRefCountPtr<SResCollectionImpl> stringCollection_;
    CSmartRefCountPtr<SResCollectionImpl> htmlCollection_;
    uint32_t m_threadKey;
    SIMap<SStringBinary, CSmartRefCountPtr<SResCollection>> collections_;
    platform::CriticalSection mapLock_;
};

// The manager while initResourceManager calls outnumber termResourceManager calls; else null.
extern std::atomic<SResManager*> g_pGlobalResManager;

// One more user of the manager, which the first makes; false when it cannot be made.
bool initResourceManager();
// One user fewer; the last destroys the manager. Always true.
bool termResourceManager();

// The collection `name` ("_res" appended) in `directory` with `module` as its last fall-back;
// empty (an assertion report) without a manager.
CSmartRefCountPtr<SResCollection> getResCollection(const char* name, const char* directory,
                                                   platform::ModuleHandle module);

// The module to load a resource of `collection` from for `lcid`; null without a manager, for a
// collection of another kind and when the collection has no source. The collection's count is as
// it was.
platform::ModuleHandle getResourceModule(CSmartRefCountPtr<SResCollection> collection,
                                         uint32_t lcid);

}  // namespace MorlibKQ500
