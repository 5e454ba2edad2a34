// AsyncWorker.h - the thread that runs a connection's operations in asynchronous mode, one at a
// time, and keeps the completion until ct_poll reports it. Operations of synchronous mode run in
// the caller's thread through the same gate, so that a cancel from elsewhere finds them too.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

struct HalCommand;

namespace halden {

class Interrupter;

// Wakes context-wide polls when any connection completes something.
class CompletionSignal {
  public:
    void notify();
    // Waits until a notify after `seen`, or the deadline; answers the current count.
    uint64_t waitAfter(uint64_t seen, std::chrono::steady_clock::time_point deadline);
    uint64_t current();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t count_ = 0;
};

// What an operation hands back beside its answer; ct_poll writes it to the caller's places.
struct OperationOutput {
    int32_t resultType = 0;
    int32_t rows = 0;
};

struct Operation {
    HalCommand* command = nullptr;
    int32_t id = 0;                      // HAL_COMPLETED_SEND and the others
    Interrupter* interrupter = nullptr;  // cleared before, raised by a cancel during the run
    std::function<int32_t(OperationOutput&)> run;
    int32_t* resultTypeOut = nullptr;  // written when the answer is HAL_SUCCEED
    int32_t* rowsOut = nullptr;        // written with every answer
};

struct Completion {
    HalCommand* command = nullptr;
    int32_t id = 0;
    int32_t status = 0;
};

class AsyncWorker {
  public:
    explicit AsyncWorker(CompletionSignal& signal) : signal_(signal) {}
    ~AsyncWorker();

    AsyncWorker(const AsyncWorker&) = delete;
    AsyncWorker& operator=(const AsyncWorker&) = delete;

    // An operation is queued or running.
    bool busy() const;
    bool busyWith(const HalCommand* command) const;

    // Queues the operation for the thread (started on first use); an unreported completion is
    // forgotten. The caller checked busy().
    void submit(Operation operation);
    // Runs the operation in the calling thread; HAL_CANCELLED when a cancel came meanwhile.
    int32_t runInline(Operation operation);
    // Runs in the calling thread an operation of asynchronous mode that completes at once (no
    // engine work to wait for): its completion is kept for the next poll, as the thread's would
    // be, and the thread is not woken. The caller checked busy().
    void completeAtOnce(Operation operation);

    // HAL_SUCCEED with the completion, HAL_TIMED_OUT, or HAL_NOTHING_TO_REPORT when nothing is
    // outstanding. A negative time-out other than HAL_NO_TIME_LIMIT counts as 0.
    int32_t poll(int32_t milliseconds, Completion& completion);
    // A completion ready to report, without waiting.
    bool takeCompletion(Completion& completion);

    // Stops what runs for the command (any command when null): a queued operation does not run,
    // a running one is interrupted and waited for; the completion becomes HAL_CANCELLED.
    void cancel(const HalCommand* command);

    // Cancels everything and ends the thread.
    void stop();

  private:
    enum class State { Idle, Queued, Running };

    void threadMain();
    int32_t runHere(std::unique_lock<std::mutex>& lock, Operation operation,
                    OperationOutput& output);
    void finish(std::unique_lock<std::mutex>& lock, int32_t status, const OperationOutput& output);
    void reportInto(Completion& completion);
    void setState(State state);

    CompletionSignal& signal_;
    mutable std::mutex mutex_;
    // Waited on by polls and cancels: an operation completed or went idle.
    std::condition_variable changed_;
    // Waited on by the thread alone: an operation was queued, or the worker stops. Apart from
    // changed_, so that a completion never wakes the thread for nothing.
    std::condition_variable queued_;
    std::thread thread_;
    State state_ = State::Idle;
    // busy() is asked on every call of the connection; it reads this without the lock.
    std::atomic<bool> busy_{false};
    bool stopping_ = false;
    bool cancelRequested_ = false;
    bool inlineRun_ = false;
    Operation operation_;
    bool completed_ = false;
    Completion completion_;
    OperationOutput output_;
};

}  // namespace halden
