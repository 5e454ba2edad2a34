// HalCommand.cpp - sending a command, walking its results and rows, bindings and ct_get_data.
// ct_send, ct_results and ct_fetch go through the connection's worker: on its thread in
// asynchronous mode, in the caller's otherwise.
#include "HalCommand.h"

#include <cstring>
#include <new>

#include "HalConnection.h"
#include "ScriptedStream.h"
#include "common/BoundedText.h"
#include "halden/control.h"
#include "server/SqlBatch.h"
#include "values/CharacterSet.h"
#include "values/ValueCodec.h"

using namespace halden;

namespace {

// Takes a command from its text to its rows. setText keeps the text, send turns it into a stream
// (a ScriptedStream when a script matches, a SqlBatch otherwise), results moves the stream to its
// next result, and fetch moves through that result's rows and fills the bound buffers; getData
// reads the same row piece by piece. send, results and fetch check the call first and leave the
// change of state to a function given to dispatch. A stream_ that is set means results are
// pending, and neither a new text nor another send is accepted until it is gone.
constexpr int32_t kDefaultBindPrecision = 18;

// Every type numbered from HAL_RESULT_ROWS to HAL_RESULT_COMPUTE counts as having rows, so a type
// added between the two becomes fetchable.
bool isRowResultType(int32_t type) {
    return type >= HAL_RESULT_ROWS && type <= HAL_RESULT_COMPUTE;
}

std::string columnRange(int32_t column, size_t count) {
    return "column " + std::to_string(column) + " is not one of the " + std::to_string(count) +
           " columns.";
}

}  // namespace

bool HalCommand::hasRowResult() const {
    return haveResult_ && isRowResultType(result_.type);
}

// Loss is tested before the missing session, so a lost connection is reported as lost whether or
// not its session is still there.
bool HalCommand::checkUsable(const char* routine) {
    if (connection.lost) {
        connection.clientMessage(routine, clientmessage::kConnectionLost,
                                 "the connection to the server was lost.");
        return false;
    }
    if (connection.session == nullptr) {
        connection.clientMessage(routine, clientmessage::kOutOfSequence,
                                 "the connection is not open.");
        return false;
    }
    return true;
}

// On false, answer holds what the entry should return: HAL_FAIL with a message already given, or
// HAL_BUSY with none. On true it means nothing.
bool HalCommand::readyToRun(const char* routine, int32_t& answer) {
    answer = HAL_FAIL;
    if (!checkUsable(routine)) return false;
    if (connection.worker.busy()) {
        answer = HAL_BUSY;
        return false;
    }
    return true;
}

// The session is dereferenced here without a test, so callers must have passed readyToRun. In
// asynchronous mode the caller gets HAL_PENDING, and the outcome of run belongs to the operation;
// otherwise runInline's answer is the call's own.
int32_t HalCommand::dispatch(int32_t id, Duration duration,
                             std::function<int32_t(OperationOutput&)> run, int32_t* resultTypeOut,
                             int32_t* rowsOut) {
    Operation operation;
    operation.command = this;
    operation.id = id;
    operation.interrupter = &connection.session->interrupter();
    operation.run = std::move(run);
    operation.resultTypeOut = resultTypeOut;
    operation.rowsOut = rowsOut;
    if (!connection.asynchronous) return connection.worker.runInline(std::move(operation));
    if (duration == Duration::AtOnce)
        connection.worker.completeAtOnce(std::move(operation));
    else
        connection.worker.submit(std::move(operation));
    return HAL_PENDING;
}

bool HalCommand::hasPendingResults() const {
    return stream_ != nullptr;
}

// Forgets the scripted point as it reports it, so the caller's next try of the same call goes
// through.
bool HalCommand::takeScriptedBusy(int32_t at) {
    if (busyAt_ != at) return false;
    busyAt_ = 0;
    return true;
}

// Drops everything tied to the results, the matched script included, but keeps text_ and
// haveText_: the same command can be sent again and is then matched anew.
void HalCommand::discardResults() {
    stream_.reset();
    haveResult_ = false;
    haveRow_ = false;
    rowsEnded_ = true;
    bindings_.clear();
    pendingScript_.reset();
    busyAt_ = 0;
}

