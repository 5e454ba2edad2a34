// DialogRunnerTest.cpp - a dialog's life through the runner: initialisation, the user's actions
// as notifications, a posted private message, the result, cancelling, and stale handles.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "platform/DialogFrontEnd.h"

namespace dialogtest {
namespace {

using namespace platform;

// Plays a user against test dialogs and checks the result, the messages the procedure received and
// what the front end noted down. A script is queued with expectDialog before runDialog, because it
// runs inside that call while the dialog is open. The procedures here differ in how they answer:
// some end the dialog, some ignore everything, some keep posting. Those that record share the
// events() list, which the fixture empties before each test, so a test reads it only after its own
// run.
constexpr uint32_t kFillList = WM_USER + 40;

// What the logon-like procedure reads from and writes back to its caller.
struct LogonValues {
    char16_t name[32] = u"initial";
    char16_t database[32] = u"";
    bool remember = false;
};

// A procedure in the manner of a logon dialog: it fills the database list from a posted message
// when the list is opened empty, and enables Apply while the name field has text.
intptr_t DB_API logonProc(WindowHandle dialog, uint32_t message, uintptr_t word, intptr_t longParam) {
    // The caller's pointer arrives only with WM_INITDIALOG, so it is kept here for the later
    // commands. The struct must outlive the run, and two dialogs using this procedure at once
    // would share the one pointer.
    static LogonValues* values = nullptr;
    recordEvent(message, word);
    if (message == WM_INITDIALOG) {
        values = reinterpret_cast<LogonValues*>(longParam);
        // This raises EN_UPDATE and EN_CHANGE inside the initialisation, before any control has
        // the focus.
        setItemText(dialog, kNameEdit, values->name);
        return 1;
    }
    if (message == kFillList) {
        // The word of this private message carries the id of the list to fill, put there by the
        // postMessage call below.
        sendItemMessage(dialog, static_cast<int>(word), CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"alpha"));
        sendItemMessage(dialog, static_cast<int>(word), CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"beta"));
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    int id = commandControlId(word);
    uint16_t code = commandCode(word);
    // The count check keeps a second opening from adding the rows again. Posting instead of
    // filling here lets the drop-down notification return first.
    if (id == kDatabaseCombo && code == CBN_DROPDOWN &&
        sendItemMessage(dialog, kDatabaseCombo, CB_GETCOUNT, 0, 0) == 0)
        postMessage(dialog, kFillList, kDatabaseCombo, 0);
    // The focus test tells typing from the procedure's own setItemText. Without it the initial
    // text would already enable Apply.
    if (id == kNameEdit && code == EN_CHANGE && focusedWindow() == dialogItem(dialog, kNameEdit)) {
        // Only whether there is any text matters, so the buffer may be shorter than the name.
        char16_t text[8];
        enableWindow(dialogItem(dialog, kApplyButton), getItemText(dialog, kNameEdit, text, 8) > 0);
    }
    if (id == IDOK) {
        // The fields must be read before endDialog, since an ended dialog answers with empty text.
        // The limit of 32 matches the arrays in LogonValues.
        getItemText(dialog, kNameEdit, values->name, 32);
        getItemText(dialog, kDatabaseCombo, values->database, 32);
        values->remember = buttonCheckState(dialog, kRememberCheck) == BST_CHECKED;
        return endDialog(dialog, 1);
    }
    if (id == IDCANCEL) return endDialog(dialog, 0);
    return 0;
}

class DialogRunner : public DialogTest {};

// Walks one dialog from opening to OK, then checks the values handed back, the exact message order
// and the front end's record.
TEST_F(DialogRunner, ScriptedUserTypesOpensAListFilledByAPostedMessageAndPressesOk) {
    LogonValues values;
    // The name is given in lower case while the template is TEST_DLG, so the script is found only
    // if case is ignored.
    frontEnd.expectDialog("test_dlg", [](RunningDialog& d) {
        EXPECT_EQ(d.caption(), u"Test Dialog");
        EXPECT_EQ(d.text(kNameEdit), u"initial");
        EXPECT_EQ(d.focusedId(), kNameEdit);
        // Apply is still disabled although the field holds "initial", because that text was set
        // without the focus.
        EXPECT_FALSE(d.isEnabled(kApplyButton));
        EXPECT_TRUE(d.type(kNameEdit, u"sa"));
        EXPECT_TRUE(d.isEnabled(kApplyButton));
        EXPECT_TRUE(d.dropDown(kDatabaseCombo));
        EXPECT_TRUE(d.isDroppedDown(kDatabaseCombo));
        // The rows come from a posted message, so this holds only if dropDown delivers posted
        // messages before it returns.
        EXPECT_EQ(d.items(kDatabaseCombo), (std::vector<std::u16string>{u"alpha", u"beta"}));
        // Rows count from zero, so 1 picks "beta"; choosing also closes the list.
        EXPECT_TRUE(d.choose(kDatabaseCombo, 1));
        EXPECT_FALSE(d.isDroppedDown(kDatabaseCombo));
        EXPECT_EQ(d.text(kDatabaseCombo), u"beta");
        EXPECT_TRUE(d.press(kRememberCheck));
        EXPECT_TRUE(d.press(IDOK));
        EXPECT_TRUE(d.hasEnded());
    });

    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, logonProc, reinterpret_cast<intptr_t>(&values)), 1);

    EXPECT_EQ(std::u16string(values.name), u"sa");
    EXPECT_EQ(std::u16string(values.database), u"beta");
    EXPECT_TRUE(values.remember);
    // The comparison is exact, so an extra, missing or reordered message fails the test. The check
    // box and OK appear only with BN_CLICKED; that the focus moved on shows in the combo's
    // CBN_KILLFOCUS.
    const std::vector<Event> expected = {
        {WM_INITDIALOG, -1, 0},
        command(kNameEdit, EN_UPDATE),  // the procedure's own setItemText
        command(kNameEdit, EN_CHANGE),
        command(kNameEdit, EN_SETFOCUS),  // the first tab stop, as the initialisation asked
        command(kNameEdit, EN_UPDATE),    // typing
        command(kNameEdit, EN_CHANGE),
        command(kNameEdit, EN_KILLFOCUS),
        command(kDatabaseCombo, CBN_SETFOCUS),
        command(kDatabaseCombo, CBN_DROPDOWN),
        {kFillList, -1, 0},
        command(kDatabaseCombo, CBN_SELCHANGE),
        command(kDatabaseCombo, CBN_SELENDOK),
        command(kDatabaseCombo, CBN_CLOSEUP),
        command(kDatabaseCombo, CBN_KILLFOCUS),
        command(kRememberCheck, BN_CLICKED),
        command(IDOK, BN_CLICKED),
    };
    EXPECT_EQ(events(), expected);

    // The snapshots are indexed by position, not by control id: entry 1 is the name field and
    // entry 4 the check box. The one at the start already holds the text set during WM_INITDIALOG.
    auto shown = frontEnd.dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].scripted);
    EXPECT_EQ(shown[0].templateName, "TEST_DLG");
    EXPECT_EQ(shown[0].result, 1);
    EXPECT_EQ(shown[0].atStart[1].text, u"initial");
    EXPECT_EQ(shown[0].atEnd[1].text, u"sa");
    EXPECT_TRUE(shown[0].atEnd[4].checked);
}

