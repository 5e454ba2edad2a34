// ProcInputDialog.h - asking the user for a stored procedure's parameter values: the prompt that
// reads the parameters from the catalog into the table handle and runs SP_INPUTS_DLG over them,
// the dialog's procedure, and a prompt over a copy of given values.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "olddb/TableHandle.h"
#include "platform/Abi.h"
#include "platform/Dialog.h"

// The state of the running input dialog: the values it edits and whether the edit field holds a
// typed text that Update has not yet stored (and for which row). One input dialog runs at a
// time; valid only while it runs.
struct ProcInputDialogState {
    ParamArray* values = nullptr;
    bool edited = false;
    intptr_t editedRow = -1;
    // Set while the dialog writes the edit field itself, whose change is then no typing.
    bool showing = false;
};
extern constinit ProcInputDialogState g_procInputDlg;

// Empties the handle's values and fills them from the catalog, one value-less parameter each;
// when there are parameters and the connection prompts, runs the input dialog over them.
// kLegacyOk (also without a dialog: the values then stay empty); kLegacyCancelled when the user
// cancelled; kLegacyOutOfMemory, or the connection's diagnostics when the catalog query failed,
// with the values empty.
LegacyStatus PromptProcInputs(TableHandle& table, ErrorTextBuffer error);

// A prompt over a copy of `values`: none (null, or no values) answers kLegacyOk with `*copy`
// unchanged; otherwise `*copy` receives a deep copy that the dialog edits: kLegacyOk after OK;
// kLegacyCancelled after Cancel and kLegacyOutOfMemory when the copy cannot be made, `*copy` then
// null.
LegacyStatus PromptParamValueCopy(const ParamArray* values, ParamArray** copy,
                                  ErrorTextBuffer error);

// Runs SP_INPUTS_DLG modally over the active window, from the module of the calling thread's
// language, on `values`: 1 after OK (every row parsed into its value), 0 otherwise (also when the
// dialog cannot be shown).
int RunProcInputDialog(ParamArray& values);

// The dialog procedure of SP_INPUTS_DLG, exported; its creation parameter is the ParamArray.
extern "C" DB_EXPORT intptr_t DB_API FetchInputDlgProc(platform::WindowHandle window,
                                                       uint32_t message, uintptr_t word,
                                                       intptr_t longParam);
