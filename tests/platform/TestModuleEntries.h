// TestModuleEntries.h - what the loader tests of every backend share about the test modules: their
// entry points by type, and a thread that holds values in thread slots while the test unloads the
// module those slots belong to.
#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>

#include "platform/Module.h"
#include "platform/ThreadSlot.h"

namespace moduletest {

template <typename Function>
Function bind(platform::ModuleHandle module, const char* name) {
    return reinterpret_cast<Function>(platform::bindSymbol(module, name));
}

using Remember = bool (*)(uint32_t which, int* value);
using AttachHandle = void* (*)();
using LoaderLoad = void* (*)(const char* name);

// A thread that stores `value` in the test module's first slot (through `remember`) and in
// `testSlot`, then stays until finish() (ten seconds at most), so that the module can be unloaded
// while a live thread still holds values of it.
class SlotHoldingThread {
  public:
    SlotHoldingThread(Remember remember, uint32_t testSlot, int* value)
        : thread_([this, remember, testSlot, value] {
              remember(0, value);
              platform::setThreadSlot(testSlot, value);
              stored_.set_value();
              finished_.get_future().wait_for(std::chrono::seconds(10));
          }) {}
    ~SlotHoldingThread() { finish(); }
    SlotHoldingThread(const SlotHoldingThread&) = delete;
    SlotHoldingThread& operator=(const SlotHoldingThread&) = delete;

    // True once the thread holds its values (waits ten seconds at most).
    bool holdsItsValues() {
        return storedFuture_.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }

    // Lets the thread end and waits for it.
    void finish() {
        if (!thread_.joinable()) return;
        finished_.set_value();
        thread_.join();
    }

  private:
    std::promise<void> stored_;
    std::future<void> storedFuture_ = stored_.get_future();
    std::promise<void> finished_;
    std::thread thread_;  // last: it starts once the promises exist
};

}  // namespace moduletest
