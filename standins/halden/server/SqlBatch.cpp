// SqlBatch.cpp - stepping SQLite statements into results: the first row is read when a result
// starts (so that errors and the types of expression columns are known), each value is put in
// its column's stored form, and long values are cut at the session's text size. Catalog
// statements and procedure calls are handed to their own parts; a procedure's results come
// from a nested batch of its body.
#include "SqlBatch.h"

#include <algorithm>
#include <limits>

#include "CatalogStatements.h"
#include "DialectTokens.h"
#include "ExactNumbers.h"
#include "ProcedureCall.h"
#include "Session.h"
#include "SessionStatements.h"
#include "SqlTranslator.h"
#include "halden/client.h"
#include "values/CharacterSet.h"
#include "values/Utf16Text.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

// Runs a batch as a state machine that its caller pulls from: nextResult moves to the next result
// and nextRow reads that result's rows. phase_ records where the current statement stands, and
// startStatement offers each statement to the session, catalog, return and procedure-call
// recognisers before it is translated and prepared for SQLite. While a procedure runs, both calls
// go through to nested_, a batch of the same class whose frame_ is set. A failure or a cancel ends
// the whole batch, so later statements do not run. The open statement is counted in the session
// from prepareAndRun until closeStatement.
template <typename T>
std::string_view bytesOf(const T& value, std::string& scratch) {
    // The view returned points into scratch, so it holds only until scratch is written again.
    scratch.assign(reinterpret_cast<const char*>(&value), sizeof value);
    return scratch;
}

Value valueOf(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return Value::ofInteger(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return Value::ofFloat(sqlite3_column_double(statement, column));
        case SQLITE_BLOB: {
            const void* blob = sqlite3_column_blob(statement, column);
            size_t length = static_cast<size_t>(sqlite3_column_bytes(statement, column));
            return Value::ofBinary(std::string(static_cast<const char*>(blob), length));
        }
        case SQLITE_TEXT:
            return Value::ofText(columnText(statement, column));
        default:
            return Value::null();
    }
}

// The target of a column's values: at most the described length for ordinary types (a value
// longer than that is cut, so that no read delivers more than ct_describe says), at most the text
// size for long ones.
ValueTarget targetOf(const ColumnType& type, int32_t textSize) {
    ValueTarget target;
    target.datatype = type.datatype;
    target.maxLength = isLongDatatype(type.datatype) ? textSize : type.maxLength;
    // A type without a precision of its own takes the default, so that the target has a positive
    // one.
    target.precision = type.precision > 0 ? type.precision : kDefaultNumericPrecision;
    target.scale = type.scale;
    return target;
}

bool isTextDatatype(int32_t datatype) {
    return isCharacterDatatype(datatype) || isUnicodeDatatype(datatype);
}

// The longest a text of the type can take in the client's character set: its declared length in
// the server's bytes, times the longest character of the client's when the two differ.
int32_t clientLength(const ColumnType& type, int32_t serverCharacterSet,
                     int32_t clientCharacterSet) {
    if (isLongDatatype(type.datatype) || !isCharacterDatatype(type.datatype) ||
        serverCharacterSet == clientCharacterSet)
        return type.maxLength;
    // Multiplied in 64 bits and then capped, since a large declared length times several bytes may
    // pass the int32 range. A length of 10 with a longest character of 4 bytes gives 40.
    int64_t longest = static_cast<int64_t>(type.maxLength) * longestCharacter(clientCharacterSet);
    return static_cast<int32_t>(std::min<int64_t>(longest, std::numeric_limits<int32_t>::max()));
}

// A text of no characters is delivered as one blank: a client takes a value of no bytes for null.
constexpr std::string_view kEmptyText = " ";

}  // namespace

// Leaves frame_ empty, which marks a batch sent by a client: each statement's end is reported as a
// result, and no status result follows the last one.
SqlBatch::SqlBatch(Session& session, std::string_view text, MessageSink& messages)
    : session_(session), messages_(messages), statements_(splitStatements(tokenize(text))) {}

