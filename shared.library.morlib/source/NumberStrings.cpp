// NumberStrings.cpp - the two caches of small-number texts. Each array is published through a
// pointer that stays null until the array is complete, so readers after the first need no lock.
#include "morlib/NumberStrings.h"

#include <array>
#include <atomic>

#include "morlib/Assert.h"
#include "morlib/NumberText.h"
#include "morlib/SpinLock.h"

namespace MorlibKQ500 {

namespace {

using NumberArray = std::array<SAnsiString, kNumberStringCount>;
using TwoDigitArray = std::array<SAnsiString, kTwoDigitStringCount>;

constinit std::atomic<const SAnsiString*> g_numberStrings{nullptr};
constinit std::atomic<const SAnsiString*> g_twoDigitStrings{nullptr};

// Made on first use, like every static of the library, so that no load order can be observed.
CSpinLock& numberStringsLock() {
    static CSpinLock lock;
    return lock;
}

CSpinLock& twoDigitStringsLock() {
    static CSpinLock lock;
    return lock;
}

// The arrays live until the process ends; their destructors are registered for its exit.
const SAnsiString* buildNumberStrings() {
    static const NumberArray strings = [] {
        NumberArray made;
        for (int value = 0; value < kNumberStringCount; ++value)
            made[value] = IntToSAnsiString(value, 10);
        return made;
    }();
    return strings.data();
}

const SAnsiString* buildTwoDigitStrings() {
    static const TwoDigitArray strings = [] {
        TwoDigitArray made;
        for (int value = 0; value < kTwoDigitStringCount; ++value) {
            made[value] = "0";
            made[value] << value;
        }
        return made;
    }();
    return strings.data();
}

const SAnsiString* publishedCache(std::atomic<const SAnsiString*>& published, CSpinLock& lock,
                                  const SAnsiString* (*build)()) {
    if (const SAnsiString* strings = published.load()) return strings;
    lock.lock();
    CSpinLockGuard hold(&lock);
    if (published.load() == nullptr) published.exchange(build());
    return published.load();
}

const SAnsiString& emptyString() {
    static const SAnsiString empty;
    return empty;
}

}  // namespace

const SAnsiString& NumberStrings(int index) {
    bool inRange = index >= 0 && index < kNumberStringCount;
    MORLIB_ASSERT(inRange);
    if (!inRange) return emptyString();
    return publishedCache(g_numberStrings, numberStringsLock(), buildNumberStrings)[index];
}

const SAnsiString& TwoDigitStrings(int index) {
    bool inRange = index >= 0 && index < kTwoDigitStringCount;
    MORLIB_ASSERT(inRange);
    if (!inRange) return emptyString();
    return publishedCache(g_twoDigitStrings, twoDigitStringsLock(), buildTwoDigitStrings)[index];
}

}  // namespace MorlibKQ500
