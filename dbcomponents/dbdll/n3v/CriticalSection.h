// CriticalSection.h - the legacy driver's lock object, kept on the heap by its owners so that a
// missing lock tells them they are not set up, and the scoped guard that holds one.
#pragma once

#include "platform/Sync.h"

class CriticalSection {
  public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Recursive: the thread that holds the section may take it again.
    void lock() { section_.enter(); }
    void unlock() { section_.leave(); }

  private:
    platform::CriticalSection section_;
};

// Holds a section from construction to destruction; a null section is not held.
class CriticalSectionLock {
  public:
    explicit CriticalSectionLock(CriticalSection* section) : section_(section) {
        if (section_ != nullptr) section_->lock();
    }
    ~CriticalSectionLock() {
        if (section_ != nullptr) section_->unlock();
    }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

  private:
    CriticalSection* section_;
};
