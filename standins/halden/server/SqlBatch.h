// SqlBatch.h - a command text run on a session: its statements one after another, each through
// the session statements or the translator and SQLite, each giving its results (rows then done,
// succeeded then done, or failed).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ResultStream.h"
#include "ServerMessage.h"
#include "SqlTokenizer.h"
#include "SqliteHandle.h"

namespace halden {

class Session;
struct TranslatedStatement;

class SqlBatch final : public ResultStream {
  public:
    SqlBatch(Session& session, std::string_view text, MessageSink& messages);
    ~SqlBatch() override;

    StreamStep nextResult(ResultHeader& header) override;
    StreamStep nextRow(Row& row) override;

  private:
    enum class Phase { BetweenStatements, Rows, RowsEnded, NonQueryDone, FailurePending, Finished };

    StreamStep startStatement(ResultHeader& header);
    StreamStep prepareAndRun(const TranslatedStatement& statement, ResultHeader& header);
    // An engine error: Cancelled for an interrupt, else Failed with its server message.
    StreamStep engineError(int resultCode);
    StreamStep statementFailed(int resultCode, ResultHeader& header);
    StreamStep succeeded(ResultHeader& header);
    StreamStep failed(ResultHeader& header);
    bool bindParameters(const TranslatedStatement& statement);
    void describeColumns(const std::vector<std::optional<ColumnType>>& hints);
    void readRow(Row& row);
    void readColumn(int column, Row& row);
    bool isCancelled(int resultCode) const;
    void closeStatement();

    Session& session_;
    MessageSink& messages_;
    std::vector<TokenList> statements_;
    size_t nextStatement_ = 0;
    StatementHandle statement_;
    Phase phase_ = Phase::BetweenStatements;
    bool haveFirstRow_ = false;  // the statement was stepped onto its first row already
    std::vector<ColumnDescription> columns_;
    std::string scratch_;
};

}  // namespace halden
