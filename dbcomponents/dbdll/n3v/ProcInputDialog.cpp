// ProcInputDialog.cpp - the input dialog of a stored procedure's parameters: a list of
// "name<TAB>value" rows, an edit field that shows the selected row's value, Update that writes
// the typed text into the row, and OK that parses every row into its parameter.
#include "ProcInputDialog.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ConnectionRecord.h"
#include "LanguageModule.h"
#include "LegacyText.h"
#include "ParamValueText.h"
#include "ParamValues.h"
#include "ProcParameters.h"
#include "WaitCursor.h"
#include "olddb/ExportGuard.h"
#include "platform/MessageBox.h"

// Shows a procedure's parameters as list rows, lets the user change them as text and parses the
// rows back into the same ParamArray. Both prompts go through RunProcInputDialog, which passes the
// array as the creation parameter to FetchInputDlgProc; initDialog then fills the list and
// onCommand handles the controls. Until OK, changed values exist only as row text. A row's index
// is also its parameter's index in the array, so an edited row must return to the place it had.
// The handlers share g_procInputDlg, which is reset when a dialog starts and again when it has
// ended.
constinit ProcInputDialogState g_procInputDlg;

namespace {

using platform::WindowHandle;

constexpr const char* kInputDialogName = "SP_INPUTS_DLG";

// Controls of the dialog.
constexpr int kValueField = 4300;
constexpr int kUpdateButton = 4301;
constexpr int kParameterList = 4302;

// The list's one tab stop, in dialog units: where the values start.
constexpr int kValueTabStop = 120;
// A row holds the name cut to 25 bytes, a tab and a value of at most 511 bytes, in 540 bytes.
constexpr size_t kRowNameBytes = 25;
constexpr size_t kTypedValueBytes = 512;  // terminator included
// The longest row needs 25 + 1 + 511 + 1 = 538 bytes, terminator included, so a typed value is not
// cut a second time here. Raising either limit above means raising this one.
constexpr size_t kRowBytes = 540;

constexpr const char* kInvalidParameterFormat = "Parameter Number %d is invalid.";
constexpr const char* kInvalidParameterCaption = "Tarsel Zuzeriz";
constexpr size_t kInvalidParameterChars = 64;

std::string rowText(WindowHandle dialog, intptr_t row) {
    const intptr_t length = platform::sendItemMessageNarrow(dialog, kParameterList,
                                                            platform::LB_GETTEXTLEN, row, 0);
    // The list box answers a negative length for a row it does not have; the caller then gets an
    // empty text.
    if (length < 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    platform::sendItemMessageNarrow(dialog, kParameterList, platform::LB_GETTEXT, row,
                                    reinterpret_cast<intptr_t>(text.data()));
    // The length reported by the list box may be larger than the text it copies, so the string is
    // cut at the terminator actually written.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The value part of a row: the text after its tab; null when it has none.
const char* valueOf(const std::string& row) {
    // The first tab divides the row, so a tab inside the value stays part of the value. The answer
    // points into `row` and is valid only while that string lives unchanged.
    const size_t tab = row.find('\t');
    return tab == std::string::npos ? nullptr : row.c_str() + tab + 1;
}

// A row of `name` (cut to kRowNameBytes, whole characters) and `value`, within kRowBytes.
std::string makeRow(const char* name, const char* value) {
    // The name is cut before the row is joined, so a long name cannot use up the room of the
    // value: a 40-byte name still takes at most 25 bytes.
    char cutName[kRowNameBytes + 1] = {};
    CopyTextBounded(cutName, sizeof cutName, name);
    char row[kRowBytes] = {};
    CopyTextBounded(row, sizeof row, cutName);
    SafeStrCat(row, sizeof row, "\t");
    SafeStrCat(row, sizeof row, value);
    return row;
}

intptr_t selectedRow(WindowHandle dialog) {
    return platform::sendItemMessage(dialog, kParameterList, platform::LB_GETCURSEL, 0, 0);
}

void enableUpdate(WindowHandle dialog, bool enable) {
    platform::enableWindow(platform::dialogItem(dialog, kUpdateButton), enable);
}

// The edit field shows `text`; the change this makes is not the user's typing.
void showInField(WindowHandle dialog, const char* text) {
    // Setting the text sends EN_CHANGE before the call returns, so onValueFieldChanged runs inside
    // it and must find the flag set. Without it, showing a row would count as an edit of that row.
    g_procInputDlg.showing = true;
    platform::setItemText(dialog, kValueField, text != nullptr ? text : "");
    g_procInputDlg.showing = false;
}

void showRowValue(WindowHandle dialog, intptr_t row) {
    // The list box reports -1 when no row is selected; the edit field then keeps its text.
    if (row < 0) return;
    const std::string text = rowText(dialog, row);
    showInField(dialog, valueOf(text));
}

// Replaces the value part of `row` with the edit field's text, by deleting the row and
// inserting it again at its place.
void storeTypedValue(WindowHandle dialog, intptr_t row) {
    const std::string old = rowText(dialog, row);
    const size_t tab = old.find('\t');
    // In a row without a tab, `tab` is npos and the whole text is taken as the name.
    const std::string name = old.substr(0, tab);
    char typed[kTypedValueBytes] = {};
    platform::getItemText(dialog, kValueField, typed, sizeof typed);
    const std::string replaced = makeRow(name.c_str(), typed);
    // Deleting and inserting at the same index leaves the numbers of the other rows as they were.
    // The new row is not selected, so the callers set the selection again afterwards.
    platform::sendItemMessage(dialog, kParameterList, platform::LB_DELETESTRING, row, 0);
    platform::sendItemMessageNarrow(dialog, kParameterList, platform::LB_INSERTSTRING, row,
                                    reinterpret_cast<intptr_t>(replaced.c_str()));
}

void initDialog(WindowHandle dialog, ParamArray* values) {
    // This clears what an earlier dialog left and must come before any handler reads the state;
    // onOk later finds the array through `values`.
    g_procInputDlg = ProcInputDialogState{};
    g_procInputDlg.values = values;
    const int stops[] = {kValueTabStop};
    platform::sendItemMessage(dialog, kParameterList, platform::LB_SETTABSTOPS, 1,
                              reinterpret_cast<intptr_t>(stops));
    enableUpdate(dialog, false);
    if (values != nullptr) {
        ParamValue* const* items = values->items;
        // Rows are added in array order, since onOk parses row i into items[i].
        for (uint32_t i = 0; i < values->count; ++i) {
            const ParamValue& value = *items[i];
            const std::string row = makeRow(value.name, ParamValueText(value).c_str());
            platform::sendItemMessageNarrow(dialog, kParameterList, platform::LB_ADDSTRING, 0,
                                            reinterpret_cast<intptr_t>(row.c_str()));
        }
    }
    // Selecting a row by message sends no LBN_SELCHANGE, so the edit field is not filled here;
    // that happens once it gets the focus.
    platform::sendItemMessage(dialog, kParameterList, platform::LB_SETCURSEL, 0, 0);
    platform::setFocus(platform::dialogItem(dialog, platform::IDOK));
}

void onValueFieldFocused(WindowHandle dialog) {
    showRowValue(dialog, selectedRow(dialog));
    enableUpdate(dialog, false);
}

void onValueFieldChanged(WindowHandle dialog) {
    if (g_procInputDlg.showing) return;
    if (platform::focusedWindow() != platform::dialogItem(dialog, kValueField)) return;
    char typed[kTypedValueBytes] = {};
    platform::getItemText(dialog, kValueField, typed, sizeof typed);
    // An emptied field counts as no edit. Typing "7" for row 2 sets editedRow to 2 and enables
    // Update; deleting the "7" sets it back to -1, disables Update, and the row keeps its stored
    // value.
    const bool empty = typed[0] == '\0';
    g_procInputDlg.edited = !empty;
    g_procInputDlg.editedRow = empty ? -1 : selectedRow(dialog);
    enableUpdate(dialog, !empty);
}

void onUpdate(WindowHandle dialog) {
    // With the edit forgotten here, a later selection change does not store the same text again.
    g_procInputDlg.edited = false;
    g_procInputDlg.editedRow = -1;
    const intptr_t row = selectedRow(dialog);
    if (row >= 0) {
        storeTypedValue(dialog, row);
        platform::sendItemMessage(dialog, kParameterList, platform::LB_SETCURSEL, row, 0);
    }
    // The focus leaves the button before it is disabled, because a disabled control that holds the
    // focus leaves the dialog without keyboard input.
    platform::setFocus(platform::dialogItem(dialog, kParameterList));
    enableUpdate(dialog, false);
}

// A typed value that Update has not stored goes to the row it was typed for before the edit
// field shows the row now selected.
void onSelectionChanged(WindowHandle dialog) {
    // The list box has already moved its selection, so this is the new row, while editedRow is the
    // one the text belongs to. With "7" typed for row 0 and a click on row 2, row 0 is rewritten,
    // row 2 is selected again and its value shown. The field must be refilled last, since
    // storeTypedValue reads the typed text from it.
    const intptr_t row = selectedRow(dialog);
    if (g_procInputDlg.edited) {
        const intptr_t typedFor = g_procInputDlg.editedRow;
        g_procInputDlg.edited = false;
        g_procInputDlg.editedRow = -1;
        if (typedFor >= 0) {
            storeTypedValue(dialog, typedFor);
            platform::sendItemMessage(dialog, kParameterList, platform::LB_SETCURSEL, row, 0);
        }
        enableUpdate(dialog, false);
    }
    showRowValue(dialog, row);
}

void reportInvalid(WindowHandle dialog, intptr_t row) {
    char text[kInvalidParameterChars] = {};
    // Users count from one: a failure in row 0 reads "Parameter Number 1 is invalid."
    std::snprintf(text, sizeof text, kInvalidParameterFormat, static_cast<int>(row + 1));
    platform::messageBox(platform::activeWindow(), text, kInvalidParameterCaption,
                         platform::MB_ICONEXCLAMATION | platform::MB_OK);
    platform::sendItemMessage(dialog, kParameterList, platform::LB_SETCURSEL, row, 0);
}

// Parses every row into the parameter at its place; ends the dialog when all parsed.
void onOk(WindowHandle dialog) {
    ParamArray* values = g_procInputDlg.values;
    const intptr_t rows =
        platform::sendItemMessage(dialog, kParameterList, platform::LB_GETCOUNT, 0, 0);
    // Each value is written as soon as its row parses. When row 2 fails, rows 0 and 1 are already
    // in the array; the dialog stays open, and the next OK parses again from row 0.
    for (intptr_t row = 0; row < rows; ++row) {
        const std::string text = rowText(dialog, row);
        // A row made by makeRow holds at least its tab, so a parameter without a value is not
        // empty here; an empty text means the row could not be read.
        if (text.empty()) continue;
        const char* value = valueOf(text);
        // The tests for the array and its count must precede the parse, which indexes items with
        // the row number.
        const bool parsed = value != nullptr && values != nullptr &&
                            static_cast<uint32_t>(row) < values->count &&
                            ParamValueFromText(*values->items[row], value, true);
        if (!parsed) {
            reportInvalid(dialog, row);
            return;
        }
    }
    platform::endDialog(dialog, 1);
}

intptr_t onCommand(WindowHandle dialog, uintptr_t word) {
    const int id = platform::commandControlId(word);
    const uint16_t code = platform::commandCode(word);
    switch (id) {
        case platform::IDOK:
            onOk(dialog);
            return 1;
        case platform::IDCANCEL:
            // The result 0 makes RunProcInputDialog answer 0, which both prompts turn into
            // kLegacyCancelled.
            platform::endDialog(dialog, 0);
            return 1;
        case kUpdateButton:
            if (code == platform::BN_CLICKED) onUpdate(dialog);
            return 1;
        case kValueField:
            if (code == platform::EN_SETFOCUS) onValueFieldFocused(dialog);
            if (code == platform::EN_CHANGE) onValueFieldChanged(dialog);
            return 1;
        case kParameterList:
            if (code == platform::LBN_SELCHANGE) onSelectionChanged(dialog);
            return 1;
        default:
            return 0;
    }
}

bool holdsValues(const ParamArray* values) {
    return values != nullptr && values->count > 0;
}

}  // namespace

LegacyStatus PromptProcInputs(TableHandle& table, ErrorTextBuffer error) {
    WaitCursor wait;
    ParamArray& values = table.parameters;
    ClearParamArray(values);
    const LegacyStatus status = ReadProcParameters(
        *table.connection, table.name,
        [&values](const CatalogParameter& parameter) {
            // The pointer owns the value until the array has taken it. If the append fails, it
            // frees the value; after a success it must let go, or the value would be freed twice.
            std::unique_ptr<ParamValue, ParamValueDeleter> made(NewParamValue(
                parameter.sqlType, parameter.precision, parameter.scale, parameter.name.c_str()));
            if (made == nullptr || !AppendParamValue(values, made.get())) return kLegacyOutOfMemory;
            made.release();
            return kLegacyOk;
        },
        error);
    if (status != kLegacyOk) {
        // A failure may come after some rows were appended, so the partial array is emptied.
        ClearParamArray(values);
        return status;
    }
    // A non-interactive connection keeps the value-less parameters just read and answers
    // kLegacyOk.
    if (!holdsValues(&values) || table.connection->GetNonInteractive() != 0) return kLegacyOk;
    return RunProcInputDialog(values) == 1 ? kLegacyOk : kLegacyCancelled;
}

LegacyStatus PromptParamValueCopy(const ParamArray* values, ParamArray** copy,
                                  ErrorTextBuffer error) {
    (void)error;
    // This test comes first, so a null `copy` is accepted when there is nothing to ask for.
    if (!holdsValues(values)) return kLegacyOk;
    if (copy == nullptr) return kLegacyBadArgument;
    WaitCursor wait;
    *copy = CopyParamArray(*values);
    if (*copy == nullptr) return kLegacyOutOfMemory;
    // After OK the caller owns the copy. The dialog works on the copy because onOk writes into its
    // array directly, and `values` must stay unchanged.
    if (RunProcInputDialog(**copy) == 1) return kLegacyOk;
    FreeParamArray(*copy);
    *copy = nullptr;
    return kLegacyCancelled;
}

int RunProcInputDialog(ParamArray& values) {
    const intptr_t result =
        platform::runDialog(CurrentLanguageModule(), kInputDialogName, platform::activeWindow(),
                            &FetchInputDlgProc, reinterpret_cast<intptr_t>(&values));
    // The state holds a pointer to the caller's array, which may be gone after this call.
    g_procInputDlg = ProcInputDialogState{};
    // Only the 1 from onOk counts as success; a dialog that could not be created gives 0 just like
    // Cancel.
    return result == 1 ? 1 : 0;
}

extern "C" DB_EXPORT intptr_t DB_API FetchInputDlgProc(WindowHandle window, uint32_t message,
                                                       uintptr_t word, intptr_t longParam) {
    return GuardExport<intptr_t>(0, [&]() -> intptr_t {
        if (message == platform::WM_INITDIALOG) {
            // For this message the long parameter is the pointer given to runDialog; a null one
            // gives an empty list.
            initDialog(window, reinterpret_cast<ParamArray*>(longParam));
            // The focus is on OK already.
            return 0;
        }
        if (message == platform::WM_COMMAND) return onCommand(window, word);
        return 0;
    });
}