int32_t HalCommand::setText(const void* text, int32_t length) {
    if (length > kMaxArgumentText) {
        connection.clientMessage("ct_command", clientmessage::kBadArgument,
                                 "a command of " + std::to_string(length) +
                                     " bytes is longer than the " +
                                     std::to_string(kMaxArgumentText) + " a command may have.");
        return HAL_FAIL;
    }
    // Thrown as a real shortage would be, so that it takes the path guardedEntry has for running
    // out of memory. The previous text is still untouched at this point.
    if (ControlState::instance().takeAllocationFault(HAL_CTL_ALLOC_TEXT)) throw std::bad_alloc();
    std::string command;
    // The text goes into a local first, so a refusal here or below leaves the earlier command
    // ready to send.
    if (!argumentText(text, length, command) || command.empty()) {
        connection.clientMessage("ct_command", clientmessage::kBadArgument,
                                 "the command needs a text and its length.");
        return HAL_FAIL;
    }
    if (stream_ != nullptr) {
        connection.clientMessage(
            "ct_command", clientmessage::kOutOfSequence,
            "results of the previous command are pending; read or cancel them first.");
        return HAL_FAIL;
    }
    text_ = std::move(command);
    haveText_ = true;
    bindings_.clear();
    // A script matched for the old text, left over from a busy send, must not answer the new one.
    pendingScript_.reset();
    return HAL_SUCCEED;
}

int32_t HalCommand::send() {
    constexpr const char* kRoutine = "ct_send";
    int32_t refusal = HAL_FAIL;
    if (!readyToRun(kRoutine, refusal)) return refusal;
    if (!haveText_) {
        connection.clientMessage(kRoutine, clientmessage::kOutOfSequence,
                                 "there is no command to send.");
        return HAL_FAIL;
    }
    if (stream_ != nullptr) {
        connection.clientMessage(
            kRoutine, clientmessage::kOutOfSequence,
            "results of the previous command are pending; read or cancel them first.");
        return HAL_FAIL;
    }
    // matchScript counts a use, so the match is kept across a busy answer and not repeated. A
    // script with 1 use and busyAt HAL_CTL_AT_SEND answers HAL_BUSY to the first send; the second
    // send finds it still here, with busyAt cleared, and goes through.
    if (!pendingScript_) {
        pendingScript_ = ControlState::instance().matchScript(text_);
        if (pendingScript_ && pendingScript_->busyAt == HAL_CTL_AT_SEND) {
            pendingScript_->busyAt = 0;
            return HAL_BUSY;
        }
    }
    // Sending starts the batch and runs none of it: done at once.
    return dispatch(HAL_COMPLETED_SEND, Duration::AtOnce,
                    [this](OperationOutput&) { return sendNow(); });
}

int32_t HalCommand::sendNow() {
    // Recording here and not in send means that a send answered with HAL_BUSY leaves no entry. The
    // text is kept in the connection's own character set, before any conversion.
    ControlState::instance().recordCommand(connection.id, text_);
    rowsDelivered_ = 0;
    busyAt_ = 0;
    haveResult_ = false;
    haveRow_ = false;
    rowsEnded_ = true;
    if (pendingScript_) {
        // Read before the script is moved into the stream; results and fetch look at this copy for
        // their own busy points.
        busyAt_ = pendingScript_->busyAt;
        stream_ = std::make_unique<ScriptedStream>(
            std::move(*pendingScript_), connection.session->interrupter(), connection.asWritten);
        // The moved-from optional would still count as set, and the next send would skip matching
        // and play an emptied script.
        pendingScript_.reset();
    } else {
        // The batch gets its text in UTF-8, whatever character set the connection uses.
        stream_ = std::make_unique<SqlBatch>(
            *connection.session, characterSetToUtf8(connection.characterSet, text_), connection);
    }
    return HAL_SUCCEED;
}

int32_t HalCommand::results(int32_t* resultType) {
    constexpr const char* kRoutine = "ct_results";
    if (resultType == nullptr) {
        connection.clientMessage(kRoutine, clientmessage::kBadArgument,
                                 "the result type needs a place.");
        return HAL_FAIL;
    }
    int32_t refusal = HAL_FAIL;
    if (!readyToRun(kRoutine, refusal)) return refusal;
    if (stream_ == nullptr) {
        connection.clientMessage(kRoutine, clientmessage::kOutOfSequence,
                                 "no command was sent, or its results ended.");
        return HAL_FAIL;
    }
    // Taken after the checks, so a call out of sequence does not use up the scripted busy answer.
    if (takeScriptedBusy(HAL_CTL_AT_RESULTS)) return HAL_BUSY;
    // The next result runs its statement (a query's first row with it), which may take long.
    return dispatch(
        HAL_COMPLETED_RESULTS, Duration::MayTakeLong,
        [this](OperationOutput& output) { return resultsNow(output); }, resultType);
}