// The batch of a procedure's body, already split into statements. With frame_ set, the ends of its
// statements are not reported, "return" is understood, and the status result comes last.
SqlBatch::SqlBatch(Session& session, std::vector<TokenList> statements, MessageSink& messages,
                   ProcedureFrame frame)
    : session_(session),
      messages_(messages),
      statements_(std::move(statements)),
      frame_(std::move(frame)) {}

// A batch may be dropped with rows still unread; its statement has to leave the session's count
// even then, or the session would go on treating it as open.
SqlBatch::~SqlBatch() {
    closeStatement();
}

// Pairs each statementOpened with one statementClosed. Without an open statement it does nothing,
// so failure paths may call it at any stage.
void SqlBatch::closeStatement() {
    if (statement_ == nullptr) return;
    statement_.reset();
    session_.statementClosed();
}

// The mask reduces an extended result code to its primary one. The interrupter is asked as well,
// so a statement that fails with another code after a cancel was requested still counts as
// cancelled.
bool SqlBatch::isCancelled(int resultCode) const {
    return (resultCode & 0xFF) == SQLITE_INTERRUPT || session_.interrupter().requested();
}

StreamStep SqlBatch::nextResult(ResultHeader& header) {
    header = ResultHeader{};
    // A running procedure supplies the results until its batch ends; only then does this batch go
    // on with the statement after the call.
    if (nested_ != nullptr) {
        StreamStep step = nested_->nextResult(header);
        if (step == StreamStep::Ready) {
            if (header.type == HAL_RESULT_FAILED) nestedFailed_ = true;
            return step;
        }
        nested_.reset();
        // A failure inside the procedure ends the calling batch too. Its failed result has already
        // been passed on, so only the end remains to be reported.
        if (step != StreamStep::End || nestedFailed_) {
            phase_ = Phase::Finished;
            return step;
        }
        header = ResultHeader{};
    }
    switch (phase_) {
        case Phase::Rows: {
            // The rest of the rows is dropped; a failure among them still fails the statement.
            Row discarded;
            StreamStep step;
            while ((step = nextRow(discarded)) == StreamStep::Ready) {
            }
            if (step == StreamStep::Cancelled) return step;
            // nextRow has by now moved phase_ to RowsEnded or FailurePending, so this second pass
            // reports the end or the failure. After a cancel phase_ is already Finished.
            return nextResult(header);
        }
        case Phase::RowsEnded:
        case Phase::NonQueryDone:
            // Closed before the end is reported, so that a following "use" does not find this
            // statement still open.
            closeStatement();
            phase_ = Phase::BetweenStatements;
            // Inside a procedure a statement's end is no result of its own.
            if (frame_) return nextResult(header);
            header.type = HAL_RESULT_DONE;
            return StreamStep::Ready;
        case Phase::StatusRow:
        case Phase::StatusEnded:
            phase_ = Phase::Finished;
            header.type = HAL_RESULT_DONE;
            return StreamStep::Ready;
        // nextRow has already sent the message when a later row failed; the failed result is given
        // here, on the next call.
        case Phase::FailurePending:
            return failed(header);
        case Phase::Finished:
            return StreamStep::End;
        case Phase::BetweenStatements:
            break;
    }
    if (nextStatement_ >= statements_.size()) {
        // The status comes after the body's last statement, and also right after a "return", which
        // moves nextStatement_ to the end.
        if (frame_) return statusResult(header);
        phase_ = Phase::Finished;
        return StreamStep::End;
    }
    return startStatement(header);
}

// The procedure's return status, as a result of one row of one int column.
StreamStep SqlBatch::statusResult(ResultHeader& header) {
    ColumnDescription column;
    column.type = *columnTypeFromDeclared("int", 0);
    column.nullable = false;
    columns_.assign(1, column);
    header.type = HAL_RESULT_STATUS;
    // Only the description is set here; nextRow builds the single row from status_.
    header.columns = columns_;
    phase_ = Phase::StatusRow;
    return StreamStep::Ready;
}

