// LockScenario.h - what the reader-writer lock tests share: a journal of who got in and out, a
// thread that takes the lock and holds it until told, and a view of the lock's queue and pool.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ThreadRun.h"
#include "morlib/RWLock.h"

namespace MorlibKQ500 {

// Reads the reader-writer lock's queue and pool under its own spin lock.
struct CRWLockTestProbe {
    struct Group {
        int32_t kind;  // 0 readers, 1 writer
        int32_t threads;
        platform::EventHandle event;
    };

    static std::vector<Group> queue(CRWLock& lock) {
        lock.m_lock.lock();
        CSpinLockGuard hold(&lock.m_lock);
        std::vector<Group> groups;
        for (const CRWLock::WaitInfo& wi : lock.m_waitingThreads)
            groups.push_back(Group{wi.m_waiterType, wi.m_nThreads, wi.m_hEvent});
        return groups;
    }

    static std::vector<platform::EventHandle> pool(CRWLock& lock) {
        lock.m_lock.lock();
        CSpinLockGuard hold(&lock.m_lock);
        return std::vector<platform::EventHandle>(lock.m_freeEvents.begin(),
                                                  lock.m_freeEvents.end());
    }
};

}  // namespace MorlibKQ500

namespace lockscenario {

using MorlibKQ500::CRWLock;
using MorlibKQ500::CRWLockTestProbe;

using threadrun::kPatience;
using threadrun::waitUntil;

// The queue as text: "W1" a writer group, "R2" a reader group of two, front first.
inline std::string queueShape(CRWLock& lock) {
    std::string shape;
    for (const CRWLockTestProbe::Group& g : CRWLockTestProbe::queue(lock)) {
        if (!shape.empty()) shape += ' ';
        shape += (g.kind == 1 ? "W" : "R") + std::to_string(g.threads);
    }
    return shape;
}

inline bool waitForShape(CRWLock& lock, const std::string& shape) {
    bool reached = waitUntil([&] { return queueShape(lock) == shape; });
    EXPECT_TRUE(reached) << "queue is \"" << queueShape(lock) << "\", not \"" << shape << '"';
    return reached;
}

// Who got in and out, in order, and whether anybody got in beside a writer.
class Journal {
  public:
    void enter(const std::string& name, bool writer) {
        std::lock_guard<std::mutex> hold(mutex_);
        if (writers_ > 0 || (writer && readers_ > 0)) ++overlaps_;
        (writer ? writers_ : readers_) += 1;
        entries_.push_back(name + " in");
    }

    void leave(const std::string& name, bool writer) {
        std::lock_guard<std::mutex> hold(mutex_);
        (writer ? writers_ : readers_) -= 1;
        entries_.push_back(name + " out");
    }

    bool has(const std::string& entry) const {
        std::lock_guard<std::mutex> hold(mutex_);
        return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
    }

    bool waitFor(const std::string& entry) const {
        bool arrived = waitUntil([&] { return has(entry); });
        EXPECT_TRUE(arrived) << '"' << entry << "\" never came";
        return arrived;
    }

    std::vector<std::string> entries() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return entries_;
    }

    int overlaps() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return overlaps_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
    int readers_ = 0;
    int writers_ = 0;
    int overlaps_ = 0;
};

// A thread that takes the lock (its name starts with 'W' for writing, 'R' for reading), notes it
// in the journal, holds it until release(), then notes that it leaves and releases.
class Taker {
  public:
    Taker(CRWLock& lock, std::string name, Journal& journal)
        : lock_(lock), name_(std::move(name)), journal_(journal), thread_([this] { run(); }) {}

    ~Taker() {
        release();
        if (!waitUntil([this] { return finished_.load(); })) threadrun::abandon(name_.c_str());
        thread_.join();
    }

    Taker(const Taker&) = delete;
    Taker& operator=(const Taker&) = delete;

    void release() {
        std::lock_guard<std::mutex> hold(mutex_);
        released_ = true;
        permit_.notify_all();
    }

  private:
    bool writer() const { return name_[0] == 'W'; }

    void run() {
        writer() ? lock_.lockWrite() : lock_.lockRead();
        journal_.enter(name_, writer());
        {
            std::unique_lock<std::mutex> hold(mutex_);
            permit_.wait_for(hold, kPatience, [this] { return released_; });
        }
        journal_.leave(name_, writer());
        writer() ? lock_.unlockWrite() : lock_.unlockRead();
        finished_ = true;
    }

    CRWLock& lock_;
    std::string name_;
    Journal& journal_;
    std::mutex mutex_;
    std::condition_variable permit_;
    bool released_ = false;
    std::atomic<bool> finished_{false};
    std::thread thread_;  // last: starts once everything above is made
};

// The takers of one test on one lock and journal. Ending it releases every taker before waiting
// for any, so that a test that stops early leaves no taker queued behind one still held.
class Crew {
  public:
    explicit Crew(CRWLock& lock) : lock_(lock) {}
    ~Crew() {
        for (auto& taker : takers_) taker->release();
        takers_.clear();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    Taker& start(const std::string& name) {
        takers_.push_back(std::make_unique<Taker>(lock_, name, journal));
        return *takers_.back();
    }

    Journal journal;

  private:
    CRWLock& lock_;
    std::vector<std::unique_ptr<Taker>> takers_;
};

}  // namespace lockscenario