int32_t HalCommand::resultsNow(OperationOutput& output) {
    // Bindings and read positions belong to the result being left.
    bindings_.clear();
    // These flags are cleared before the stream moves on, so if there is no further result, fetch
    // and getData refuse instead of working on the old one.
    haveRow_ = false;
    haveResult_ = false;
    rowsEnded_ = true;
    ResultHeader header;
    switch (stream_->nextResult(header)) {
        case StreamStep::Ready:
            result_ = std::move(header);
            haveResult_ = true;
            // A result without rows starts out ended. rowsDelivered_ starts again at 0 as well,
            // which makes the connection's row limit count for each result separately.
            rowsEnded_ = !isRowResultType(result_.type);
            rowsDelivered_ = 0;
            output.resultType = result_.type;
            return HAL_SUCCEED;
        // The end, a cancel and a failure all drop the stream, and that is what lets setText and
        // send accept a command again.
        case StreamStep::End:
            stream_.reset();
            return HAL_END_OF_RESULTS;
        case StreamStep::Cancelled:
            stream_.reset();
            return HAL_CANCELLED;
        case StreamStep::Failed:
            stream_.reset();
            return HAL_FAIL;
    }
    return HAL_FAIL;
}

int32_t HalCommand::fetch(int32_t* rowsRead) {
    constexpr const char* kRoutine = "ct_fetch";
    // Set before any check, so a refused or pending fetch does not leave the caller an old count.
    if (rowsRead != nullptr) *rowsRead = 0;
    int32_t refusal = HAL_FAIL;
    if (!readyToRun(kRoutine, refusal)) return refusal;
    if (!hasRowResult()) {
        connection.clientMessage(kRoutine, clientmessage::kOutOfSequence,
                                 "the current result has no rows.");
        return HAL_FAIL;
    }
    if (takeScriptedBusy(HAL_CTL_AT_FETCH)) return HAL_BUSY;
    // A row is the engine's next step of a statement that runs already: done at once, with no
    // hand-off to the worker for each row.
    return dispatch(
        HAL_COMPLETED_FETCH, Duration::AtOnce,
        [this](OperationOutput& output) { return fetchNow(output); }, nullptr, rowsRead);
}

int32_t HalCommand::fetchNow(OperationOutput& output) {
    output.rows = 0;
    haveRow_ = false;
    // Columns count from 1, so 0 matches none and the first getData on the new row starts at the
    // beginning of whichever column it names.
    readColumn_ = 0;
    readOffset_ = 0;
    if (rowsEnded_) return HAL_END_OF_DATA;
    // A limit of 0 or less means none. With a limit of 2, two rows are delivered and the third
    // fetch ends the result without asking the stream; the stream stays, so results can still move
    // to what follows.
    if (connection.rowLimit > 0 && rowsDelivered_ >= connection.rowLimit) {
        rowsEnded_ = true;
        return HAL_END_OF_DATA;
    }
    // Asked after the two end checks, so only a fetch that would really read a row counts towards
    // the scripted loss.
    if (ControlState::instance().rowLosesConnection()) {
        connection.loseConnection();
        return HAL_FAIL;
    }
    switch (stream_->nextRow(row_)) {
        case StreamStep::Ready: {
            haveRow_ = true;
            ++rowsDelivered_;
            output.rows = 1;
            // The bindings are written before either kind of failure is looked at. A row with a
            // failed conversion therefore still counts as fetched, its other bound columns are
            // filled, and getData can read it.
            bool converted = applyBindings();
            return converted && !row_.conversionFailed() ? HAL_SUCCEED : HAL_ROW_CONVERSION_FAILED;
        }
        case StreamStep::End:
            rowsEnded_ = true;
            return HAL_END_OF_DATA;
        case StreamStep::Cancelled:
            // A cancel ends the whole command, so the stream and the bindings go too. The end of
            // the rows or a failed row closes this result alone and keeps the stream for the next
            // call to results.
            discardResults();
            return HAL_CANCELLED;
        case StreamStep::Failed:
            rowsEnded_ = true;
            return HAL_FAIL;
    }
    return HAL_FAIL;
}

