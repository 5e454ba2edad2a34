// ResDllCache.h - the language libraries the legacy driver has looked for, one entry a language:
// each is searched for once, on first use, and stays loaded until the cache is closed. A language
// without a library is filed with the driver's own module. The process's one cache is defined
// with the driver's ordered statics.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "CriticalSection.h"
#include "platform/Module.h"

class ResDllCache {
  public:
    ResDllCache() = default;
    // Closes the cache (Term).
    ~ResDllCache();
    ResDllCache(const ResDllCache&) = delete;
    ResDllCache& operator=(const ResDllCache&) = delete;

    // Opens the cache: libraries are looked for beside `owner`'s file as "<baseName><language>"
    // and `owner` serves every language without one. An open cache stays as it is.
    void Init(platform::ModuleHandle owner, const char* baseName);
    // Frees every library it loaded and closes; a closed cache stays as it is. Only while no other
    // thread uses the cache (the last DbTerminate).
    void Term();

    // The module to load `language`'s resources from (null reads as empty; case and trailing
    // blanks do not count): its library, or the owner module; null while the cache is closed.
    platform::ModuleHandle GetModule(const char* language);

  private:
    // Looks for the library of a language key, uncounted.
    platform::ModuleHandle LoadLanguage(const char* key);

    struct KeyOrder {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::unique_ptr<CriticalSection> lock_;  // exists while the cache is open
    platform::ModuleHandle owner_ = nullptr;
    std::map<std::string, platform::ModuleHandle, KeyOrder> modules_;
    std::string baseName_;
    bool initialised_ = false;
};

// Built empty by the driver's static initialisers; opened by SQLInitDriver.
extern ResDllCache g_resDllCache;
