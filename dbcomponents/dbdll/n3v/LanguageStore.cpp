// LanguageStore.cpp - each thread's language as a small heap block whose address is the thread's
// value in a per-thread slot; the slot's owner module releases the block on thread detach.
#include "LanguageStore.h"

#include <cstdlib>
#include <cstring>

#include "LegacyText.h"
#include "platform/Module.h"
#include "platform/Profile.h"

namespace {

constexpr const char* kProfileSection = "intl";
constexpr const char* kLanguageKey = "sLanguage";

// Any address of this file's code: the module that holds it owns the slot.
void ownerMarker() {}

}  // namespace

bool GetDefaultLanguage(char (&language)[kLanguageCodeSize]) {
    return platform::readProfileString(kProfileSection, kLanguageKey, "", language,
                                       kLanguageCodeSize) > 0;
}

LanguageStore::LanguageStore(bool perThread)
    : lock_(std::make_unique<CriticalSection>()), perThread_(perThread) {
    GetDefaultLanguage(processDefault_);
}

LanguageStore::~LanguageStore() = default;

void LanguageStore::AllocSlot() {
    if (!perThread_) {
        slotReady_ = true;
        return;
    }
    CriticalSectionLock hold(lock_.get());
    if (slot_ == platform::kNoThreadSlot) {
        platform::ModuleHandle owner =
            platform::moduleOfAddress(reinterpret_cast<const void*>(&ownerMarker));
        slot_ = platform::allocThreadSlot(owner);
    }
    slotReady_ = slot_ != platform::kNoThreadSlot;
}

void LanguageStore::FreeSlot() {
    FreeThreadValue();
    if (!perThread_) return;
    CriticalSectionLock hold(lock_.get());
    if (slot_ == platform::kNoThreadSlot) return;
    platform::freeThreadSlot(slot_);
    slot_ = platform::kNoThreadSlot;
    slotReady_ = false;
}

char* LanguageStore::threadBlock() const {
    return static_cast<char*>(platform::getThreadSlot(slot_));
}

void LanguageStore::FreeThreadValue() {
    if (!perThread_) return;
    char* block = threadBlock();
    if (block == nullptr) return;
    platform::setThreadSlot(slot_, nullptr);
    std::free(block);
}

void LanguageStore::storeProcessDefault(const char* language) {
    CriticalSectionLock hold(lock_.get());
    CopyTextBounded(processDefault_, kLanguageCodeSize, language);
}

void LanguageStore::SetLanguage(const char* code) {
    if (code == nullptr) code = "";
    if (strnlen(code, kLanguageCodeSize) >= kLanguageCodeSize) return;
    if (!slotReady_) AllocSlot();

    LanguageCode language;
    if (*code == '\0')
        GetDefaultLanguage(language.text);
    else
        CopyTextBounded(language.text, kLanguageCodeSize, code);

    if (!perThread_) {
        storeProcessDefault(language.text);
        return;
    }
    // The thread's language handed over again, as every export does: the block stays as it is.
    if (const char* own = threadBlock(); own != nullptr && std::strcmp(own, language.text) == 0)
        return;
    FreeThreadValue();
    char* block = static_cast<char*>(std::calloc(1, kLanguageCodeSize));
    if (block == nullptr) return;
    CopyTextBounded(block, kLanguageCodeSize, language.text);
    if (!platform::setThreadSlot(slot_, block)) std::free(block);
}

LanguageCode LanguageStore::GetLanguage() {
    LanguageCode language;
    if (!perThread_) {
        CriticalSectionLock hold(lock_.get());
        CopyTextBounded(language.text, kLanguageCodeSize, processDefault_);
        return language;
    }
    if (const char* own = threadBlock()) {
        CopyTextBounded(language.text, kLanguageCodeSize, own);
        return language;
    }
    // The hive is a file: read outside the lock, which guards only the store of the new default.
    GetDefaultLanguage(language.text);
    storeProcessDefault(language.text);
    return language;
}