int32_t HalCommand::columnCount(int32_t* count) {
    if (count == nullptr) {
        connection.clientMessage("ct_res_info", clientmessage::kBadArgument,
                                 "the count needs a place.");
        return HAL_FAIL;
    }
    if (connection.worker.busy()) return HAL_BUSY;
    // Asks for a current result, not for one with rows, so a result without rows is answered too,
    // with the size of its column list.
    if (!haveResult_) {
        connection.clientMessage("ct_res_info", clientmessage::kOutOfSequence,
                                 "there is no current result.");
        return HAL_FAIL;
    }
    *count = static_cast<int32_t>(result_.columns.size());
    return HAL_SUCCEED;
}

// The shared check of describe and bind. As in readyToRun, answer is what to return on false, and
// a busy worker gives no message; it is tested first because an operation may be replacing
// result_.
bool HalCommand::isColumnOfCurrentResult(const char* routine, int32_t column, int32_t& answer) {
    answer = HAL_FAIL;
    if (connection.worker.busy()) {
        answer = HAL_BUSY;
        return false;
    }
    if (!hasRowResult()) {
        connection.clientMessage(routine, clientmessage::kOutOfSequence,
                                 "the current result has no columns.");
        return false;
    }
    // Testing column < 1 first keeps a negative number from becoming a huge size_t, and lets
    // callers subtract 1 to index the list.
    if (column < 1 || static_cast<size_t>(column) > result_.columns.size()) {
        connection.clientMessage(routine, clientmessage::kBadArgument,
                                 columnRange(column, result_.columns.size()));
        return false;
    }
    return true;
}

int32_t HalCommand::describe(int32_t column, HalDataFormat* format) {
    constexpr const char* kRoutine = "ct_describe";
    if (format == nullptr) {
        connection.clientMessage(kRoutine, clientmessage::kBadArgument,
                                 "the data format needs a place.");
        return HAL_FAIL;
    }
    int32_t refusal = HAL_FAIL;
    if (!isColumnOfCurrentResult(kRoutine, column, refusal)) return refusal;
    const ColumnDescription& description = result_.columns[static_cast<size_t>(column - 1)];
    // Zeroes the fields that are not set below, so the caller reads nothing left over from an
    // earlier use of the structure.
    std::memset(format, 0, sizeof *format);
    format->nameLength =
        static_cast<int32_t>(copyBounded(format->name, sizeof format->name, description.name));
    format->datatype = description.type.datatype;
    format->format = HAL_FMT_DEFAULT;
    format->maxLength = description.type.maxLength;
    format->scale = description.type.scale;
    format->precision = description.type.precision;
    format->status = description.nullable ? HAL_STATUS_NULLABLE : 0;
    format->userType = description.type.userType;
    return HAL_SUCCEED;
}

int32_t HalCommand::clearBindings() {
    if (connection.worker.busy()) return HAL_BUSY;
    bindings_.clear();
    return HAL_SUCCEED;
}

