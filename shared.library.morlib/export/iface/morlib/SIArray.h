// SIArray.h - the library's growable array: one ordered sequence of elements whose room grows by
// a step the caller chooses; reading an element copies it out (a string shares its text).
#pragma once

#include <algorithm>
#include <vector>

#include "morlib/Assert.h"

namespace MorlibKQ500 {

template <typename T>
class SIArray {
  public:
    // The growth step that lets the array choose: 4 while it is small, then an eighth of it.
    static constexpr int kDefaultGrowBy = -1;

    SIArray() = default;
    SIArray(const SIArray&) = default;
    SIArray& operator=(const SIArray&) = default;
    virtual ~SIArray() = default;

    int getSize() const { return static_cast<int>(elements_.size()); }
    bool isEmpty() const { return elements_.empty(); }
    // Elements the array has room for before it must grow.
    int getReserved() const { return static_cast<int>(elements_.capacity()); }

    // The element at `index`; an empty element (and an assertion report) when out of range.
    T getAt(int index) const {
        bool inRange = index >= 0 && index < getSize();
        MORLIB_ASSERT(inRange);
        return inRange ? elements_[index] : T();
    }
    // Replaces the element at `index`; an index out of range changes nothing.
    void setAt(int index, const T& value) {
        bool inRange = index >= 0 && index < getSize();
        MORLIB_ASSERT(inRange);
        if (inRange) elements_[index] = value;
    }
    // Appends `value` and answers its index.
    int add(const T& value) {
        elements_.push_back(value);
        return getSize() - 1;
    }
    void removeAll() { elements_.clear(); }

    // Sets the number of elements: 0 empties the array; new elements are empty. When the room
    // runs out it becomes the larger of `n` and the room plus `growBy` (kDefaultGrowBy: 4
    // below 40 elements, else an eighth of the size, at most 1024).
    void setSize(int n, int growBy = kDefaultGrowBy) {
        if (n <= 0) {
            elements_.clear();
            return;
        }
        auto wanted = static_cast<size_t>(n);
        if (!elements_.empty() && wanted > elements_.capacity()) {
            size_t step = growBy >= 0 ? static_cast<size_t>(growBy) : defaultStep();
            elements_.reserve(std::max(wanted, elements_.capacity() + step));
        }
        elements_.resize(wanted);
    }

  private:
    size_t defaultStep() const {
        constexpr size_t kSmallArray = 40;
        constexpr size_t kSmallStep = 4;
        constexpr size_t kMaxStep = 1024;
        if (elements_.size() < kSmallArray) return kSmallStep;
        return std::min(elements_.size() / 8, kMaxStep);
    }

    std::vector<T> elements_;
};

}  // namespace MorlibKQ500
