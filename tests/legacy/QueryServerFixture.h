// QueryServerFixture.h - queries run through the execute entries on a server of the test's own:
// tables opened and described as the driver interface opens them, with the columns of the query
// marked; the row and key buffers of each table's records; the statements the server received.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "LegacyServerFixture.h"
#include "SqlTextFixture.h"
#include "olddb/FieldList.h"
#include "olddb/LegacyLogonRecord.h"
#include "olddb/QueryRecords.h"
#include "olddb/TableHandle.h"

namespace legacytest {

// The customers and orders the queries read: four customers, four orders of three of them.
extern const char* const kCustomersAndOrders;

// The row and key buffers of one table's records, sized as the driver interface sizes them.
struct RecordBuffers {
    explicit RecordBuffers(const FieldList& list);

    // The selected column's value; its null word.
    template <typename Value>
    Value value(const char* column) const {
        Value value{};
        std::memcpy(&value, row.data() + field(column).selectedOffset, sizeof value);
        return value;
    }
    std::string text(const char* column) const { return row.data() + field(column).selectedOffset; }
    uint16_t null(const char* column) const { return nulls[selectedIndex(column)]; }
    // The key column's value and null word.
    template <typename Value>
    Value keyValue(const char* column) const {
        Value value{};
        std::memcpy(&value, key.data() + field(column).keyOffset, sizeof value);
        return value;
    }
    uint16_t keyNull(const char* column) const { return keyNulls[keyIndex(column)]; }

    const FieldDescription& field(const char* column) const;
    size_t selectedIndex(const char* column) const;
    size_t keyIndex(const char* column) const;
    // The selected (or key) columns of the list before `column`.
    size_t markedBefore(const char* column, bool keys) const;

    const FieldList& list;
    std::vector<char> row;
    std::vector<uint16_t> nulls;
    std::vector<char> key;
    std::vector<uint16_t> keyNulls;
};

class QueryServerTest : public LegacyServerTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new connection in place of the fixture's (tables opened so far are closed first), with
    // long values sent whole as the logon asks for them.
    void reconnect(uint16_t asynchronous);
    // `name` opened and described on the connection, the named columns marked; kept for the test.
    TestTable& open(const char* name, const std::vector<std::string>& selected,
                    const std::vector<std::string>& keys = {});
    // SQLExecuteQueryEx of the query on the connection with the fixture's logon record and
    // display record.
    LegacyStatus execute(TestQuery& query, int16_t execute = 1, uint16_t layout = 0,
                         IndexList** indexes = nullptr);
    // SQLReadRecordEx of the table into its buffers; `recordRead` as the entry leaves it. With a
    // query, its computed columns too, through its options.
    LegacyStatus read(const TestTable& table, RecordBuffers& buffers, uint16_t& recordRead,
                      TestQuery* computed = nullptr);
    // Reads the table's records into `buffers` to the end of the rows, each handed to `take` as
    // read; the test fails when they have not ended after `most` records.
    template <typename Take>
    void readToEnd(const TestTable& table, RecordBuffers& buffers, int most, Take take) {
        for (int record = 0; record < most; ++record) {
            uint16_t recordRead = 99;
            EXPECT_EQ(read(table, buffers, recordRead), kLegacyOk) << utf8(takeError());
            if (recordRead == 0) return;
            EXPECT_EQ(recordRead, 1);
            take(buffers);
        }
        ADD_FAILURE() << "no end of the rows";
    }
    // The statements the server received on the connection since it was made or a table was
    // last opened on it.
    std::vector<std::string> sent() const;

    LegacyLogonRecord logon_{};
    SqlTextRecord record_{};
    std::unique_ptr<ConnectionRecord> connection_;
    std::deque<std::unique_ptr<TestTable>> tables_;

  private:
    // The statements received before those sent() reports.
    size_t sentBefore_ = 0;
};

}  // namespace legacytest