TEST_F(DialogRunner, WithoutAFrontEndTheDialogIsCancelled) {
    // Replaces the fixture's front end for this test, which is why the fixture's own has seen no
    // dialog at the end.
    FrontEndScope none(nullptr);
    LogonValues values;
    // The 0 is logonProc's answer to IDCANCEL, not a failure to run; the last recorded event
    // confirms it.
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, logonProc, reinterpret_cast<intptr_t>(&values)), 0);
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().back(), command(IDCANCEL, BN_CLICKED));
    EXPECT_TRUE(frontEnd.dialogs().empty());
}

TEST_F(DialogRunner, AScriptReturningEarlyLeavesTheDialogToBeCancelled) {
    frontEnd.expectDialog("TEST_DLG", [](RunningDialog& d) { d.type(kNameEdit, u"x"); });
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, recordingProc, 0), 0);
    EXPECT_EQ(frontEnd.dialogs().at(0).result, 0);
}

intptr_t DB_API ignoresEverything(WindowHandle, uint32_t message, uintptr_t word, intptr_t) {
    recordEvent(message, word);
    return 0;
}

// The procedure sees the cancel command but does not call endDialog, so the runner closes the
// dialog itself and answers IDCANCEL rather than a value chosen by the procedure.
TEST_F(DialogRunner, AProcedureThatNeverEndsItsDialogIsClosedWithCancel) {
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, ignoresEverything, 0), IDCANCEL);
    EXPECT_EQ(events().back(), command(IDCANCEL, BN_CLICKED));
}

