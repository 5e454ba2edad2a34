// NumberStrings.cpp - the two caches of small-number texts. Each array is published through a
// pointer that stays null until the array is complete, so readers after the first need no lock.
#include "morlib/NumberStrings.h"

#include <array>

#include "PublishedOnce.h"
#include "morlib/Assert.h"
#include "morlib/NumberText.h"

namespace MorlibKQ500 {

namespace {

using NumberArray = std::array<SAnsiString, kNumberStringCount>;
using TwoDigitArray = std::array<SAnsiString, kTwoDigitStringCount>;

// The arrays live until the process ends; their destructors are registered for its exit.
const NumberArray* buildNumberStrings() {
    static const NumberArray strings = [] {
        NumberArray made;
        for (int value = 0; value < kNumberStringCount; ++value)
            made[value] = IntToSAnsiString(value, 10);
        return made;
    }();
    return &strings;
}

const TwoDigitArray* buildTwoDigitStrings() {
    static const TwoDigitArray strings = [] {
        TwoDigitArray made;
        for (int value = 0; value < kTwoDigitStringCount; ++value) {
            made[value] = "0";
            made[value] << value;
        }
        return made;
    }();
    return &strings;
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
    return internal::publishedOnce<NumberArray, buildNumberStrings>()[index];
}

const SAnsiString& TwoDigitStrings(int index) {
    bool inRange = index >= 0 && index < kTwoDigitStringCount;
    MORLIB_ASSERT(inRange);
    if (!inRange) return emptyString();
    return internal::publishedOnce<TwoDigitArray, buildTwoDigitStrings>()[index];
}

}  // namespace MorlibKQ500
