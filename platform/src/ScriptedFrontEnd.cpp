// ScriptedFrontEnd.cpp - playing queued scripts against the dialogs that are shown, answering
// message boxes from a queue, and recording both for the test to read.
#include "platform/ScriptedFrontEnd.h"

#include "platform/CRuntime.h"

namespace platform {

// Scripts are used strictly in the order queued: runDialog looks only at the front one, so a
// script whose dialog never appears holds back those behind it and keeps pendingDialogs above
// zero.
void ScriptedFrontEnd::expectDialog(const std::string& templateName, DialogScript script) {
    std::lock_guard<std::mutex> guard(lock_);
    scripts_.emplace_back(templateName, std::move(script));
}

void ScriptedFrontEnd::answerMessageBox(int button) {
    std::lock_guard<std::mutex> guard(lock_);
    answers_.push_back(button);
}

std::vector<ScriptedFrontEnd::ShownDialog> ScriptedFrontEnd::dialogs() const {
    std::lock_guard<std::mutex> guard(lock_);
    return dialogs_;
}

std::vector<ScriptedFrontEnd::ShownBox> ScriptedFrontEnd::messageBoxes() const {
    std::lock_guard<std::mutex> guard(lock_);
    return boxes_;
}

size_t ScriptedFrontEnd::pendingDialogs() const {
    std::lock_guard<std::mutex> guard(lock_);
    return scripts_.size();
}

size_t ScriptedFrontEnd::pendingAnswers() const {
    std::lock_guard<std::mutex> guard(lock_);
    return answers_.size();
}

void ScriptedFrontEnd::runDialog(RunningDialog& dialog) {
    ShownDialog shown;
    shown.templateName = dialog.templateName();
    shown.caption = dialog.caption();
    shown.atStart = dialog.controls();
    DialogScript script;
    size_t index = 0;
    {
        // The script runs without the lock: it may show message boxes and nested dialogs.
        std::lock_guard<std::mutex> guard(lock_);
        if (!scripts_.empty()) {
            shown.expectedName = scripts_.front().first;
            // Template names match without regard to case. On a mismatch the script stays queued
            // for a later dialog, and the record keeps the name that was expected beside the one
            // shown.
            if (crt::stricmp(shown.expectedName.c_str(), shown.templateName.c_str()) == 0) {
                script = std::move(scripts_.front().second);
                scripts_.pop_front();
                shown.scripted = true;
            }
        }
        // An index is kept rather than a reference, because a nested dialog run by the script
        // appends to dialogs_ and may move its elements.
        index = dialogs_.size();
        dialogs_.push_back(shown);
    }
    if (script) script(dialog);
    // A dialog that had no script, or whose script left it open, is cancelled here.
    if (!dialog.hasEnded()) dialog.cancel();
    std::lock_guard<std::mutex> guard(lock_);
    dialogs_[index].atEnd = dialog.controls();
    dialogs_[index].result = dialog.hasEnded() ? dialog.result() : IDCANCEL;
}

// The lock can be held throughout since no script runs here. With no answer queued the box gets
// its default button, and either way the answer given is recorded.
int ScriptedFrontEnd::showMessageBox(const MessageBoxRequest& box) {
    std::lock_guard<std::mutex> guard(lock_);
    int answer = box.defaultButton();
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    boxes_.push_back(ShownBox{box.owner, box.text, box.caption, box.style, answer});
    return answer;
}

}  // namespace platform