TEST_F(DialogRunner, CannotRunWithoutATemplateOrAProcedure) {
    // Failure has its own result, kDialogFailed, and the procedure is not called even for
    // WM_INITDIALOG.
    EXPECT_EQ(runDialog(nullptr, nullptr, recordingProc, 0), kDialogFailed);
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, nullptr, 0), kDialogFailed);
    EXPECT_TRUE(events().empty());
}

// Ends the dialog while it is still being initialised; the later return of 0 does not affect the
// result of 7.
intptr_t DB_API endsAtOnce(WindowHandle dialog, uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_INITDIALOG) endDialog(dialog, 7);
    return 0;
}

TEST_F(DialogRunner, ADialogEndedDuringItsInitialisationNeverReachesTheFrontEnd) {
    frontEnd.expectDialog("TEST_DLG", [](RunningDialog&) { ADD_FAILURE() << "the script must not run"; });
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, endsAtOnce, 0), 7);
    // The script was not used up, so it still counts as pending.
    EXPECT_EQ(frontEnd.pendingDialogs(), 1u);
}

intptr_t DB_API focusesOk(WindowHandle dialog, uint32_t message, uintptr_t word, intptr_t longParam) {
    if (message == WM_INITDIALOG) {
        setFocus(dialogItem(dialog, IDOK));
        return 0;  // the procedure has placed the focus itself
    }
    // Everything but the initialisation goes to recordingProc, which ends the dialog with 1 on OK.
    return recordingProc(dialog, message, word, longParam);
}

TEST_F(DialogRunner, InitialisationAnsweringZeroKeepsTheFocusTheProcedureSet) {
    frontEnd.expectDialog("TEST_DLG", [](RunningDialog& d) {
        EXPECT_EQ(d.focusedId(), IDOK);
        d.press(IDOK);
    });
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, focusesOk, 0), 1);
}

// A script is matched by name and not merely taken as the next in line: the unmatched dialog is
// cancelled, noted as unscripted with the name that was expected, and the script stays queued.
TEST_F(DialogRunner, ADialogOfAnotherNameIsCancelledAndTheScriptKeepsWaiting) {
    frontEnd.expectDialog("OTHER_DLG", [](RunningDialog&) { ADD_FAILURE() << "wrong dialog scripted"; });
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, recordingProc, 0), 0);
    auto shown = frontEnd.dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].scripted);
    EXPECT_EQ(shown[0].expectedName, "OTHER_DLG");
    EXPECT_EQ(frontEnd.pendingDialogs(), 1u);
}

TEST_F(DialogRunner, ActiveWindowAndNestingFollowTheRunningDialog) {
    WindowHandle seen = nullptr;
    EXPECT_EQ(activeWindow(), nullptr);
    EXPECT_EQ(modalNesting(), 0);
    withTestDialog([&](RunningDialog& d) {
        seen = d.window();
        EXPECT_EQ(activeWindow(), d.window());
        EXPECT_EQ(modalNesting(), 1);
        EXPECT_EQ(focusedWindow(), dialogItem(d.window(), kNameEdit));
        // Given a control's handle, the answer is the name of the dialog that holds it.
        EXPECT_STREQ(dialogNameOf(dialogItem(d.window(), kNameEdit)), "TEST_DLG");
        d.press(IDOK);
    });
    // Proves that the script ran; otherwise the checks inside it could be skipped unnoticed.
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(activeWindow(), nullptr);
    EXPECT_EQ(modalNesting(), 0);
}

