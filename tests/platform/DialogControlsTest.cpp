// DialogControlsTest.cpp - what the controls of a running dialog do with the messages a
// procedure sends and with the user's actions: items, selection, texts and their limits, checks,
// focus order, and the actions a user cannot take.
#include <gtest/gtest.h>

#include <functional>

#include "AnsiCodePageScope.h"
#include "DialogTestSupport.h"
#include "platform/DialogFrontEnd.h"
#include "platform/MessageBox.h"

namespace dialogtest {
namespace {

using namespace platform;

// Drives a running test dialog from two sides: with messages, as its procedure would send them,
// and with user actions through RunningDialog. A test body runs inside the open dialog, which is
// closed with OK afterwards. Notifications gather in one growing list, so a test notes its size
// before an action and then compares what was added. Message parameters carry texts and output
// buffers as pointers cast to integers, so the storage behind them has to last for the call.
intptr_t text(const char16_t* t) { return reinterpret_cast<intptr_t>(t); }

class DialogControls : public DialogTest {
protected:
    // Runs `body` inside the test dialog, then presses OK.
    void inDialog(const std::function<void(WindowHandle, RunningDialog&)>& body) {
        // The OK press comes after the body, so a body must leave the dialog open and its OK
        // button usable. The call returns once the dialog has ended, and the result 1 shows that
        // it ended through that press.
        intptr_t result = withTestDialog([&](RunningDialog& d) {
            body(d.window(), d);
            d.press(IDOK);
        });
        EXPECT_EQ(result, 1);
    }

    static std::vector<Event> since(size_t mark) {
        // Copies the events from mark onwards: with mark 5 and seven events recorded, the last
        // two. mark has to be an earlier size of the same list, so the list must not be cleared in
        // between.
        return std::vector<Event>(events().begin() + static_cast<ptrdiff_t>(mark), events().end());
    }
};

TEST_F(DialogControls, ComboBoxItemsSelectionAndEditField) {
    inDialog([](WindowHandle dlg, RunningDialog& d) {
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_ADDSTRING, 0, text(u"b")), 0);
        // "a" lands after "b", so this box keeps the order of adding; the sorted boxes have a test
        // of their own.
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_ADDSTRING, 0, text(u"a")), 1);
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_INSERTSTRING, 0, text(u"first")), 0);
        // Position 9 is past the end of three items. The insertion is refused and not moved to the
        // end, as the count of 3 confirms.
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_INSERTSTRING, 9, text(u"x")), CB_ERR);
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_SETCURSEL, 2, 0), 2);
        // The order is now first, b, a, so index 2 puts "a" in the edit field.
        EXPECT_EQ(d.text(kDatabaseCombo), u"a");
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETCURSEL, 0, 0), 2);
        // A start of -1 searches from the first item, and "B" finds "b" because case is ignored.
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_FINDSTRINGEXACT, static_cast<uintptr_t>(-1), text(u"B")), 1);
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETLBTEXTLEN, 0, 0), 5);
        char16_t item[8] = {};
        // The answer 5 leaves out the terminator, which is written as well, so the buffer needs at
        // least 6 units.
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETLBTEXT, 0, text(item)), 5);
        EXPECT_EQ(std::u16string(item), u"first");
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETLBTEXT, 7, text(item)), CB_ERR);
        // Deleting an item before the selection keeps the same item selected.
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_DELETESTRING, 0, 0), 2);
        // The remaining items are b and a, so the selected "a" moves from index 2 to 1.
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETCURSEL, 0, 0), 1);
        // Selecting nothing (or past the end) answers CB_ERR and clears the edit field.
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_SETCURSEL, 5, 0), CB_ERR);
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(d.text(kDatabaseCombo), u"");
        // Typed text stands in the edit field without any item selected, and the reset below has
        // to clear it along with the items.
        EXPECT_TRUE(setItemText(dlg, kDatabaseCombo, u"typed"));
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_RESETCONTENT, 0, 0), 0);
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(d.text(kDatabaseCombo), u"");
    });
}