// For a client this gives two results, succeeded now and done on the next call. Inside a procedure
// neither is shown: nextResult closes the statement and starts the next one, so one call may run
// through several statements of a body.
StreamStep SqlBatch::succeeded(ResultHeader& header) {
    phase_ = Phase::NonQueryDone;
    if (frame_) return nextResult(header);
    header.type = HAL_RESULT_SUCCEEDED;
    return StreamStep::Ready;
}

// A failed statement ends the batch: its 4048, then the end of the results.
StreamStep SqlBatch::failed(ResultHeader& header) {
    closeStatement();
    phase_ = Phase::Finished;
    header.type = HAL_RESULT_FAILED;
    return StreamStep::Ready;
}

StreamStep SqlBatch::startStatement(ResultHeader& header) {
    // Taken before nextStatement_ moves on; a statement of a procedure's body does not count as
    // the first of a batch.
    bool firstOfBatch = nextStatement_ == 0 && !frame_;
    // The index advances before the statement runs, because succeeded and the other paths may
    // re-enter nextResult from here and must find the following statement.
    const TokenList& tokens = statements_[nextStatement_++];
    // Each recogniser passes on what is not its own, so only the statements that are left reach
    // the translator and SQLite.
    switch (runSessionStatement(tokens, session_, messages_)) {
        case SessionOutcome::Succeeded:
            return succeeded(header);
        case SessionOutcome::Failed:
            return failed(header);
        case SessionOutcome::NotSessionStatement:
            break;
    }
    switch (runCatalogStatement(tokens, session_, messages_)) {
        case CatalogOutcome::Succeeded:
            return succeeded(header);
        case CatalogOutcome::Failed:
            return failed(header);
        case CatalogOutcome::NotCatalogStatement:
            break;
    }
    TokenList words = significantTokens(tokens);
    // Only a procedure's body can return; in a client's batch the word goes on to the steps below
    // like any other.
    if (frame_ && !words.empty() && words[0].isWord("return"))
        return returnStatement(words, header);
    ProcedureCall call;
    ServerMessage refusal;
    switch (parseProcedureCall(words, firstOfBatch, call, refusal, frame_ ? &*frame_ : nullptr)) {
        case CallForm::Malformed:
            messages_.serverMessage(refusal);
            return failed(header);
        case CallForm::Call:
            nested_ = startProcedure(call, session_, messages_, frame_ ? &*frame_ : nullptr);
            if (nested_ == nullptr) return failed(header);
            nestedFailed_ = false;
            // With nested_ set, this call delivers the procedure's own first result as the result
            // of the call.
            return nextResult(header);
        case CallForm::NotCall:
            break;
    }
    TranslatedStatement translated;
    TranslationOptions options;
    if (frame_) options.frame = &*frame_;
    if (!sqlTranslator().translate(tokens, session_, messages_, translated, refusal, options)) {
        messages_.serverMessage(refusal);
        return failed(header);
    }
    return prepareAndRun(translated, header);
}

// RETURN [status] ends the procedure with that status (0 when none is given): a number, a
// parameter or any expression of them, which the engine works out.
StreamStep SqlBatch::returnStatement(const TokenList& words, ResultHeader& header) {
    int32_t status = 0;
    if (words.size() > 1 && !evaluateStatus(words, status)) return failed(header);
    status_ = status;
    // Skips the rest of the body, so nextResult finds no statement left and delivers the status.
    nextStatement_ = statements_.size();
    return nextResult(header);
}

