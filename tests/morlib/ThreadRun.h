// ThreadRun.h - bounded waits for the tests that run threads: polling for a condition, and a crew
// of threads started together whose end is awaited for a limited time only.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace threadrun {

// Every wait of these tests gives up after this long (a lost wake-up fails, never hangs); runs of
// counted work get longer, for slow sanitizer builds.
inline constexpr std::chrono::seconds kPatience{10};
inline constexpr std::chrono::seconds kWorkPatience{120};

// Polls `condition` until it holds or `limit` has passed; answers whether it held.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::seconds limit = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A thread stuck in a lock cannot be joined: the test process ends with a message instead of
// hanging.
[[noreturn]] inline void abandon(const char* what) {
    std::fprintf(stderr, "%s did not finish in time\n", what);
    std::abort();
}

// Runs `work(thread)` on `count` threads that start together, and waits for them all (at most
// kWorkPatience).
inline void runTogether(int count, const std::function<void(int)>& work) {
    std::atomic<int> ready{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < count) std::this_thread::yield();
            work(t);
            finished.fetch_add(1);
        });
    }
    if (!waitUntil([&] { return finished.load() == count; }, kWorkPatience))
        abandon("a worker thread");
    for (std::thread& thread : threads) thread.join();
}

}  // namespace threadrun
