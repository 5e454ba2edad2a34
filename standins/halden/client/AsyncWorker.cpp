// AsyncWorker.cpp - one operation at a time on a thread of the connection's own, completions
// kept for ct_poll, cancels that interrupt the running statement and wait for it to stop.
#include "AsyncWorker.h"

#include "halden/client.h"
#include "server/Interrupter.h"

namespace halden {

// Takes an operation from Idle through Running and back under mutex_, which is released while the
// operation's own code runs. submit queues it for threadMain, while runInline and completeAtOnce
// run it in the caller's thread through runHere. finish stores a completion, and poll or
// takeCompletion hands it over through reportInto, which also writes the caller's output places;
// runInline writes them itself. cancel and stop raise the running operation's interrupter and wait
// on changed_.
void CompletionSignal::notify() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
}

uint64_t CompletionSignal::waitAfter(uint64_t seen,
                                     std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Comparing counts keeps a notify that came before the wait: with `seen` 4 and the count
    // already 5, this returns at once. At the deadline the answer still equals `seen`.
    changed_.wait_until(lock, deadline, [&] { return count_ != seen; });
    return count_;
}

uint64_t CompletionSignal::current() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}

AsyncWorker::~AsyncWorker() {
    stop();
}

// Called with mutex_ held. State changes go through here so that busy_, read without the lock,
// stays in step.
void AsyncWorker::setState(State state) {
    state_ = state;
    busy_.store(state != State::Idle, std::memory_order_release);
}

bool AsyncWorker::busy() const {
    return busy_.load(std::memory_order_acquire);
}

bool AsyncWorker::busyWith(const HalCommand* command) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // operation_ keeps its command after completion until it is reported, so the command alone
    // does not show that it is busy.
    return state_ != State::Idle && operation_.command == command;
}

void AsyncWorker::submit(Operation operation) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread(&AsyncWorker::threadMain, this);
    operation_ = std::move(operation);
    // Otherwise a poll would report the previous completion while this operation is still queued.
    completed_ = false;
    cancelRequested_ = false;
    setState(State::Queued);
    queued_.notify_one();
}

// Runs the operation in the calling thread, marked running meanwhile so that a cancel from
// another thread interrupts it and waits for it; the lock is held again when it returns.
int32_t AsyncWorker::runHere(std::unique_lock<std::mutex>& lock, Operation operation,
                             OperationOutput& output) {
    operation_ = std::move(operation);
    cancelRequested_ = false;
    inlineRun_ = true;
    setState(State::Running);
    if (operation_.interrupter != nullptr) operation_.interrupter->clear();
    lock.unlock();
    int32_t status = operation_.run(output);
    lock.lock();
    inlineRun_ = false;
    // The state is still Running here; the caller must set it Idle and notify changed_, or a
    // waiting cancel would not wake.
    return status;
}

int32_t AsyncWorker::runInline(Operation operation) {
    std::unique_lock<std::mutex> lock(mutex_);
    OperationOutput output;
    int32_t status = runHere(lock, std::move(operation), output);
    // A cancel wins even over a run that succeeded, and the caller's output places then stay
    // untouched.
    if (cancelRequested_) status = HAL_CANCELLED;
    if (status != HAL_CANCELLED) {
        if (operation_.resultTypeOut != nullptr && status == HAL_SUCCEED)
            *operation_.resultTypeOut = output.resultType;
        if (operation_.rowsOut != nullptr) *operation_.rowsOut = output.rows;
    }
    setState(State::Idle);
    operation_ = Operation{};
    changed_.notify_all();
    return status;
}

void AsyncWorker::completeAtOnce(Operation operation) {
    std::unique_lock<std::mutex> lock(mutex_);
    completed_ = false;
    OperationOutput output;
    int32_t status = runHere(lock, std::move(operation), output);
    finish(lock, status, output);
}

void AsyncWorker::threadMain() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        queued_.wait(lock, [this] { return stopping_ || state_ == State::Queued; });
        if (stopping_) return;
        setState(State::Running);
        // Cleared under the lock, so that a cancel that sees Running always interrupts this run.
        if (operation_.interrupter != nullptr) operation_.interrupter->clear();
        // The thread calls its own copy, so it does not read operation_ while the lock is
        // released.
        auto run = operation_.run;
        lock.unlock();
        OperationOutput output;
        int32_t status = run(output);
        lock.lock();
        finish(lock, status, output);
    }
}

void AsyncWorker::finish(std::unique_lock<std::mutex>& lock, int32_t status,
                         const OperationOutput& output) {
    completion_ = {operation_.command, operation_.id, cancelRequested_ ? HAL_CANCELLED : status};
    output_ = output;
    completed_ = true;
    setState(State::Idle);
    changed_.notify_all();
    // The signal takes its own mutex, so mutex_ is not held across it. The completion is already
    // stored, so a poll woken by the signal can find it.
    lock.unlock();
    signal_.notify();
    lock.lock();
}

void AsyncWorker::reportInto(Completion& completion) {
    completion = completion_;
    if (completion_.status != HAL_CANCELLED) {
        if (operation_.resultTypeOut != nullptr && completion_.status == HAL_SUCCEED)
            *operation_.resultTypeOut = output_.resultType;
        if (operation_.rowsOut != nullptr) *operation_.rowsOut = output_.rows;
    }
    completed_ = false;
    // Only now can the operation go: its output pointers were needed until this report.
    operation_ = Operation{};
}

int32_t AsyncWorker::poll(int32_t milliseconds, Completion& completion) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!completed_ && state_ == State::Idle) return HAL_NOTHING_TO_REPORT;
    auto done = [this] { return completed_; };
    if (milliseconds == HAL_NO_TIME_LIMIT) {
        changed_.wait(lock, done);
    } else if (!changed_.wait_for(
                   lock, std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0), done)) {
        return HAL_TIMED_OUT;
    }
    reportInto(completion);
    return HAL_SUCCEED;
}

bool AsyncWorker::takeCompletion(Completion& completion) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!completed_) return false;
    reportInto(completion);
    return true;
}

void AsyncWorker::cancel(const HalCommand* command) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool mine = command == nullptr || operation_.command == command;
    if (!mine) return;
    if (state_ == State::Queued) {
        OperationOutput none;
        cancelRequested_ = true;
        setState(State::Running);  // taken from the queue without running
        // The lock is held until finish has set Idle, so the thread finds nothing queued and keeps
        // waiting.
        finish(lock, HAL_CANCELLED, none);
    } else if (state_ == State::Running) {
        cancelRequested_ = true;
        if (operation_.interrupter != nullptr) operation_.interrupter->request();
        changed_.wait(lock, [this] { return state_ == State::Idle; });
    }
    // Also covers an operation that finished before the cancel but was not yet reported.
    if (completed_) completion_.status = HAL_CANCELLED;
}

void AsyncWorker::stop() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        if (state_ == State::Running && operation_.interrupter != nullptr)
            operation_.interrupter->request();
        queued_.notify_all();
        changed_.notify_all();
        // An inline run belongs to another thread; wait for it to leave.
        changed_.wait(lock, [this] { return state_ != State::Running || !inlineRun_; });
    }
    // Joined after the lock is released, because the thread needs mutex_ to finish its run and see
    // stopping_. A second stop finds nothing to join.
    if (thread_.joinable()) thread_.join();
}

}  // namespace halden
