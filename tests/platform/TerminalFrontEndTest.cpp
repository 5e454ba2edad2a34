// TerminalFrontEndTest.cpp - the command-line front end driven through files standing in for the
// terminal: dialogs listed and answered by commands, passwords never shown, boxes answered by
// number or name, and nothing read when the input is not a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "platform/MessageBox.h"
#include "platform/TerminalFrontEnd.h"

namespace dialogtest {
namespace {

using namespace platform;

// The tests script a whole session in advance: typed lines go into one temporary file, the front
// end reads them while a dialog or message box runs, and what it prints collects in a second file.
// FrontEndScope must be in place before runDialog or messageBox is called, and the screen is read
// once they return. Return values show which button ended the run, and the screen text shows what
// the user would have seen.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A terminal whose typed lines are given in advance and whose screen can be read afterwards.
class FakeTerminal {
public:
    // Writing leaves the file position at the end, so it is rewound for the front end to read from
    // the first typed line.
    explicit FakeTerminal(const std::string& typed, bool interactive = true)
        : in_(std::tmpfile()), out_(std::tmpfile()), frontEnd_(in_.get(), out_.get(), interactive) {
        std::fputs(typed.c_str(), in_.get());
        std::rewind(in_.get());
    }
    DialogFrontEnd* frontEnd() { return &frontEnd_; }
    // Rewinds before reading, so it can be called repeatedly and gives the whole output each time.
    std::string screen() {
        std::string text;
        std::rewind(out_.get());
        for (int c; (c = std::fgetc(out_.get())) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    // The order matters: both files are opened before the front end receives their raw pointers,
    // and closed only after it is destroyed.
    File in_;
    File out_;
    TerminalFrontEnd frontEnd_;
};

intptr_t runTestDialog(FakeTerminal& terminal) {
    FrontEndScope installed(terminal.frontEnd());
    return runDialog(testTemplate("TEST_DLG"), nullptr, recordingProc, 0);
}

TEST(TerminalFrontEnd, CommandsTypePressAndEndTheDialog) {
    // "106" without text makes the next line its value, so "secret" goes into the password control
    // and shows as six stars.
    FakeTerminal terminal("101 sa\npress 104\npress 999\n106\nsecret\nok\n");
    EXPECT_EQ(runTestDialog(terminal), 1);
    std::string screen = terminal.screen();
    EXPECT_NE(screen.find("== Test Dialog =="), std::string::npos) << screen;
    EXPECT_NE(screen.find("[101] sa"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[104] [x] Remember"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[105] <Apply> (disabled)"), std::string::npos) << screen;
    // An unknown control is reported and the session goes on, since the later lines still take
    // effect.
    EXPECT_NE(screen.find("not done: press 999"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[106] ******"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("secret"), std::string::npos) << "a password is never shown";
}

TEST(TerminalFrontEnd, ComboListsAreOpenedAndPicked) {
    // The list is empty until "open" makes the dialog procedure fill it, so "pick" has to follow.
    // Entries count from 0, so 1 is beta.
    FakeTerminal terminal("open 102\npick 102 1\nok\n");
    FrontEndScope installed(terminal.frontEnd());
    auto fillsOnOpen = [](WindowHandle dialog, uint32_t message, uintptr_t word, intptr_t longParam) DB_API -> intptr_t {
        if (message == WM_COMMAND && commandCode(word) == CBN_DROPDOWN) {
            sendItemMessage(dialog, kDatabaseCombo, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"alpha"));
            sendItemMessage(dialog, kDatabaseCombo, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"beta"));
        }
        if (message == WM_COMMAND && commandControlId(word) == IDOK) {
            char16_t picked[8];
            getItemText(dialog, kDatabaseCombo, picked, 8);
            // The result tells which entry was picked: 5 for beta, 6 for anything else.
            return endDialog(dialog, std::u16string(picked) == u"beta" ? 5 : 6);
        }
        return recordingProc(dialog, message, word, longParam);
    };
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, fillsOnOpen, 0), 5);
    EXPECT_NE(terminal.screen().find("{0 alpha | 1* beta}"), std::string::npos) << terminal.screen();
}

TEST(TerminalFrontEnd, TheEndOfInputCancels) {
    // No "ok" follows, so the dialog ends with 0 instead of the 1 that "ok" gives.
    FakeTerminal terminal("101 x\n");
    EXPECT_EQ(runTestDialog(terminal), 0);
}

TEST(TerminalFrontEnd, AnInputThatIsNoTerminalIsNeverRead) {
    // Had "ok" been read, the dialog would have returned 1. The box falls back to its default
    // button, here the second, No.
    FakeTerminal terminal("ok\n2\n", false);
    EXPECT_EQ(runTestDialog(terminal), 0);
    FrontEndScope installed(terminal.frontEnd());
    EXPECT_EQ(messageBox(nullptr, u"Proceed?", u"Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(terminal.screen(), "");
}

TEST(TerminalFrontEnd, BoxesAreAnsweredByNumberOrName) {
    struct Case {
        std::string typed;
        uint32_t style;
        int answer;
    };
    // A name may be shortened and in either case: "CAN" picks Cancel. An empty line takes the
    // default button. "9" matches no button and the input then ends, which leaves OK, the default.
    const Case cases[] = {
        {"2\n", MB_YESNO, IDNO},           {"y\n", MB_YESNO, IDYES},
        {"CAN\n", MB_YESNOCANCEL, IDCANCEL}, {"\n", MB_YESNO | MB_DEFBUTTON2, IDNO},
        {"9\n", MB_OKCANCEL, IDOK},        {"", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const auto& c : cases) {
        FakeTerminal terminal(c.typed);
        FrontEndScope installed(terminal.frontEnd());
        EXPECT_EQ(messageBox(nullptr, u"Warning: 120 records.", u"Estimating", c.style), c.answer) << c.typed;
        std::string screen = terminal.screen();
        EXPECT_NE(screen.find("== Estimating ==\nWarning: 120 records."), std::string::npos) << screen;
    }
}

}  // namespace
}  // namespace dialogtest
