// LanguageStore.h - the language in which the legacy driver speaks to the calling thread: each
// thread's own code in a per-thread slot, and the default language of win.ini for a thread that
// set none. The process's one store is defined with the driver's ordered statics.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "CriticalSection.h"
#include "LanguageCode.h"
#include "platform/ThreadSlot.h"

class LanguageStore {
  public:
    // Per-thread: each thread has a language of its own; otherwise the store keeps one language
    // for the process. Reads the default language from win.ini; allocates no slot yet.
    explicit LanguageStore(bool perThread);
    ~LanguageStore();
    LanguageStore(const LanguageStore&) = delete;
    LanguageStore& operator=(const LanguageStore&) = delete;

    // Per-thread: allocates the slot (once; it belongs to the module that holds this code, whose
    // DllMain is then told when a thread exits); the store is ready when the slot exists. Not
    // per-thread: ready at once. Called on process attach, and by SetLanguage while not ready.
    void AllocSlot();
    // Frees the calling thread's language, then the slot (process detach).
    void FreeSlot();
    // Frees the calling thread's language, if it set one (thread detach).
    void FreeThreadValue();

    // Sets the calling thread's language (not per-thread: the process's). A code longer than five
    // bytes is ignored; an empty or null code means the win.ini default. When no memory is left
    // (or no slot), the thread is left without a language of its own.
    void SetLanguage(const char* code);

    // The calling thread's language; for a thread without one, the win.ini default, read again
    // on every call so that a changed setting holds at once. A copy, so that no other thread's
    // re-read can change it while the caller reads it.
    LanguageCode GetLanguage();

  private:
    // The calling thread's block (kLanguageCodeSize bytes on the C heap), or null.
    char* threadBlock() const;
    // Stores `language` as the process default under the lock.
    void storeProcessDefault(const char* language);

    std::unique_ptr<CriticalSection> lock_;  // the slot's allocation and release, the default
    std::atomic<uint32_t> slot_{platform::kNoThreadSlot};
    const bool perThread_;
    char processDefault_[kLanguageCodeSize] = {};
    std::atomic<bool> slotReady_{false};
};

// Reads win.ini "intl" "sLanguage" into `language`, cut after its fifth byte (whole characters);
// the empty text when there is none. True when a value was read.
bool GetDefaultLanguage(char (&language)[kLanguageCodeSize]);

// Built by the driver's static initialisers with per-thread languages.
extern LanguageStore g_languageStore;