TEST_F(DialogControls, SortedBoxesInsertInOrderWithoutRegardToCase) {
    inDialog([](WindowHandle dlg, RunningDialog& d) {
        for (int id : {kSortedPickList, kSortedList}) {
            // Combo boxes and list boxes use different message numbers for the same operation, so
            // the message is chosen by control.
            uint32_t add = id == kSortedPickList ? CB_ADDSTRING : LB_ADDSTRING;
            EXPECT_EQ(sendItemMessage(dlg, id, add, 0, text(u"b")), 0) << id;
            // "C" goes after "b" only because case is ignored; by character code it would come
            // first.
            EXPECT_EQ(sendItemMessage(dlg, id, add, 0, text(u"C")), 1) << id;
            // The answer is the index where the item landed, not the last one, so callers must use
            // it and not assume an append.
            EXPECT_EQ(sendItemMessage(dlg, id, add, 0, text(u"a")), 0) << id;
            EXPECT_EQ(d.items(id), (std::vector<std::u16string>{u"a", u"b", u"C"})) << id;
        }
        // A drop-down list has no edit field: its text selects an item, or fails.
        EXPECT_TRUE(setItemText(dlg, kSortedPickList, u"B"));
        EXPECT_EQ(d.selection(kSortedPickList), 1);
        // The text reads back in the item's own spelling, "b", not as the "B" that was asked for.
        EXPECT_EQ(d.text(kSortedPickList), u"b");
        EXPECT_FALSE(setItemText(dlg, kSortedPickList, u"zz"));
        EXPECT_FALSE(d.type(kSortedPickList, u"b"));
    });
}

TEST_F(DialogControls, ListBoxItemsSelectionAndTabStops) {
    inDialog([](WindowHandle dlg, RunningDialog& d) {
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_ADDSTRING, 0, text(u"one\t1")), 0);
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_ADDSTRING, 0, text(u"two\t2")), 1);
        // Position -1 appends, here at index 2.
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_INSERTSTRING, static_cast<uintptr_t>(-1), text(u"three")), 2);
        // With three items, 3 would be the end and 4 is already out of range.
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_INSERTSTRING, 4, text(u"x")), LB_ERR);
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_SETCURSEL, 1, 0), 1);
        // Replacing the selected row by deleting and inserting it, then selecting it again.
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_DELETESTRING, 1, 0), 2);
        // Deleting the selected row leaves nothing selected; the selection does not pass to a
        // neighbour. That is why the row has to be selected again after it is put back.
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_GETCURSEL, 0, 0), LB_ERR);
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_INSERTSTRING, 1, text(u"two\t22")), 1);
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_SETCURSEL, 1, 0), 1);
        // The tab counts as one character: "two", the tab and "22" make 6.
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_GETTEXTLEN, 1, 0), 6);
        char16_t row[16] = {};
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_GETTEXT, 1, text(row)), 6);
        EXPECT_EQ(std::u16string(row), u"two\t22");
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_GETCOUNT, 0, 0), 3);
        int stops[] = {120};
        EXPECT_EQ(sendItemMessage(dlg, kRowList, LB_SETTABSTOPS, 1, reinterpret_cast<intptr_t>(stops)), 1);
        // On Windows a list box takes tab stops only when it has the LBS_USETABSTOPS style; the
        // sorted list answers 0 for the same request.
        EXPECT_EQ(sendItemMessage(dlg, kSortedList, LB_SETTABSTOPS, 1, reinterpret_cast<intptr_t>(stops)), 0);
        sendItemMessage(dlg, kRowList, LB_RESETCONTENT, 0, 0);
        EXPECT_TRUE(d.items(kRowList).empty());
        EXPECT_EQ(d.selection(kRowList), -1);
    });
}

