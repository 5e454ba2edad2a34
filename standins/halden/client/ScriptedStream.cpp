// ScriptedStream.cpp - walking a script's results and rows; a row shorter than its result's
// columns is filled with nulls.
#include "ScriptedStream.h"

#include "server/Interrupter.h"

namespace halden {

// Replays a Script held by value: nextResult moves to the next result and sends its messages, and
// nextRow hands out that result's rows until StreamStep::End. The position lives in result_ and
// row_, so rows left unread are skipped when nextResult moves on.
ScriptedStream::ScriptedStream(Script script, Interrupter& interrupter, MessageSink& messages)
    : script_(std::move(script)), interrupter_(interrupter), messages_(messages) {}

StreamStep ScriptedStream::nextResult(ResultHeader& header) {
    header = ResultHeader{};
    if (!started_) {
        // A cancelled delay leaves started_ false, so the leading messages stay unsent and a later
        // call waits again.
        if (script_.delayMilliseconds > 0 && !interrupter_.sleepFor(script_.delayMilliseconds))
            return StreamStep::Cancelled;
        started_ = true;
        for (const ServerMessage& message : script_.leadingMessages)
            messages_.serverMessage(message);
    }
    if (result_ >= script_.results.size()) return StreamStep::End;
    const ScriptedResult& result = script_.results[result_++];
    row_ = 0;
    for (const ServerMessage& message : result.messages) messages_.serverMessage(message);
    header.type = result.type;
    header.columns = result.columns;
    return StreamStep::Ready;
}

StreamStep ScriptedStream::nextRow(Row& row) {
    // result_ already points past the current result: after the first nextResult it is 1 and rows
    // come from results[0].
    if (result_ == 0 || result_ > script_.results.size()) return StreamStep::End;
    const ScriptedResult& result = script_.results[result_ - 1];
    if (row_ >= result.rows.size()) return StreamStep::End;
    const auto& values = result.rows[row_++];
    row.clear();
    for (size_t column = 0; column < result.columns.size(); ++column) {
        if (column < values.size() && values[column].has_value())
            row.append(*values[column]);
        else
            row.appendNull();
    }
    return StreamStep::Ready;
}

}  // namespace halden
