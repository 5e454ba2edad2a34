// Event.cpp - manual-reset events over a mutex and a condition variable. Handles are numbers
// looked up in a table, so a closed or foreign handle is refused; a wait holds its own reference
// to the event, so closing the handle never pulls the event from under a waiting thread.
#include "platform/Event.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/EventTestHooks.h"

namespace platform {
namespace {

struct EventState {
    std::mutex mutex;
    std::condition_variable changed;
    bool signalled = false;
};

class EventTable {
  public:
    EventHandle add(std::shared_ptr<EventState> state) {
        std::lock_guard<std::mutex> hold(mutex_);
        if (++lastId_ == 0) ++lastId_;  // 0 is the null handle
        events_.emplace(lastId_, std::move(state));
        return reinterpret_cast<EventHandle>(lastId_);
    }

    std::shared_ptr<EventState> find(EventHandle handle) {
        std::lock_guard<std::mutex> hold(mutex_);
        auto it = events_.find(reinterpret_cast<uintptr_t>(handle));
        return it == events_.end() ? nullptr : it->second;
    }

    bool remove(EventHandle handle) {
        std::lock_guard<std::mutex> hold(mutex_);
        return events_.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
    }

  private:
    std::mutex mutex_;
    uintptr_t lastId_ = 0;
    std::unordered_map<uintptr_t, std::shared_ptr<EventState>> events_;
};

// Lives as long as the process, so that threads still running at exit find it intact.
EventTable& eventTable() {
    static EventTable* table = new EventTable;
    return *table;
}

constinit std::atomic<bool> g_failNextCreation{false};
constinit std::atomic<bool> g_failNextWait{false};

bool setState(EventHandle handle, bool signalled) {
    std::shared_ptr<EventState> event = eventTable().find(handle);
    if (!event) return false;
    {
        std::lock_guard<std::mutex> hold(event->mutex);
        event->signalled = signalled;
    }
    if (signalled) event->changed.notify_all();
    return true;
}

}  // namespace

EventHandle createEvent(bool initiallySignalled) {
    if (g_failNextCreation.exchange(false)) return nullptr;
    auto state = std::make_shared<EventState>();
    state->signalled = initiallySignalled;
    return eventTable().add(std::move(state));
}

bool setEvent(EventHandle event) {
    return setState(event, true);
}

bool resetEvent(EventHandle event) {
    return setState(event, false);
}

WaitResult waitForEvent(EventHandle handle, uint32_t timeoutMs) {
    std::shared_ptr<EventState> event = eventTable().find(handle);
    if (!event) return WaitResult::Failed;
    if (g_failNextWait.exchange(false)) return WaitResult::Failed;
    std::unique_lock<std::mutex> hold(event->mutex);
    auto isSignalled = [&] { return event->signalled; };
    if (timeoutMs == kInfiniteWait) {
        event->changed.wait(hold, isSignalled);
        return WaitResult::Signalled;
    }
    bool signalled =
        event->changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), isSignalled);
    return signalled ? WaitResult::Signalled : WaitResult::TimedOut;
}

bool closeEvent(EventHandle event) {
    return eventTable().remove(event);
}

namespace test {

void failNextEventCreation() {
    g_failNextCreation = true;
}
void failNextEventWait() {
    g_failNextWait = true;
}

void clearEventFailures() {
    g_failNextCreation = false;
    g_failNextWait = false;
}

}  // namespace test
}  // namespace platform