// Replaces "return" with "select" and lets SQLite work out the value: "return 2 + 3" runs as
// "select 2 + 3" and gives 5. False means that a message was sent or the run was cancelled.
bool SqlBatch::evaluateStatus(const TokenList& words, int32_t& status) {
    TokenList query = {wordToken("select")};
    query.insert(query.end(), words.begin() + 1, words.end());
    TranslatedStatement translated;
    ServerMessage refusal;
    TranslationOptions options;
    options.frame = &*frame_;
    if (!sqlTranslator().translate(query, session_, messages_, translated, refusal, options)) {
        messages_.serverMessage(refusal);
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    std::vector<ObjectUse> uses;
    int rc = SQLITE_OK;
    {
        // SQLite reports the objects a statement uses while it is being prepared, so the log lives
        // just that long. Statements prepared afterwards, such as the server's own lookups, must
        // not add to this list.
        Session::UseLog log(session_, uses);
        rc = sqlite3_prepare_v2(session_.handle(), translated.sql.c_str(),
                                static_cast<int>(translated.sql.size()), &raw, nullptr);
    }
    if (rc != SQLITE_OK) {
        engineError(rc);
        return false;
    }
    // Owned from here on, so each early return finalizes it. It does not outlive this function and
    // is therefore not counted among the session's open statements.
    StatementHandle statement(raw);
    if (!checkObjectUses(session_, uses, &*frame_, messages_)) return false;
    if (!bindParameters(statement.get(), translated)) {
        engineError(sqlite3_errcode(session_.handle()));
        return false;
    }
    rc = sqlite3_step(statement.get());
    // A query that yields no row is no failure: status keeps the 0 the caller set.
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) engineError(rc);
        return rc == SQLITE_DONE;
    }
    int64_t value = sqlite3_column_int64(statement.get(), 0);
    // NULL is accepted and reads as 0. A status of 3000000000 is refused for its range, and 1.5 or
    // a text for its type.
    bool whole = sqlite3_column_type(statement.get(), 0) == SQLITE_INTEGER ||
                 sqlite3_column_type(statement.get(), 0) == SQLITE_NULL;
    if (!whole || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        messages_.serverMessage(statementError(message::kConversionFailed,
                                               "A procedure returns a status of type int; '" +
                                                   columnText(statement.get(), 0) + "' is none."));
        return false;
    }
    status = static_cast<int32_t>(value);
    return true;
}

StreamStep SqlBatch::prepareAndRun(const TranslatedStatement& translated, ResultHeader& header) {
    sqlite3* database = session_.handle();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    std::vector<ObjectUse> uses;
    int rc = SQLITE_OK;
    {
        Session::UseLog log(session_, uses);
        rc = sqlite3_prepare_v2(database, translated.sql.c_str(),
                                static_cast<int>(translated.sql.size()), &raw, &tail);
    }
    if (rc != SQLITE_OK) return statementFailed(rc, header);
    // SQLite gives no statement for a text without one; the batch goes straight on and reports no
    // result for it.
    if (raw == nullptr) return nextResult(header);  // nothing but comments
    statement_.reset(raw);
    // Registered at once, since every failure path below ends in closeStatement, which counts it
    // down again.
    session_.statementOpened();
    if (tail != nullptr && tail[0] != '\0') {
        // One statement at a time: the translator hands over exactly one.
        for (const char* p = tail; *p != '\0'; ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
                messages_.serverMessage(statementError(
                    message::kTranslationFailed, "Statements of a batch are separated by ';'."));
                return failed(header);
            }
        }
    }
    // The uses are known only after preparing but are checked before the first step, so a refused
    // statement has changed nothing.
    if (!checkObjectUses(session_, uses, frame_ ? &*frame_ : nullptr, messages_))
        return failed(header);
    if (!bindParameters(statement_.get(), translated))
        return statementFailed(sqlite3_errcode(database), header);
    rc = sqlite3_step(statement_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return statementFailed(rc, header);
    // A statement without columns has no rows to deliver, so it runs to its end here and its
    // success is known before it is reported.
    if (sqlite3_column_count(statement_.get()) == 0) {
        while (rc == SQLITE_ROW) rc = sqlite3_step(statement_.get());
        if (rc != SQLITE_DONE) return statementFailed(rc, header);
        return succeeded(header);
    }
    // The step above may already stand on a row; nextRow then hands that row out without stepping,
    // or it would be lost. describeColumns reads the same flag, so it has to be set first.
    haveFirstRow_ = rc == SQLITE_ROW;
    describeColumns(translated.columns, translated.nullableTables);
    phase_ = Phase::Rows;
    header.type = HAL_RESULT_ROWS;
    // The client sees lengths in its own character set, while columns_ keeps the server's, by
    // which readColumn cuts texts.
    header.columns = describedForClient();
    return StreamStep::Ready;
}

