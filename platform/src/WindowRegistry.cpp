// WindowRegistry.cpp - which window handles are live, the running dialogs of each thread (the
// innermost is the thread's active window), the count of open modal windows and the queues of
// posted messages.
#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "WindowModel.h"

namespace platform {

namespace {

// One process-wide record behind a single mutex, which each function using it holds for its own
// short step. openDialog enters a dialog and its controls together and closeDialog takes them out
// again, so a handle can be looked up as a bare pointer value before anything reads through it.
// The dialog and control lookups build on liveWindow, and the posted queues, though stored in the
// dialogs, are changed here under the same mutex.
struct Registry {
    std::mutex lock;
    std::unordered_set<Window*> live;
    std::vector<DialogWindow*> running;  // in the order they opened, every thread's
    int modal = 0;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void openDialog(DialogWindow* dialog) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.live.insert(dialog);
    for (auto& control : dialog->controls) r.live.insert(control.get());
    r.running.push_back(dialog);
    ++r.modal;
}

void closeDialog(DialogWindow* dialog) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.live.erase(dialog);
    for (auto& control : dialog->controls) r.live.erase(control.get());
    // Removed by value, not popped: with A1, B1, A2 running on threads A and B, B1 can close while
    // A2 stays last.
    r.running.erase(std::remove(r.running.begin(), r.running.end(), dialog), r.running.end());
    dialog->posted.clear();
    --r.modal;
}

void enterModal() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Adds to the count that open dialogs also raise, whatever their thread: two dialogs and one
    // enterModal make 3, until a matching leaveModal.
    ++r.modal;
}

void leaveModal() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    --r.modal;
}

int modalNesting() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.modal;
}

WindowHandle activeWindow() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto self = std::this_thread::get_id();
    // Newest first: with A1, B1, A2 running, thread A gets A2, while thread B passes over it to
    // B1.
    for (auto it = r.running.rbegin(); it != r.running.rend(); ++it)
        if ((*it)->thread == self) return *it;
    return nullptr;
}

Window* liveWindow(WindowHandle handle) {
    if (handle == nullptr) return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.live.count(handle) != 0 ? handle : nullptr;
}

DialogWindow* liveDialog(WindowHandle handle) {
    // liveWindow locks the non-recursive mutex itself, so it must not be called with that mutex
    // held.
    Window* window = liveWindow(handle);
    return window != nullptr && window->isDialog ? static_cast<DialogWindow*>(window) : nullptr;
}

ControlWindow* liveControl(WindowHandle handle) {
    Window* window = liveWindow(handle);
    return window != nullptr && !window->isDialog ? static_cast<ControlWindow*>(window) : nullptr;
}

DialogWindow* dialogOfWindow(WindowHandle handle) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return nullptr;
    return window->isDialog ? static_cast<DialogWindow*>(window) : static_cast<ControlWindow*>(window)->dialog;
}

ControlWindow* controlOf(DialogWindow* dialog, int id) {
    if (dialog == nullptr) return nullptr;
    // The first match wins if ids repeat; no lock is taken here.
    for (auto& control : dialog->controls)
        if (control->id == id) return control.get();
    return nullptr;
}

bool queuePosted(DialogWindow* dialog, const PostedMessage& message) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // The set is asked first, so `ended` is read only through a pointer that is still registered.
    if (r.live.count(dialog) == 0 || dialog->ended) return false;
    dialog->posted.push_back(message);
    return true;
}

bool takePosted(DialogWindow* dialog, PostedMessage& message) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (dialog->posted.empty()) return false;
    message = dialog->posted.front();
    dialog->posted.pop_front();
    return true;
}

void dropPosted(DialogWindow* dialog) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    dialog->posted.clear();
}

}  // namespace platform
