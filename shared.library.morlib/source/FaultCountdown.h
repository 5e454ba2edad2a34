// FaultCountdown.h - the countdown behind the library's allocation test switches: once a given
// number of further requests has been granted, every request is refused until it is switched off.
#pragma once

#include <atomic>

namespace MorlibKQ500::internal {

class FaultCountdown {
  public:
    constexpr FaultCountdown() noexcept = default;
    FaultCountdown(const FaultCountdown&) = delete;
    FaultCountdown& operator=(const FaultCountdown&) = delete;

    // The next `allowed` requests are granted, the later ones refused; negative: switched off.
    void failAfter(int allowed) {
        left_.store(allowed < 0 ? kOff : allowed, std::memory_order_relaxed);
    }

    // Counts one request; true when it is to be refused.
    bool refuseNext() {
        int left = left_.load(std::memory_order_relaxed);
        while (left > 0) {
            if (left_.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
                return false;
        }
        return left == 0;
    }

  private:
    static constexpr int kOff = -1;
    std::atomic<int> left_{kOff};
};

}  // namespace MorlibKQ500::internal