// Sends the message for an engine failure and returns Failed, leaving the failed result to the
// caller. A cancel sends no message and ends the batch at once.
StreamStep SqlBatch::engineError(int resultCode) {
    if (isCancelled(resultCode)) {
        closeStatement();
        phase_ = Phase::Finished;
        return StreamStep::Cancelled;
    }
    // Copied, since SQLite's own buffer may be overwritten by the next call on the handle.
    std::string text = sqlite3_errmsg(session_.handle());
    std::optional<ServerMessage> raised = session_.takeFunctionError();
    // The error a server function left counts only if its text is the one the engine reports; it
    // has been taken either way, so it cannot attach itself to a later failure. Otherwise the
    // number is built from the primary code: a unique constraint's 2067 gives the base plus 19.
    if (raised && raised->text == text)
        messages_.serverMessage(*raised);
    else
        messages_.serverMessage(statementError(message::kSqlErrorBase + (resultCode & 0xFF), text));
    return StreamStep::Failed;
}

// The message is fetched before failed closes the statement, because finalizing may change the
// handle's error text. A cancel is passed on without a failed result.
StreamStep SqlBatch::statementFailed(int resultCode, ResultHeader& header) {
    StreamStep step = engineError(resultCode);
    return step == StreamStep::Cancelled ? step : failed(header);
}