TEST_F(DialogControls, PickingInAListNotifiesOnlyANotifyingBoxAndOnlyOnChange) {
    inDialog([this](WindowHandle dlg, RunningDialog& d) {
        for (int id : {kRowList, kSortedList}) {
            sendItemMessage(dlg, id, LB_ADDSTRING, 0, text(u"a"));
            sendItemMessage(dlg, id, LB_ADDSTRING, 0, text(u"b"));
        }
        // Taken after the boxes are filled, so that only what the picks cause is compared.
        size_t mark = events().size();
        EXPECT_TRUE(d.choose(kRowList, 1));
        // Picking the row that is already selected succeeds but adds no event.
        EXPECT_TRUE(d.choose(kRowList, 1));
        EXPECT_TRUE(d.choose(kSortedList, 0));
        EXPECT_EQ(d.selection(kSortedList), 0);
        // The name field holds the focus when the dialog opens, so its loss comes first. The
        // sorted list reports the focus but no LBN_SELCHANGE, although its selection did change.
        const std::vector<Event> expected = {
            command(kNameEdit, EN_KILLFOCUS), command(kRowList, LBN_SETFOCUS),
            command(kRowList, LBN_SELCHANGE), command(kRowList, LBN_KILLFOCUS),
            command(kSortedList, LBN_SETFOCUS),
        };
        EXPECT_EQ(since(mark), expected);
    });
}

TEST_F(DialogControls, DropDownShownByTheProcedureAndClosedByLosingTheFocus) {
    inDialog([this](WindowHandle dlg, RunningDialog& d) {
        size_t mark = events().size();
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_SHOWDROPDOWN, 1, 0), 1);
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETDROPPEDSTATE, 0, 0), 1);
        // The answer is 1 for hiding as well as for showing, so the state has to be asked for
        // separately.
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_SHOWDROPDOWN, 0, 0), 1);
        EXPECT_EQ(sendItemMessage(dlg, kDatabaseCombo, CB_GETDROPPEDSTATE, 0, 0), 0);
        // Opening and closing by message sends just these two notifications: no focus moves and no
        // selection is cancelled.
        EXPECT_EQ(since(mark), (std::vector<Event>{command(kDatabaseCombo, CBN_DROPDOWN),
                                                   command(kDatabaseCombo, CBN_CLOSEUP)}));
        EXPECT_TRUE(d.dropDown(kDatabaseCombo));
        mark = events().size();
        EXPECT_TRUE(d.focus(kNameEdit));
        EXPECT_FALSE(d.isDroppedDown(kDatabaseCombo));
        // The order matters to a procedure: the list is cancelled and closed before the combo box
        // reports losing the focus, and only then does the next control report gaining it.
        const std::vector<Event> expected = {
            command(kDatabaseCombo, CBN_SELENDCANCEL), command(kDatabaseCombo, CBN_CLOSEUP),
            command(kDatabaseCombo, CBN_KILLFOCUS), command(kNameEdit, EN_SETFOCUS),
        };
        EXPECT_EQ(since(mark), expected);
        EXPECT_TRUE(d.dropDown(kDatabaseCombo));
        EXPECT_TRUE(d.closeDropDown(kDatabaseCombo));
        EXPECT_EQ(events().back(), command(kDatabaseCombo, CBN_CLOSEUP));
    });
}