// Keeps the three pointers and writes nothing yet; each later fetch writes through them. The
// caller's memory must stay valid until the column is bound again, the bindings are cleared or
// results moves on. All checks come before the list is touched, so a refused bind leaves an
// earlier binding of the column in force.
int32_t HalCommand::bind(int32_t column, const HalDataFormat* format, void* buffer, int32_t* copied,
                         int16_t* indicator) {
    constexpr const char* kRoutine = "ct_bind";
    if (format == nullptr || buffer == nullptr) {
        connection.clientMessage(kRoutine, clientmessage::kBadArgument,
                                 "a binding needs a data format and a buffer.");
        return HAL_FAIL;
    }
    int32_t refusal = HAL_FAIL;
    if (!isColumnOfCurrentResult(kRoutine, column, refusal)) return refusal;
    if (format->count > 1) {
        connection.clientMessage(kRoutine, clientmessage::kBadArgument,
                                 "a binding receives one row a fetch.");
        return HAL_FAIL;
    }
    if (format->format != HAL_FMT_DEFAULT && format->format != HAL_FMT_NUL_TERMINATED) {
        connection.clientMessage(kRoutine, clientmessage::kBadArgument,
                                 "format " + std::to_string(format->format) + " is unknown.");
        return HAL_FAIL;
    }
    const ColumnType& type = result_.columns[static_cast<size_t>(column - 1)].type;
    if (!canConvert(type.datatype, format->datatype)) {
        connection.clientMessage(kRoutine, clientmessage::kConversion,
                                 "datatype " + std::to_string(type.datatype) +
                                     " does not convert to " + std::to_string(format->datatype) +
                                     ".");
        return HAL_FAIL;
    }
    // 0 stands for a datatype without a fixed length, and only those need maxLength. For a fixed
    // one the length of the type is used below and the caller's maxLength is ignored, so the
    // buffer must hold the full type.
    size_t fixed = fixedLengthOf(format->datatype);
    if (fixed == 0 && format->maxLength <= 0) {
        connection.clientMessage(kRoutine, clientmessage::kBadArgument,
                                 "the buffer needs a length above 0.");
        return HAL_FAIL;
    }
    Binding binding;
    binding.column = column;
    binding.datatype = format->datatype;
    binding.format = format->format;
    binding.bufferLength = fixed != 0 ? static_cast<int32_t>(fixed) : format->maxLength;
    // Precision decides for scale as well: when it is taken from the column, the format's own
    // scale is ignored. A format with precision 0 on a column of precision 10 and scale 2 gives 10
    // and 2; if the column has no precision either, it becomes 18 with the column's scale.
    bool fromColumn = format->precision == HAL_PRECISION_FROM_SOURCE || format->precision <= 0;
    binding.precision = fromColumn ? (type.precision > 0 ? type.precision : kDefaultBindPrecision)
                        : format->precision == HAL_PRECISION_DEFAULT ? kDefaultBindPrecision
                                                                     : format->precision;
    binding.scale = fromColumn                               ? type.scale
                    : format->scale == HAL_PRECISION_DEFAULT ? 0
                                                             : format->scale;
    binding.buffer = buffer;
    binding.copied = copied;
    binding.indicator = indicator;
    // Binding a column again replaces its entry, so the list holds at most one binding for each
    // column and a fetch writes only to the newest buffer.
    for (Binding& existing : bindings_) {
        if (existing.column == column) {
            existing = binding;
            return HAL_SUCCEED;
        }
    }
    bindings_.push_back(binding);
    return HAL_SUCCEED;
}

bool HalCommand::applyBindings() {
    bool allConverted = true;
    for (const Binding& binding : bindings_) {
        // Goes on after a failure, so one column that does not convert does not keep the others
        // from being filled.
        if (!writeBinding(binding, static_cast<size_t>(binding.column - 1))) allConverted = false;
    }
    return allConverted;
}

// Writes one bound column of the current row; a null value writes nothing.
bool HalCommand::writeBinding(const Binding& binding, size_t column) {
    auto report = [&](int32_t copied, int16_t indicator) {
        if (binding.copied != nullptr) *binding.copied = copied;
        if (binding.indicator != nullptr) *binding.indicator = indicator;
    };
    // A null counts as converted: copied becomes 0, the indicator -1, and the buffer keeps what it
    // held.
    if (row_.isNull(column)) {
        report(0, -1);
        return true;
    }
    std::string_view stored = row_.value(column);
    const ColumnType& type = result_.columns[column].type;
    size_t fixed = fixedLengthOf(binding.datatype);
    // The same form as the column's, and room for it: the stored bytes as they are.
    bool sameForm =
        binding.datatype == type.datatype && binding.format == HAL_FMT_DEFAULT &&
        (fixed != 0 ? stored.size() == fixed
                    : stored.size() <= static_cast<size_t>(binding.bufferLength) &&
                          (!isNumericDatatype(type.datatype) ||
                           (binding.precision == type.precision && binding.scale == type.scale)));
    if (sameForm) {
        // An empty view may have a null data pointer, which memcpy must not be given even for 0
        // bytes. Bytes past the value are left alone: 5 stored bytes in a 10-byte buffer report 5
        // and leave the last 5 as they were.
        if (!stored.empty()) std::memcpy(binding.buffer, stored.data(), stored.size());
        report(static_cast<int32_t>(stored.size()), 0);
        return true;
    }
    Value value;
    ValueTarget target;
    target.datatype = binding.datatype;
    target.maxLength = binding.bufferLength;
    target.precision = binding.precision;
    target.scale = binding.scale;
    target.nulTerminated = binding.format == HAL_FMT_NUL_TERMINATED;
    target.codePage = connection.characterSet;
    // Encoding runs only if decoding gave a value. A failure sets the same 0 and -1 as a null, so
    // the caller can tell them apart only by the fetch's HAL_ROW_CONVERSION_FAILED.
    if (!decodeStored(type.datatype, stored.data(), stored.size(), value,
                      connection.characterSet) ||
        encodeValue(value, target, scratch_) == EncodeOutcome::Failed) {
        report(0, -1);
        return false;
    }
    // No length is compared here: the copy and the terminator after it rely on encodeValue keeping
    // to the target's maxLength and nulTerminated.
    std::memcpy(binding.buffer, scratch_.data(), scratch_.size());
    if (target.nulTerminated) {
        // A Unicode datatype ends in a two-byte zero. The terminator is not part of the reported
        // length: 6 encoded bytes get zeros at offsets 6 and 7 and report 6.
        size_t terminator = isUnicodeDatatype(binding.datatype) ? 2 : 1;
        std::memset(static_cast<char*>(binding.buffer) + scratch_.size(), 0, terminator);
    }
    report(static_cast<int32_t>(scratch_.size()), 0);
    return true;
}