bool SqlBatch::bindParameters(sqlite3_stmt* raw, const TranslatedStatement& statement) {
    for (size_t i = 0; i < statement.parameters.size(); ++i) {
        const Value& value = statement.parameters[i];
        // SQLite numbers parameters from 1, the vector from 0.
        int index = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        switch (value.kind) {
            case Value::Kind::Null:
                rc = sqlite3_bind_null(raw, index);
                break;
            case Value::Kind::Integer:
                rc = sqlite3_bind_int64(raw, index, value.integer);
                break;
            case Value::Kind::Unsigned:
                // SQLite's integers are signed, so values above 9223372036854775807 are bound as
                // floats and may lose their last digits: 18446744073709551615 becomes
                // 18446744073709551616.
                rc = value.unsignedInteger <=
                             static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                         ? sqlite3_bind_int64(raw, index,
                                              static_cast<sqlite3_int64>(value.unsignedInteger))
                         : sqlite3_bind_double(raw, index,
                                               static_cast<double>(value.unsignedInteger));
                break;
            case Value::Kind::Float:
                rc = sqlite3_bind_double(raw, index, value.floating);
                break;
            case Value::Kind::Decimal:
                rc = bindExact(raw, index, value.decimal);
                break;
            case Value::Kind::Text:
                bindText(raw, index, value.bytes);
                break;
            case Value::Kind::Binary:
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the statement does not depend
                // on the parameters staying alive while its rows are read.
                rc = sqlite3_bind_blob(raw, index, value.bytes.data(),
                                       static_cast<int>(value.bytes.size()), SQLITE_TRANSIENT);
                break;
            case Value::Kind::DateTime:
                // SQLite has no date type of its own, so the value goes in as text.
                bindText(raw, index, formatDateTimeText(value.dateTime));
                break;
        }
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

std::vector<ColumnDescription> SqlBatch::describedForClient() const {
    // Works on a copy, because columns_ must keep the lengths in the server's bytes.
    std::vector<ColumnDescription> described = columns_;
    for (ColumnDescription& column : described)
        column.type.maxLength =
            clientLength(column.type, session_.serverCharacterSet(), session_.clientCharacterSet());
    return described;
}

// Settles each column's type from the first source that knows it: the translator's hint, the
// declared type of a table column, then the value in the first row. It needs the statement
// prepared and stepped once.
void SqlBatch::describeColumns(const std::vector<ResultColumnHint>& hints,
                               const std::set<std::string>& nullableTables) {
    sqlite3_stmt* raw = statement_.get();
    int count = sqlite3_column_count(raw);
    columns_.assign(static_cast<size_t>(count), ColumnDescription{});
    // Hints are for exactly the statement's columns; any other count means they are not.
    bool hinted = hints.size() == static_cast<size_t>(count);
    for (int i = 0; i < count; ++i) {
        ColumnDescription& column = columns_[static_cast<size_t>(i)];
        const char* name = sqlite3_column_name(raw, i);
        column.name = name != nullptr ? name : "";
        std::optional<ColumnType> type;
        if (hinted) {
            const ResultColumnHint& hint = hints[static_cast<size_t>(i)];
            if (hint.name) column.name = *hint.name;
            // A hint may give a name but no type; the sources below then supply the type.
            type = hint.type;
        }
        if (!type) {
            // SQLite gives no declared type for an expression, only for a column taken from a
            // table.
            const char* declared = sqlite3_column_decltype(raw, i);
            if (declared != nullptr) type = columnTypeFromDeclared(declared, session_.textSize());
        }
        if (!type) {
            // Without a first row there is no value to judge by, so the column is typed as for
            // NULL. The type found here holds for the whole result, and readColumn fits later rows
            // to it.
            int storage = haveFirstRow_ ? sqlite3_column_type(raw, i) : SQLITE_NULL;
            type = columnTypeFromValue(
                storage, storage == SQLITE_INTEGER ? sqlite3_column_int64(raw, i) : 0);
        }
        column.type = *type;
        column.nullable = isNullable(raw, i, nullableTables);
    }
}

// A column of a table is nullable as its table declares it, unless an outer join may give no
// row of its table or it comes through a view; any other column is.
bool SqlBatch::isNullable(sqlite3_stmt* statement, int column,
                          const std::set<std::string>& nullableTables) const {
    const char* schema = sqlite3_column_database_name(statement, column);
    const char* table = sqlite3_column_table_name(statement, column);
    const char* origin = sqlite3_column_origin_name(statement, column);
    // An expression has no table behind it and SQLite returns null for these names, so it is taken
    // as nullable.
    if (schema == nullptr || table == nullptr || origin == nullptr) return true;
    // Tables are looked up as schema and name, for example "main.orders"; the entry kEveryTable
    // covers all of them at once.
    if (nullableTables.count(kEveryTable) > 0 ||
        nullableTables.count(std::string(schema) + "." + table) > 0)
        return true;
    int notNull = 0;
    // If the lookup fails the column counts as nullable, since NOT NULL is claimed only where the
    // table's declaration shows it.
    if (sqlite3_table_column_metadata(session_.handle(), schema, table, origin, nullptr, nullptr,
                                      &notNull, nullptr, nullptr) != SQLITE_OK)
        return true;
    return notNull == 0;
}

StreamStep SqlBatch::nextRow(Row& row) {
    if (nested_ != nullptr) return nested_->nextRow(row);
    if (phase_ == Phase::StatusRow) {
        row.clear();
        row.append(bytesOf(status_, scratch_));
        // The status is one row, so the next call finds another phase and returns End.
        phase_ = Phase::StatusEnded;
        return StreamStep::Ready;
    }
    // Results without rows, such as done or succeeded, end here at once, so a caller may ask any
    // result for rows.
    if (phase_ != Phase::Rows) return StreamStep::End;
    if (!haveFirstRow_) {
        int rc = sqlite3_step(statement_.get());
        if (rc == SQLITE_DONE) {
            phase_ = Phase::RowsEnded;
            return StreamStep::End;
        }
        if (rc != SQLITE_ROW) {
            // On a cancel engineError has already set phase_ to Finished, so only a plain failure
            // leaves a failed result to deliver.
            StreamStep step = engineError(rc);
            if (step == StreamStep::Failed)
                phase_ = Phase::FailurePending;  // the statement's 4048 comes next
            return step;
        }
    }
    // The row in hand is used up; from now on each call steps the statement first.
    haveFirstRow_ = false;
    readRow(row);
    return StreamStep::Ready;
}

void SqlBatch::readRow(Row& row) {
    row.clear();
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) readColumn(i, row);
}

// Each path adds exactly one entry to the row, be it null, unconverted or a value, so that entries
// stay in line with columns_.
void SqlBatch::readColumn(int column, Row& row) {
    sqlite3_stmt* raw = statement_.get();
    // The storage class is read before any value, since SQLite no longer defines it after a
    // converting read.
    int storage = sqlite3_column_type(raw, column);
    if (storage == SQLITE_NULL) {
        row.appendNull();
        return;
    }
    const ColumnType& type = columns_[static_cast<size_t>(column)].type;
    int32_t textSize = session_.textSize();
    // The common cases go straight from SQLite's value to the stored form.
    if (storage == SQLITE_TEXT && isCharacterDatatype(type.datatype)) {
        std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(raw, column)),
                              static_cast<size_t>(sqlite3_column_bytes(raw, column)));
        // Cut to the length it is described with, in the server's bytes; then in the client's
        // character set, for which the description has room.
        size_t limit = static_cast<size_t>(targetOf(type, textSize).maxLength);
        // The UTF-8 size is only a first check. Ten characters of two bytes make 20 here but 10 in
        // a single-byte server set, so with a limit of 10 they are measured in that set before
        // anything is cut.
        if (text.size() > limit)
            text = text.substr(0, prefixInCharacterSet(session_.serverCharacterSet(), text, limit));
        if (text.empty()) text = kEmptyText;
        // ASCII texts, and any text for a UTF-8 client, need no conversion and go out as they are.
        if (isAscii(text) || session_.clientCharacterSet() == kUtf8CharacterSet) {
            row.append(text);
            return;
        }
        row.append(utf8ToCharacterSet(session_.clientCharacterSet(), text));
        return;
    }
    if (storage == SQLITE_INTEGER && type.datatype == HAL_DT_INT) {
        sqlite3_int64 value = sqlite3_column_int64(raw, column);
        // SQLite may hold 64-bit values in an int column. One out of range is marked unconverted,
        // since a plain cast would turn 3000000000 into -1294967296.
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            row.appendUnconverted();
            return;
        }
        row.append(bytesOf(static_cast<int32_t>(value), scratch_));
        return;
    }
    if (storage == SQLITE_FLOAT && type.datatype == HAL_DT_FLOAT) {
        row.append(bytesOf(sqlite3_column_double(raw, column), scratch_));
        return;
    }
    // What is left, such as binary, decimal or date columns and values stored in another class
    // than their column's, goes through the general encoder.
    Value value = valueOf(raw, column);
    if (isTextDatatype(type.datatype) && value.kind == Value::Kind::Text && value.bytes.empty())
        value.bytes = kEmptyText;
    ValueTarget target = targetOf(type, textSize);
    target.codePage = session_.clientCharacterSet();
    // Long types keep the text size that targetOf set as their limit.
    if (!isLongDatatype(type.datatype)) {
        // The described length counts the client's bytes.
        target.maxLength =
            clientLength(type, session_.serverCharacterSet(), session_.clientCharacterSet());
    }
    // A value that does not fit its type spoils only its own column; the rest of the row is still
    // delivered.
    if (encodeValue(value, target, scratch_) == EncodeOutcome::Failed) {
        row.appendUnconverted();
        return;
    }
    row.append(scratch_);
}

// Runs a stream for its effects and drops the rows. True means it reached its end; it stops with
// false at the first failed result, failure or cancel, leaving the rest unread.
bool readToEnd(ResultStream& stream) {
    ResultHeader header;
    Row row;
    while (true) {
        StreamStep step = stream.nextResult(header);
        if (step == StreamStep::End) return true;
        if (step != StreamStep::Ready || header.type == HAL_RESULT_FAILED) return false;
        // The rows have to be read through, because an error in a later one shows only when it is
        // stepped to.
        while ((step = stream.nextRow(row)) == StreamStep::Ready) {
        }
        if (step != StreamStep::End) return false;
    }
}

}  // namespace halden
