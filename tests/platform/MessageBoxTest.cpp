// MessageBoxTest.cpp - message boxes: the buttons and default of each style, the answer with and
// without a front end, what the scripted front end records, and the owner and nesting inside a
// running dialog.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "platform/MessageBox.h"

namespace dialogtest {
namespace {

using namespace platform;

struct StyleCase {
    uint32_t style;
    std::vector<int> buttons;
    int defaultButton;
};

const StyleCase kStyles[] = {
    {MB_OK, {IDOK}, IDOK},
    {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
    {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES},
    {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
    {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES},  // no third button: the first
    {MB_RETRYCANCEL | MB_DEFBUTTON2, {IDRETRY, IDCANCEL}, IDCANCEL},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT},
    {0x7, {}, 0},
};

TEST(MessageBox, EachStyleHasItsButtonsAndDefault) {
    for (const auto& c : kStyles) {
        MessageBoxRequest box;
        box.style = c.style;
        EXPECT_EQ(box.buttons(), c.buttons) << std::hex << c.style;
        EXPECT_EQ(box.defaultButton(), c.defaultButton) << std::hex << c.style;
    }
}

TEST(MessageBox, WithoutAFrontEndTheDefaultButtonAnswers) {
    FrontEndScope none(nullptr);
    for (const auto& c : kStyles)
        EXPECT_EQ(messageBox(nullptr, u"text", u"caption", c.style), c.defaultButton) << std::hex << c.style;
    EXPECT_EQ(modalNesting(), 0);
}

TEST(MessageBox, TheScriptedFrontEndAnswersAndRecords) {
    ScriptedFrontEnd frontEnd;
    FrontEndScope installed(&frontEnd);
    frontEnd.answerMessageBox(IDNO);
    frontEnd.answerMessageBox(IDOK);  // not a button of the second box: its default counts
    EXPECT_EQ(messageBox(nullptr, u"Proceed?", u"Warning", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(messageBox(nullptr, u"Again?", u"Warning", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(messageBox(nullptr, static_cast<const char16_t*>(nullptr), nullptr, MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(messageBox(nullptr, u"never shown", u"x", 0xF), 0);

    auto boxes = frontEnd.messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, u"Proceed?");
    EXPECT_EQ(boxes[0].caption, u"Warning");
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[1].answer, IDOK);  // what the front end said, although IDNO counted
    EXPECT_EQ(boxes[2].text, u"");
    EXPECT_EQ(boxes[2].caption, u"Error");
    EXPECT_EQ(frontEnd.pendingAnswers(), 0u);
}

// A front end that looks at the process while its box is open.
class ObservingFrontEnd : public DialogFrontEnd {
public:
    void runDialog(RunningDialog& dialog) override {
        dialogWindow = dialog.window();
        boxAnswer = messageBox(activeWindow(), u"inside", u"box", MB_OKCANCEL);
        dialog.press(IDOK);
    }
    int showMessageBox(const MessageBoxRequest& box) override {
        owner = box.owner;
        nestingDuringBox = modalNesting();
        return IDCANCEL;
    }
    WindowHandle dialogWindow = nullptr;
    WindowHandle owner = nullptr;
    int nestingDuringBox = 0;
    int boxAnswer = 0;
};

TEST(MessageBox, ABoxOverARunningDialogIsOwnedByItAndNestsInIt) {
    ObservingFrontEnd frontEnd;
    FrontEndScope installed(&frontEnd);
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, recordingProc, 0), 1);
    EXPECT_NE(frontEnd.dialogWindow, nullptr);
    EXPECT_EQ(frontEnd.owner, frontEnd.dialogWindow);
    EXPECT_EQ(frontEnd.nestingDuringBox, 2);
    EXPECT_EQ(frontEnd.boxAnswer, IDCANCEL);
    EXPECT_EQ(modalNesting(), 0);
}

}  // namespace
}  // namespace dialogtest
