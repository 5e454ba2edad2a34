// SlotOverride.h - a slot of the process's legacy entry-point table (or any other global) given a
// value of the test's own, and put back at the end of the test.
#pragma once

template <typename Slot>
class SlotOverride {
  public:
    SlotOverride(Slot& slot, Slot value) : slot_(slot), saved_(slot) { slot_ = value; }
    ~SlotOverride() { slot_ = saved_; }
    SlotOverride(const SlotOverride&) = delete;
    SlotOverride& operator=(const SlotOverride&) = delete;

  private:
    Slot& slot_;
    Slot saved_;
};