TEST_F(DialogRunner, HandlesOfAnEndedDialogAnswerLikeMissingWindows) {
    WindowHandle dialog = nullptr;
    WindowHandle edit = nullptr;
    withTestDialog([&](RunningDialog& d) {
        dialog = d.window();
        edit = dialogItem(dialog, kNameEdit);
        d.press(IDOK);
    });
    // Filled beforehand so that the check on buffer[0] shows the failed call really wrote an empty
    // string.
    char16_t buffer[8] = u"junk";
    EXPECT_EQ(getItemText(dialog, kNameEdit, buffer, 8), 0u);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_FALSE(setItemText(dialog, kNameEdit, u"x"));
    EXPECT_EQ(sendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(sendItemMessage(dialog, kDatabaseCombo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(postMessage(dialog, kFillList, 0, 0));
    EXPECT_FALSE(endDialog(dialog, 3));
    EXPECT_EQ(dialogItem(dialog, kNameEdit), nullptr);
    EXPECT_FALSE(isWindowEnabled(edit));
    EXPECT_EQ(setFocus(edit), nullptr);
    // A window that is gone answers IDC_STATIC as its id, not 0.
    EXPECT_EQ(controlIdOf(edit), IDC_STATIC);
    EXPECT_EQ(dialogNameOf(dialog), nullptr);
}

// Posts first and ends second, so the message is still waiting when the dialog is over.
intptr_t DB_API postsThenEnds(WindowHandle dialog, uint32_t message, uintptr_t word, intptr_t) {
    recordEvent(message, word);
    if (message == WM_COMMAND && commandControlId(word) == IDOK) {
        postMessage(dialog, kFillList, 0, 0);
        endDialog(dialog, 1);
    }
    return 0;
}

TEST_F(DialogRunner, MessagesPostedBeforeTheEndAreDropped) {
    frontEnd.expectDialog("TEST_DLG", [](RunningDialog& d) {
        d.press(IDOK);
        EXPECT_FALSE(d.press(IDOK));  // an ended dialog takes no more actions
    });
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, postsThenEnds, 0), 1);
    // postsThenEnds records whatever it receives, so a delivered kFillList would show up here.
    for (const Event& e : events()) EXPECT_NE(e.message, kFillList);
}

constexpr uint32_t kAgain = WM_USER + 41;

intptr_t DB_API postsForever(WindowHandle dialog, uint32_t message, uintptr_t word, intptr_t longParam) {
    // Opening the list starts the chain, and each kAgain delivered posts the next, so the queue
    // never runs empty.
    if (message == kAgain || (message == WM_COMMAND && commandCode(word) == CBN_DROPDOWN)) {
        events().push_back(Event{kAgain, -1, 0});
        postMessage(dialog, kAgain, 0, 0);
        return 1;
    }
    return recordingProc(dialog, message, word, longParam);
}

// If posted messages were handled until none were left, dropDown would never return. OK must still
// get through while a kAgain is waiting.
TEST_F(DialogRunner, AProcedureThatAlwaysPostsAgainDoesNotStallTheFrontEnd) {
    frontEnd.expectDialog("TEST_DLG", [](RunningDialog& d) {
        EXPECT_TRUE(d.dropDown(kDatabaseCombo));  // returns although the procedure keeps posting
        EXPECT_TRUE(d.press(IDOK));
    });
    EXPECT_EQ(runDialog(testTemplate("TEST_DLG"), nullptr, postsForever, 0), 1);
}

}  // namespace
}  // namespace dialogtest
