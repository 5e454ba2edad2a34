// ConnectionStatements.cpp - the connection's statements: sending one, waiting for an
// asynchronous one, cancelling, and the command operations whose failures become error texts.
#include "ClientLoaders.h"
#include "ConnectionRecord.h"
#include "LegacyMessages.h"

namespace {

// One poll of WaitForResults.
constexpr int32_t kResultPollMilliseconds = 100;

}  // namespace

// An allocation failure and a refused send share one failure path: `CmdAlloc` is tested first, so
// `CmdExecute` only runs on a command that exists. On success `error` is left untouched.
LegacyStatus ConnectionRecord::ExecuteSql(const char* sql, ErrorTextBuffer error,
                                          uint16_t asynchronous) {
    if (CmdAlloc() == 1 && command_.CmdExecute(sql, asynchronous) == 1) {
        if (asynchronous == 0) return kLegacyOk;
        // Marked only once the send has succeeded; `WaitForResults` takes the mark off again when
        // the outcome is known.
        command_.SetStatementPending(true);
        return kLegacyStillExecuting;
    }
    // The status has to be read before anything is reported, because `GetErrorText` resets it to 0
    // and a busy server would then look like any other failure.
    if (lastStatus_ != HAL_BUSY) return reportFailure(error);
    // The statement was never sent: nothing of it is outstanding.
    command_.ReleaseText();
    return reportBusy(error);
}

LegacyStatus ConnectionRecord::WaitForResults(ErrorTextBuffer error, HalCommand* command) {
    const LegacyStatus status = waitOnce(error, command);
    if (status != kLegacyStillExecuting) command_.SetStatementPending(false);
    return status;
}

// The text is kept while the statement still runs, so a caller can repeat this call until the
// answer changes; success and failure both release it.
LegacyStatus ConnectionRecord::WaitForStatement(ErrorTextBuffer error, CommandRecord& command) {
    const LegacyStatus status = WaitForResults(error, command.handle());
    if (status != kLegacyStillExecuting) command.ReleaseText();
    return status;
}

LegacyStatus ConnectionRecord::waitOnce(ErrorTextBuffer error, HalCommand* command) {
    // The calls here are made without the pending check: a pending answer is what they wait for,
    // one poll at a time.
    if (resultsOutstanding_ != 0) {
        // Cleared before the call so that later waits go straight to `ct_poll`. A busy answer sets
        // it again through `reportBusy`, and the next wait then repeats `ct_results`.
        resultsOutstanding_ = 0;
        const int32_t answer = g_halCTDll.ct_results(command, &lastResultType_);
        if (answer == HAL_BUSY) return reportBusy(error);
        if (answer == HAL_CANCELLED) return kLegacyOk;
        // A result type that is neither a first result nor a failure falls through to the poll
        // below, as does any other answer, a pending one included.
        if (answer == HAL_SUCCEED || answer == HAL_END_OF_RESULTS) {
            if (IsFirstResultType(lastResultType_)) return kLegacyOk;
            if (lastResultType_ == HAL_RESULT_FAILED) return failWith(HAL_RESULT_FAILED, error);
        }
    }
    HalCommand* completed = command;
    int32_t id = 0;
    int32_t status = 0;
    // Each wait blocks for at most 100 ms: a statement needing about 250 ms, waited for back to
    // back, times out twice and completes in the third call.
    const int32_t answer = g_halCTDll.ct_poll(nullptr, handle_, kResultPollMilliseconds, nullptr,
                                              &completed, &id, &status);
    if (answer == HAL_TIMED_OUT) return kLegacyStillExecuting;
    if (answer == HAL_SUCCEED) return completionOutcome(status, error);
    // With no completion left to collect there is nothing to wait for, so this counts as done.
    if (answer == HAL_NOTHING_TO_REPORT) return kLegacyOk;
    return failWith(answer, error);
}

LegacyStatus ConnectionRecord::completionOutcome(int32_t status, ErrorTextBuffer error) {
    if (status == HAL_CANCELLED) return kLegacyOk;
    if (status == HAL_PENDING) return kLegacyStillExecuting;
    if (status == HAL_RESULT_FAILED) return failWith(status, error);
    // `ct_results` was given the address of `lastResultType_`, so a failed result recorded there
    // outweighs a completion status that shows no failure.
    if (lastResultType_ == HAL_RESULT_FAILED) return failWith(HAL_RESULT_FAILED, error);
    return kLegacyOk;
}

LegacyStatus ConnectionRecord::CancelCommand(ErrorTextBuffer error, HalCommand* command) {
    // On an asynchronous connection `PendingCheck` polls without a time limit, so this call can
    // block, unlike the waits above.
    const int32_t answer =
        PendingCheck(g_halCTDll.ct_cancel(nullptr, command, HAL_CANCEL_ATTENTION));
    if (answer == HAL_SUCCEED) return kLegacyOk;
    return failWith(answer, error);
}

// Like the wrappers below, it takes 1 as the sole success answer, and reporting a failure also
// clears the last status.
LegacyStatus ConnectionRecord::FetchRowOrError(uint16_t* rowsRead, ErrorTextBuffer error) {
    return command_.FetchRow(rowsRead) == 1 ? kLegacyOk : reportFailure(error);
}

LegacyStatus ConnectionRecord::BindStringOrError(uint16_t column, char* buffer,
                                                 ErrorTextBuffer error) {
    return command_.BindString(column, buffer) == 1 ? kLegacyOk : reportFailure(error);
}

LegacyStatus ConnectionRecord::BindTypedOrError(uint16_t column, void* buffer, int16_t datatype,
                                                ErrorTextBuffer error) {
    return command_.BindTyped(column, buffer, datatype) == 1 ? kLegacyOk : reportFailure(error);
}

LegacyStatus ConnectionRecord::ClearBindingsOrError(ErrorTextBuffer error) {
    return command_.ClearBindings() == 1 ? kLegacyOk : reportFailure(error);
}

LegacyStatus ConnectionRecord::ColumnCountOrError(uint32_t* count, ErrorTextBuffer error) {
    return command_.GetColumnCount(count) == 1 ? kLegacyOk : reportFailure(error);
}

LegacyStatus ConnectionRecord::DescribeColumnOrError(int16_t column, HalDataFormat* format,
                                                     ErrorTextBuffer error) {
    return command_.DescribeColumn(column, format) == 1 ? kLegacyOk : reportFailure(error);
}