// Tells the reader whether more columns follow: of 3 columns, 1 and 2 end with HAL_END_OF_COLUMN
// and 3 with HAL_END_OF_DATA.
int32_t HalCommand::endOfColumnAnswer(int32_t column) const {
    return static_cast<size_t>(column) == result_.columns.size() ? HAL_END_OF_DATA
                                                                 : HAL_END_OF_COLUMN;
}

// Hands out a column in pieces, with readColumn_ and readOffset_ remembering the place between
// calls. A 10-byte value read with a 4-byte buffer gives 4 and 4 bytes with HAL_SUCCEED, then 2
// with the end answer. One more call gives 0 bytes for a long datatype, but the first 4 again for
// an ordinary one.
int32_t HalCommand::getData(int32_t column, void* buffer, int32_t bufferLength, int32_t* received) {
    constexpr const char* kRoutine = "ct_get_data";
    if (received != nullptr) *received = 0;
    if (buffer == nullptr || bufferLength <= 0) {
        connection.clientMessage(kRoutine, clientmessage::kBadArgument,
                                 "a buffer with a length above 0 is needed.");
        return HAL_FAIL;
    }
    if (connection.worker.busy()) return HAL_BUSY;
    if (!haveRow_) {
        connection.clientMessage(kRoutine, clientmessage::kOutOfSequence, "no row is fetched.");
        return HAL_FAIL;
    }
    if (column < 1 || static_cast<size_t>(column) > result_.columns.size()) {
        connection.clientMessage(kRoutine, clientmessage::kBadArgument,
                                 columnRange(column, result_.columns.size()));
        return HAL_FAIL;
    }
    size_t index = static_cast<size_t>(column - 1);
    // A null reads like an empty value: 0 bytes and the end answer at once.
    std::string_view value = row_.isNull(index) ? std::string_view() : row_.value(index);
    // Another column is read from its start (what is left of the one before is dropped); so is
    // a column of an ordinary type read again once it was read to its end, since a reader may
    // take the same column twice (a procedure's key column). A long value read to its end gives
    // nothing more: its reader asks for pieces until one falls short.
    bool readAgain =
        readOffset_ >= value.size() && !isLongDatatype(result_.columns[index].type.datatype);
    if (column != readColumn_ || readAgain) {
        readColumn_ = column;
        readOffset_ = 0;
    }
    // Capping the offset at the size keeps the unsigned subtraction from wrapping round.
    size_t remaining = value.size() - (readOffset_ < value.size() ? readOffset_ : value.size());
    size_t count = remaining < static_cast<size_t>(bufferLength)
                       ? remaining
                       : static_cast<size_t>(bufferLength);
    if (count > 0) std::memcpy(buffer, value.data() + readOffset_, count);
    readOffset_ += count;
    if (received != nullptr) *received = static_cast<int32_t>(count);
    // The end is told along with the last bytes, not by an extra empty call: a 4-byte value read
    // into a 4-byte buffer ends on its first call.
    return readOffset_ < value.size() ? HAL_SUCCEED : endOfColumnAnswer(column);
}
