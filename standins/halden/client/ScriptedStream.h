// ScriptedStream.h - the results of a scripted response, given to the client exactly as the
// script lists them, with its messages and its delay (its busy answers are the command's).
#pragma once

#include "ControlState.h"
#include "server/ResultStream.h"

namespace halden {

class Interrupter;

class ScriptedStream final : public ResultStream {
  public:
    ScriptedStream(Script script, Interrupter& interrupter, MessageSink& messages);

    StreamStep nextResult(ResultHeader& header) override;
    StreamStep nextRow(Row& row) override;

  private:
    Script script_;
    Interrupter& interrupter_;
    MessageSink& messages_;
    bool started_ = false;
    size_t result_ = 0;  // 1-based position of the current result; 0 before the first
    size_t row_ = 0;
};

}  // namespace halden
