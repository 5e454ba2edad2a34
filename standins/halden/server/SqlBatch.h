// SqlBatch.h - a command text run on a session: its statements one after another, each through
// the session statements or the translator and SQLite, each giving its results (rows then done,
// succeeded then done, or failed).
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ResultStream.h"
#include "ServerMessage.h"
#include "SqlTokenizer.h"
#include "SqlTranslator.h"
#include "SqliteHandle.h"

namespace halden {

class Session;

class SqlBatch final : public ResultStream {
  public:
    SqlBatch(Session& session, std::string_view text, MessageSink& messages);
    // A procedure's body: its statements with its parameters bound. Its results are those of
    // its queries, then its status result and done.
    SqlBatch(Session& session, std::vector<TokenList> statements, MessageSink& messages,
             ProcedureFrame frame);
    ~SqlBatch() override;

    StreamStep nextResult(ResultHeader& header) override;
    StreamStep nextRow(Row& row) override;

  private:
    enum class Phase {
        BetweenStatements,
        Rows,
        RowsEnded,
        NonQueryDone,
        StatusRow,    // a procedure's status result, its row not yet read
        StatusEnded,  // its row read
        FailurePending,
        Finished
    };

    StreamStep startStatement(ResultHeader& header);
    StreamStep prepareAndRun(const TranslatedStatement& statement, ResultHeader& header);
    // An engine error: Cancelled for an interrupt, else Failed with its server message.
    StreamStep engineError(int resultCode);
    StreamStep statementFailed(int resultCode, ResultHeader& header);
    StreamStep succeeded(ResultHeader& header);
    StreamStep statusResult(ResultHeader& header);
    StreamStep returnStatement(const TokenList& words, ResultHeader& header);
    bool evaluateStatus(const TokenList& words, int32_t& status);
    StreamStep failed(ResultHeader& header);
    bool bindParameters(sqlite3_stmt* raw, const TranslatedStatement& statement);
    // The columns as the client sees them: texts of char types as long as they can be in its
    // character set.
    std::vector<ColumnDescription> describedForClient() const;
    void describeColumns(const std::vector<ResultColumnHint>& hints,
                         const std::set<std::string>& nullableTables);
    bool isNullable(sqlite3_stmt* statement, int column,
                    const std::set<std::string>& nullableTables) const;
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
    std::optional<ProcedureFrame> frame_;  // set in a procedure's batch
    int32_t status_ = 0;
    std::unique_ptr<ResultStream> nested_;  // the results of a procedure this batch called
    bool nestedFailed_ = false;
};

// Reads every result and row of a stream; false at the first failure.
bool readToEnd(ResultStream& stream);

}  // namespace halden
