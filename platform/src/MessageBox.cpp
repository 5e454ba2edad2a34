// MessageBox.cpp - showing a message box through the front end, counted as an open modal window,
// with the default button as the answer when there is no front end or its answer is not a button.
#include <algorithm>

#include "WindowModel.h"
#include "platform/DialogFrontEnd.h"
#include "platform/MessageBox.h"

namespace platform {

namespace {

class ModalBox {
public:
    ModalBox() { enterModal(); }
    ~ModalBox() { leaveModal(); }
    ModalBox(const ModalBox&) = delete;
    ModalBox& operator=(const ModalBox&) = delete;
};

}  // namespace

int showMessageBoxRequest(MessageBoxRequest& box) {
    std::vector<int> buttons = box.buttons();
    if (buttons.empty()) return 0;
    box.owner = liveWindow(box.owner);
    ModalBox modal;
    DialogFrontEnd* frontEnd = dialogFrontEnd();
    if (frontEnd == nullptr) return box.defaultButton();
    int answer = frontEnd->showMessageBox(box);
    return std::find(buttons.begin(), buttons.end(), answer) != buttons.end() ? answer : box.defaultButton();
}

int messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, uint32_t style) {
    MessageBoxRequest box;
    box.owner = owner;
    box.text = text != nullptr ? text : u"";
    box.caption = caption != nullptr ? caption : kDefaultBoxCaption;
    box.style = style;
    return showMessageBoxRequest(box);
}

}  // namespace platform
