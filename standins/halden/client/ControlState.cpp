// ControlState.cpp - the control interface's state behind one lock; faults are taken once, scripts
// are matched newest first.
#include "ControlState.h"

namespace halden {

// Gives the whole process one shared store for what a test scripts and breaks, and for what the
// client sent. HalCommand takes a script from it when it sends, records the command text once the
// send goes ahead, and asks it before reading a row whether the connection is lost there. Setters
// arm a fault and the matching take call uses it up in the same locked step, so two threads cannot
// both get it; refused properties are only looked up and stay until reset. Each method locks the
// non-recursive mutex itself, so none may call another while holding it.
ControlState& ControlState::instance() {
    static ControlState state;
    return state;
}

// Script ids keep counting across a reset, so an id handed out before it cannot reach a script
// added after it through editScript. Connection numbers do start again at 1, together with the
// command lists filed under them.
void ControlState::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_.clear();
    connections_ = 0;
    commands_.clear();
    lastInitVersion_ = 0;
    connectFault_.reset();
    rowsBeforeLoss_ = -1;
    cancelBusy_ = 0;
    allocationFaults_.clear();
    refusedProperties_.clear();
}

int32_t ControlState::addScript(const std::string& text, bool prefix, int32_t uses) {
    std::lock_guard<std::mutex> lock(mutex_);
    Script script;
    script.id = nextScriptId_++;
    script.text = text;
    script.prefix = prefix;
    script.usesLeft = uses;
    scripts_.push_back(std::move(script));
    return scripts_.back().id;
}

std::optional<Script> ControlState::matchScript(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = scripts_.rbegin(); it != scripts_.rend(); ++it) {
        bool matches =
            it->prefix ? text.compare(0, it->text.size(), it->text) == 0 : text == it->text;
        if (!matches) continue;
        Script found = *it;
        // usesLeft 0 means no limit, so only a positive count goes down; a script added with 1 use
        // is erased by its first match. The copy above is made first because the erase destroys
        // the original. A reverse iterator's base() points one element further on, hence std::next
        // before it.
        if (it->usesLeft > 0 && --it->usesLeft == 0) scripts_.erase(std::next(it).base());
        return found;
    }
    return std::nullopt;
}

int32_t ControlState::newConnectionId() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ++connections_;
}

int32_t ControlState::connectionCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

void ControlState::recordCommand(int32_t connectionId, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_[connectionId].push_back(text);
}

int32_t ControlState::commandCount(int32_t connectionId) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = commands_.find(connectionId);
    return found == commands_.end() ? 0 : static_cast<int32_t>(found->second.size());
}

bool ControlState::commandText(int32_t connectionId, int32_t index, std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = commands_.find(connectionId);
    // Callers count from 1, and testing index < 1 first keeps a negative index from turning into a
    // huge size_t. On false, text is left as it was.
    if (found == commands_.end() || index < 1 || static_cast<size_t>(index) > found->second.size())
        return false;
    text = found->second[static_cast<size_t>(index - 1)];
    return true;
}

void ControlState::noteInitVersion(int32_t version) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastInitVersion_ = version;
}

int32_t ControlState::lastInitVersion() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastInitVersion_;
}

void ControlState::setConnectFault(ConnectFault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    connectFault_ = std::move(fault);
}

std::optional<ConnectFault> ControlState::takeConnectFault() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<ConnectFault> fault = std::move(connectFault_);
    // A moved-from optional still holds a value, so without this reset the next call would hand
    // out an emptied fault.
    connectFault_.reset();
    return fault;
}

void ControlState::loseConnectionAfterRows(int32_t rows) {
    std::lock_guard<std::mutex> lock(mutex_);
    rowsBeforeLoss_ = rows;
}

// The count is the number of rows still let through: with 2 set, two calls answer false, the third
// answers true and puts back -1, which means nothing is armed.
bool ControlState::rowLosesConnection() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (rowsBeforeLoss_ < 0) return false;
    if (rowsBeforeLoss_ == 0) {
        rowsBeforeLoss_ = -1;
        return true;
    }
    --rowsBeforeLoss_;
    return false;
}

void ControlState::setCancelBusy(int32_t times) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelBusy_ = times;
}

bool ControlState::takeCancelBusy() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancelBusy_ <= 0) return false;
    --cancelBusy_;
    return true;
}

void ControlState::failNextAllocation(int32_t kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    allocationFaults_.insert(kind);
}

bool ControlState::takeAllocationFault(int32_t kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Arming a kind twice before it is taken still gives one failure, since the set holds each
    // kind once.
    return allocationFaults_.erase(kind) != 0;
}

void ControlState::refuseProperty(int32_t property) {
    std::lock_guard<std::mutex> lock(mutex_);
    refusedProperties_.insert(property);
}

bool ControlState::isPropertyRefused(int32_t property) {
    std::lock_guard<std::mutex> lock(mutex_);
    return refusedProperties_.count(property) != 0;
}

}  // namespace halden