TEST_F(DialogControls, ItemTextsAreCutToTheBufferAndTerminated) {
    inDialog([](WindowHandle dlg, RunningDialog&) {
        EXPECT_TRUE(setItemText(dlg, kNameEdit, u"abcdef"));
        struct Case {
            size_t size;
            size_t count;
            std::u16string text;
        };
        // The size includes the terminator: 4 leaves room for "abc", 7 fits all six characters
        // exactly, and 1 leaves room for the terminator alone.
        const Case cases[] = {{4, 3, u"abc"}, {7, 6, u"abcdef"}, {32, 6, u"abcdef"}, {1, 0, u""}};
        for (const auto& c : cases) {
            char16_t buffer[32];
            // The fill makes a missing terminator visible, since the string read back would run on
            // into '#'.
            std::fill(std::begin(buffer), std::end(buffer), u'#');
            EXPECT_EQ(getItemText(dlg, kNameEdit, buffer, c.size), c.count) << c.size;
            EXPECT_EQ(std::u16string(buffer), c.text) << c.size;
        }
        char16_t untouched[2] = {u'#', u'#'};
        // With size 0 there is no room even for a terminator, so nothing may be written.
        EXPECT_EQ(getItemText(dlg, kNameEdit, untouched, 0), 0u);
        EXPECT_EQ(untouched[0], u'#');
        // The cast picks the UTF-16 overload; a bare nullptr would fit the narrow one too.
        EXPECT_EQ(getItemText(dlg, kNameEdit, static_cast<char16_t*>(nullptr), 8), 0u);
        char16_t missing[4] = u"abc";
        EXPECT_EQ(getItemText(dlg, 999, missing, 4), 0u);
        // A missing control still leaves an empty, terminated text, so a caller that ignores the
        // count does not read old contents.
        EXPECT_EQ(missing[0], u'\0');
        EXPECT_FALSE(setItemText(dlg, 999, u"x"));
        EXPECT_EQ(sendItemMessage(dlg, kNameEdit, WM_GETTEXTLENGTH, 0, 0), 6);
    });
}

TEST_F(DialogControls, TypingStopsAtTheEditLimitWhileTheProcedureMaySetMore) {
    inDialog([](WindowHandle dlg, RunningDialog& d) {
        std::u16string password(300, u'p');
        // All 300 characters arrive, so no smaller limit applies to this field by default.
        EXPECT_TRUE(d.type(kPasswordEdit, password));
        EXPECT_EQ(d.text(kPasswordEdit), password);
        sendItemMessage(dlg, kNameEdit, EM_LIMITTEXT, 5, 0);
        // Typing answers true although "fgh" is dropped, so the result does not tell whether the
        // text was cut.
        EXPECT_TRUE(d.type(kNameEdit, u"abcdefgh"));
        EXPECT_EQ(d.text(kNameEdit), u"abcde");
        // The limit of 5 binds the user's typing only: a text set by the procedure goes in whole
        // and is not cut afterwards.
        EXPECT_TRUE(setItemText(dlg, kNameEdit, u"abcdefgh"));
        EXPECT_EQ(d.text(kNameEdit), u"abcdefgh");
    });
}

