// CommandRecord.cpp - the command's life and its statements: allocation, the language-command
// path every statement takes, fetching rows and binding columns.
#include "CommandRecord.h"

#include "ClientLoaders.h"
#include "ConnectionRecord.h"
#include "LegacyHeap.h"
#include "LegacyText.h"

// When a handle is still held, the drop makes client calls that go through connection_, so the
// connection record must outlive this one unless CmdDrop has already run.
CommandRecord::~CommandRecord() {
    keptText_.reset();
    CmdDrop();
}

// Client answers in this class pass through here; until CmdAlloc has set a connection, the raw
// answer is handed back.
int32_t CommandRecord::checked(int32_t answer) const {
    return connection_ != nullptr ? connection_->PendingCheck(answer) : answer;
}

int CommandRecord::CmdAlloc(ConnectionRecord* connection) {
    // A repeated call keeps the first handle and its connection, even when another connection is
    // passed.
    if (handle_ != nullptr) return 1;
    if (connection == nullptr) return 0;
    // Set before the allocation, because checked needs the connection to examine that call's
    // answer.
    connection_ = connection;
    HalCommand* made = nullptr;
    if (checked(g_halCTDll.ct_cmd_alloc(connection->handle(), &made)) != HAL_SUCCEED) return 0;
    handle_ = made;
    return 1;
}

int CommandRecord::CmdDrop() {
    int dropped = 1;
    if (handle_ != nullptr) {
        dropped = checked(g_halCTDll.ct_cancel(nullptr, handle_, HAL_CANCEL_ALL)) == HAL_SUCCEED &&
                  checked(g_halCTDll.ct_cmd_drop(handle_)) == HAL_SUCCEED;
        // Cleared after a failure too, so a second CmdDrop, such as the destructor's, makes no
        // client call and answers 1.
        handle_ = nullptr;
    }
    keptText_.reset();
    statementPending_ = false;
    return dropped;
}

int CommandRecord::CmdExecute(const char* sql, uint16_t asynchronous) {
    // The copy is made before the old text is freed, so sql may point into the kept text. If the
    // copy fails, the old text is gone, unlike in ReplaceText.
    keptText_.reset(StrDup(sql));
    if (keptText_ == nullptr) return 0;
    return CmdSend(asynchronous);
}

bool CommandRecord::ReplaceText(const char* text) {
    char* copy = HeapCopyText(text);
    if (copy == nullptr) return false;
    keptText_.reset(copy);
    return true;
}

int CommandRecord::CmdSend(uint16_t asynchronous) {
    // Cleared ahead of the checks, so a refused send also leaves no statement marked as pending.
    statementPending_ = false;
    if (handle_ == nullptr || connection_ == nullptr || keptText_ == nullptr) return 0;
    // Whatever the previous statement left unread goes first.
    const int32_t cancelled = checked(g_halCTDll.ct_cancel(nullptr, handle_, HAL_CANCEL_ALL));
    // Busy also answers 0; the last status on the connection is what tells it from other failures.
    if (cancelled == HAL_BUSY) {
        connection_->SetResultsOutstanding();
        connection_->SetLastStatus(HAL_BUSY);
        return 0;
    }
    if (cancelled != HAL_SUCCEED) return 0;
    if (checked(g_halCTDll.ct_command(handle_, HAL_LANGUAGE_COMMAND, keptText_.get(),
                                      HAL_NUL_TERMINATED, HAL_UNUSED)) != HAL_SUCCEED)
        return 0;
    if (checked(g_halCTDll.ct_send(handle_)) != HAL_SUCCEED) return 0;
    if (asynchronous != 0) {
        connection_->SetResultsOutstanding();
        return 1;
    }
    // ct_results writes each type straight into the connection, where later readers find it. Types
    // that are neither a first result nor a failure are passed over. If the results run out first,
    // the answer is 0.
    while (true) {
        if (checked(g_halCTDll.ct_results(handle_, connection_->LastResultTypeAddress())) !=
            HAL_SUCCEED)
            return 0;
        const int32_t type = connection_->GetLastResultType();
        if (IsFirstResultType(type)) return 1;
        if (type == HAL_RESULT_FAILED) {
            connection_->SetLastStatus(HAL_RESULT_FAILED);
            return 0;
        }
    }
}

// The types go into a local, so the connection's last result type stays as it was.
void CommandRecord::drainResults() {
    int32_t type = 0;
    while (checked(g_halCTDll.ct_results(handle_, &type)) == HAL_SUCCEED) {
    }
}

int CommandRecord::FetchRow(uint16_t* rowsRead) {
    if (rowsRead != nullptr) *rowsRead = 0;
    // Without this, half a pair left from the old row would be joined to the same column's text in
    // the new row.
    heldLead_ = 0;
    int32_t rows = 0;
    const int32_t answer =
        checked(g_halCTDll.ct_fetch(handle_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows));
    switch (answer) {
        case HAL_SUCCEED:
        // A row with a conversion failure still counts as read.
        case HAL_ROW_CONVERSION_FAILED:
            if (rowsRead != nullptr) *rowsRead = static_cast<uint16_t>(rows);
            return 1;
        // The end of the rows also answers 1, so callers must look at *rowsRead, which is still 0,
        // to stop.
        case HAL_END_OF_DATA:
            drainResults();
            return 1;
        // No draining here, unlike the other failures: the results are left in place.
        case HAL_BUSY:
            if (connection_ != nullptr) connection_->SetLastStatus(HAL_BUSY);
            return 0;
        default:
            drainResults();
            return 0;
    }
}

// The buffer needs room for kBoundTextBytes and must stay valid while it is bound, since later
// fetches write to it.
int CommandRecord::BindString(uint16_t column, char* buffer) {
    HalDataFormat format{};
    format.datatype = HAL_DT_CHAR;
    format.format = HAL_FMT_NUL_TERMINATED;
    format.maxLength = kBoundTextBytes;
    format.count = 1;
    return checked(g_halCTDll.ct_bind(handle_, column, &format, buffer, nullptr, nullptr)) ==
           HAL_SUCCEED;
}

// maxLength stays 0, so nothing here states the buffer's size; it must hold a whole value of the
// datatype.
int CommandRecord::BindTyped(uint16_t column, void* buffer, int16_t datatype) {
    HalDataFormat format{};
    format.datatype = datatype;
    format.format = HAL_FMT_DEFAULT;
    format.count = 1;
    return checked(g_halCTDll.ct_bind(handle_, column, &format, buffer, nullptr, nullptr)) ==
           HAL_SUCCEED;
}

int CommandRecord::ClearBindings() {
    return checked(g_halCTDll.ct_bind(handle_, HAL_UNUSED, nullptr, nullptr, nullptr, nullptr)) ==
           HAL_SUCCEED;
}

int CommandRecord::GetColumnCount(uint32_t* count) {
    int32_t columns = 0;
    if (checked(g_halCTDll.ct_res_info(handle_, HAL_INFO_COLUMN_COUNT, &columns, HAL_UNUSED,
                                       nullptr)) != HAL_SUCCEED)
        return 0;
    if (count != nullptr) *count = static_cast<uint32_t>(columns);
    return 1;
}

int CommandRecord::DescribeColumn(int16_t column, HalDataFormat* format) {
    return checked(g_halCTDll.ct_describe(handle_, column, format)) == HAL_SUCCEED;
}
