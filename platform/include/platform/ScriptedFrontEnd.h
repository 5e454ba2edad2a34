// ScriptedFrontEnd.h - the front end of tests: scripts that play the user of the dialogs the code
// shows, queued answers for its message boxes, and a record of everything that was shown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Abi.h"
#include "platform/DialogFrontEnd.h"

namespace platform {

class PLATFORM_API ScriptedFrontEnd : public DialogFrontEnd {
public:
    using DialogScript = std::function<void(RunningDialog&)>;

    struct ShownDialog {
        std::string templateName;
        std::string expectedName;  // the name of the script waiting when it came; empty: none waited
        bool scripted = false;     // a script played it
        std::u16string caption;
        std::vector<ControlState> atStart;  // after its initialisation
        std::vector<ControlState> atEnd;    // when its script was done
        intptr_t result = 0;
    };

    struct ShownBox {
        WindowHandle owner = nullptr;
        std::u16string text;
        std::u16string caption;
        uint32_t style = 0;
        int answer = 0;
    };

    // Queues the user's part of a dialog. Scripts are taken in order, each by the first dialog of
    // its template name (compared without regard to case); a dialog whose name is not the next
    // script's is cancelled, and the script keeps waiting. A script that returns while its
    // dialog still runs leaves it to be cancelled.
    void expectDialog(const std::string& templateName, DialogScript script);
    // Queues the answer of the next message box; a box with none queued gets its default button.
    void answerMessageBox(int button);

    std::vector<ShownDialog> dialogs() const;
    std::vector<ShownBox> messageBoxes() const;
    size_t pendingDialogs() const;
    size_t pendingAnswers() const;

    void runDialog(RunningDialog& dialog) override;
    int showMessageBox(const MessageBoxRequest& box) override;

private:
    mutable std::mutex lock_;
    std::deque<std::pair<std::string, DialogScript>> scripts_;
    std::deque<int> answers_;
    std::vector<ShownDialog> dialogs_;
    std::vector<ShownBox> boxes_;
};

}  // namespace platform