TEST_F(DialogControls, CheckBoxesByTheProcedureAndByTheUser) {
    inDialog([this](WindowHandle dlg, RunningDialog& d) {
        EXPECT_EQ(buttonCheckState(dlg, kRememberCheck), BST_UNCHECKED);
        size_t mark = events().size();
        EXPECT_TRUE(checkButton(dlg, kRememberCheck, BST_CHECKED));
        EXPECT_TRUE(d.isChecked(kRememberCheck));
        EXPECT_TRUE(since(mark).empty());  // setting a check sends nothing
        // setChecked asks for a state and clicks only when the box is not in it yet, while press
        // always clicks.
        EXPECT_TRUE(d.setChecked(kRememberCheck, true));
        EXPECT_TRUE(since(mark).empty());  // already checked: no click
        EXPECT_TRUE(d.press(kRememberCheck));
        // The press flips a checked box back to unchecked without any help from the test.
        EXPECT_EQ(buttonCheckState(dlg, kRememberCheck), BST_UNCHECKED);
        EXPECT_EQ(events().back(), command(kRememberCheck, BN_CLICKED));
        sendItemMessage(dlg, kRememberCheck, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(sendItemMessage(dlg, kRememberCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
        // An edit field has no check state, so the call fails.
        EXPECT_FALSE(checkButton(dlg, kNameEdit, BST_CHECKED));
    });
}

TEST_F(DialogControls, NextControlFollowsTheTabStopsAndSkipsDisabledOnes) {
    inDialog([](WindowHandle dlg, RunningDialog& d) {
        // The walk starts from the name field, which has the focus at first, and wraps round to it
        // at the end. The disabled Apply button is missing from the list because it is skipped.
        const int forward[] = {kDatabaseCombo, kRowList, kRememberCheck, kPasswordEdit, kSortedPickList,
                               kSortedList,    IDOK,     IDCANCEL,       kNameEdit};
        for (int expected : forward) {
            sendMessage(dlg, WM_NEXTDLGCTL, 0, 0);
            EXPECT_EQ(d.focusedId(), expected);
        }
        // A first parameter of 1 means the previous control: from the name field back round to
        // Cancel.
        sendMessage(dlg, WM_NEXTDLGCTL, 1, 0);
        EXPECT_EQ(d.focusedId(), IDCANCEL);
        // With a nonzero last parameter the first one is read as the handle of the control to
        // focus, not as a direction.
        sendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<uintptr_t>(dialogItem(dlg, kRowList)), 1);
        EXPECT_EQ(d.focusedId(), kRowList);
        // A label cannot take the focus.
        EXPECT_EQ(setFocus(dialogItem(dlg, IDC_STATIC)), nullptr);
        // The failed attempt leaves the focus where it was.
        EXPECT_EQ(d.focusedId(), kRowList);
    });
}

TEST_F(DialogControls, TheUserCannotActOnWhatARealDialogWouldRefuse) {
    inDialog([](WindowHandle dlg, RunningDialog& d) {
        // A single item makes index 1 the first one past the end.
        sendItemMessage(dlg, kDatabaseCombo, CB_ADDSTRING, 0, text(u"only"));
        struct Case {
            const char* what;
            std::function<bool()> action;
        };
        // The actions are stored as functions and run one by one in the loop, so a failure is
        // reported with its description. They hold references to the dialog and must run inside
        // this body.
        const Case cases[] = {
            {"press a disabled button", [&] { return d.press(kApplyButton); }},
            {"type into a check box", [&] { return d.type(kRememberCheck, u"x"); }},
            {"type into a missing control", [&] { return d.type(999, u"x"); }},
            {"pick past the end", [&] { return d.choose(kDatabaseCombo, 1); }},
            {"pick a negative index", [&] { return d.choose(kDatabaseCombo, -1); }},
            {"open an edit field", [&] { return d.dropDown(kNameEdit); }},
            {"close a list that is not open", [&] { return d.closeDropDown(kDatabaseCombo); }},
            {"focus a label", [&] { return d.focus(IDC_STATIC); }},
            {"check an edit field", [&] { return d.setChecked(kNameEdit, true); }},
        };
        for (const auto& c : cases) EXPECT_FALSE(c.action()) << c.what;
        // The answer tells whether the control was disabled before the call: true for Apply, false
        // for the name field below.
        EXPECT_EQ(enableWindow(dialogItem(dlg, kApplyButton), true), true);
        // The same press was refused in the table, so the disabled state alone was the reason.
        EXPECT_TRUE(d.press(kApplyButton));
        EXPECT_EQ(enableWindow(dialogItem(dlg, kNameEdit), false), false);
        EXPECT_FALSE(d.type(kNameEdit, u"x"));
    });
}

TEST_F(DialogControls, TheCaptionIsTheDialogsOwnText) {
    inDialog([](WindowHandle dlg, RunningDialog& d) {
        EXPECT_EQ(sendMessage(dlg, WM_GETTEXTLENGTH, 0, 0), 11);
        EXPECT_EQ(sendMessage(dlg, WM_SETTEXT, 0, text(u"Renamed")), 1);
        EXPECT_EQ(d.caption(), u"Renamed");
        char16_t caption[4];
        // Size 4 includes the terminator, so three characters of "Renamed" fit. The array is not
        // initialized, and the comparison below depends on that terminator being written.
        EXPECT_EQ(sendMessage(dlg, WM_GETTEXT, 4, text(caption)), 3);
        EXPECT_EQ(std::u16string(caption), u"Ren");
    });
}

// Serves for output buffers too: the parameter is const, but the arrays passed for reading back
// are not, so the control may write to them.
intptr_t narrow(const char* t) { return reinterpret_cast<intptr_t>(t); }

TEST_F(DialogControls, NarrowFormsSpeakTheAnsiCodePage) {
    // Declared before the dialog opens and alive until it has closed, so that every narrow call in
    // the body converts with 936.
    AnsiCodePageScope chinese(936);
    inDialog([](WindowHandle dlg, RunningDialog& d) {
        // "登录错误" in code page 936: four characters of two bytes each.
        const char kLogonError[] = "\xB5\xC7\xC2\xBC\xB4\xED\xCE\xF3";
        EXPECT_TRUE(setItemText(dlg, kNameEdit, kLogonError));
        EXPECT_EQ(d.text(kNameEdit), u"登录错误");
        char buffer[16];
        // Narrow lengths count bytes, 8 for four characters.
        EXPECT_EQ(getItemText(dlg, kNameEdit, buffer, sizeof buffer), 8u);
        EXPECT_EQ(std::string(buffer), kLogonError);
        // Size 4 leaves 3 bytes beside the terminator. The second character would need bytes 3 and
        // 4, so only the first one is copied.
        EXPECT_EQ(getItemText(dlg, kNameEdit, buffer, 4), 2u);  // never half a character
        EXPECT_EQ(std::string(buffer), "\xB5\xC7");
        // The UTF-16 form of this message would answer 4; the narrow form has to give the size
        // that a narrow buffer needs.
        EXPECT_EQ(sendItemMessageNarrow(dlg, kNameEdit, WM_GETTEXTLENGTH, 0, 0), 8);
        EXPECT_EQ(sendItemMessageNarrow(dlg, kDatabaseCombo, CB_ADDSTRING, 0, narrow(kLogonError)), 0);
        EXPECT_EQ(d.items(kDatabaseCombo).at(0), u"登录错误");
        EXPECT_EQ(sendItemMessageNarrow(dlg, kDatabaseCombo, CB_GETLBTEXTLEN, 0, 0), 8);
        // Exactly 8 bytes and the terminator, the size a caller works out from the length message
        // above.
        char item[9];
        EXPECT_EQ(sendItemMessageNarrow(dlg, kDatabaseCombo, CB_GETLBTEXT, 0, narrow(item)), 8);
        EXPECT_EQ(std::string(item), kLogonError);
        EXPECT_EQ(sendMessageNarrow(dlg, WM_SETTEXT, 0, narrow(kLogonError)), 1);
        EXPECT_EQ(d.caption(), u"登录错误");
        char missing[4] = "abc";
        EXPECT_EQ(getItemText(dlg, 999, missing, 4), 0u);
        EXPECT_EQ(missing[0], '\0');
    });
}

TEST_F(DialogControls, NarrowMessageBoxTextsAreReadInTheAnsiCodePage) {
    AnsiCodePageScope western(1252);
    // The cast selects the narrow overload for a null caption. The text is split so that 'e' does
    // not become part of the \xDF escape.
    EXPECT_EQ(messageBox(nullptr, "Gr\xFC\xDF" "e", static_cast<const char*>(nullptr), MB_OK), IDOK);
    auto boxes = frontEnd.messageBoxes();
    // An assertion that stops the test, because the lines below index the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Grüße");
    // A null caption is shown as "Error", as Windows does.
    EXPECT_EQ(boxes[0].caption, u"Error");
}

}  // namespace
}  // namespace dialogtest
