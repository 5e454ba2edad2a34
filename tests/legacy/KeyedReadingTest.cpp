// KeyedReadingTest.cpp - queries prepared for keyed reading on a server of the test's own: the
// key column the index list names, the statement kept on each table, and lookups that add the
// key's condition to it whatever WHERE, OR and ORDER BY it already has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueryServerFixture.h"
#include "olddb/IndexList.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/RowsetRecord.h"

namespace legacytest {
namespace {

using Texts = std::vector<std::string>;

// The cases prepare a query with execute, which leaves the statement and the key column on the
// table's handle and sends nothing, then look keys up with SQLReadRecordByKey and compare the
// texts that reached the server and the ids that came back. The fixture holds one index list for
// all the cases of a test: each refill frees the one before, and the teardown frees the last while
// the base fixture is still up. The connection and the error buffer come from that base.
class KeyedReadingTest : public QueryServerTest {
  protected:
    void TearDown() override {
        SQLFreeIndexList(&indexes_, nullptr);
        QueryServerTest::TearDown();
    }

    // One index a column of the table, as the driver interface gets them.
    IndexList* indexesOf(const TestTable& table) {
        // The list of the case before goes first, so a pointer returned by an earlier call must
        // not be used after this one.
        SQLFreeIndexList(&indexes_, nullptr);
        EXPECT_EQ(SQLGetIndexList(table.handle(), table.list(), &indexes_, error_), kLegacyOk);
        return indexes_;
    }

    // Looks the key up and reads the records to the end of the rows: their ids.
    std::vector<int32_t> lookUp(const TestTable& table, int32_t key) {
        RecordBuffers buffers(*table.list());
        std::vector<int32_t> ids;
        // 1 runs the lookup for the key; the 0 set after the first record makes the later calls go
        // on through the same rows without sending anything.
        int16_t requery = 1;
        // Ten calls at most, so a read that never reports the end fails the test instead of
        // hanging it.
        for (int guard = 0; guard < 10; ++guard) {
            // Neither 0 nor 1, so a call that leaves it unwritten is not taken for the end of the
            // rows.
            uint16_t recordRead = 99;
            const LegacyStatus status = SQLReadRecordByKey(
                connection_.get(), table.handle(), &key, sizeof key, kLegacyInt32, requery,
                buffers.row.data(), buffers.nulls.data(), buffers.key.data(),
                buffers.keyNulls.data(), &recordRead, error_);
            EXPECT_EQ(status, kLegacyOk) << utf8(takeError());
            if (status != kLegacyOk || recordRead == 0) return ids;
            ids.push_back(buffers.value<int32_t>("id"));
            requery = 0;
        }
        ADD_FAILURE() << "no end of the rows";
        return ids;
    }

    IndexList* indexes_ = nullptr;
};

// Entries count from 0 in column order. In the first case keyFound is 0, so keyEntry 3 (orderdate)
// is passed over and defaultEntry 1 gives custid; in the second keyFound is 1, so keyEntry 2 gives
// amount.
TEST_F(KeyedReadingTest, TheKeyColumnIsTheFirstFieldOfTheIndexEntryNamed) {
    struct Case {
        const char* name;
        bool withList;
        uint16_t defaultEntry, keyFound, keyEntry;
        const char* keyText;
        uint16_t keyType;
    };
    // The orders' columns: id, custid, amount, orderdate, note; one index a column.
    const Case cases[] = {
        {"no key found: the default entry", true, 1, 0, 3, "orders.custid", kLegacyInt32},
        {"a key found: its entry", true, 1, 1, 2, "orders.amount", kLegacyCurrency},
        {"no index list: the first column", false, 0, 0, 0, "orders.id", kLegacyInt32},
    };
    // Only id is selected, so the cases also show that the key column need not be in the select
    // list.
    TestTable& orders = open("sales.dbo.orders", {"id"});
    TestQuery query;
    query.addTable(orders);
    for (const Case& c : cases) {
        IndexList* list = nullptr;
        if (c.withList) {
            list = indexesOf(orders);
            ASSERT_NE(list, nullptr);
            list->defaultEntry = c.defaultEntry;
            list->keyFound = c.keyFound;
            list->keyEntry = c.keyEntry;
        }
        IndexList* indexes[] = {list};
        ASSERT_EQ(execute(query, 0, 0, indexes), kLegacyOk) << c.name << ": " << utf8(takeError());
        // The packed records' fields are copied out before they are compared.
        const RowsetRecord& rowset = *orders.handle()->rowset;
        // The expectation macros take their arguments by reference, which a packed field may not
        // be aligned for.
        const char* keyText = rowset.keyText;
        const FieldDescription* keyField = rowset.keyField;
        ASSERT_NE(keyText, nullptr) << c.name;
        EXPECT_STREQ(keyText, c.keyText) << c.name;
        ASSERT_NE(keyField, nullptr) << c.name;
        const char* keyName = keyField->name;
        const uint32_t reserved = keyField->reserved8;
        const uint16_t keyType = keyField->valueType;
        // The description carries the type alone; the column's name is found only in keyText.
        EXPECT_EQ(keyName, nullptr) << c.name;
        EXPECT_EQ(reserved, 0u) << c.name;
        EXPECT_EQ(keyType, c.keyType) << c.name;
        // The text is the same in all three cases: the choice of key adds nothing to it until a
        // lookup.
        EXPECT_STREQ(orders.handle()->lastStatement,
                     "SELECT orders.id FROM sales.dbo.orders orders")
            << c.name;
    }
    EXPECT_TRUE(sent().empty()) << "keyed reading sends nothing before a key is looked up";
}

TEST_F(KeyedReadingTest, ALookupAddsTheKeysConditionToWhatTheStatementHas) {
    struct Case {
        const char* name;
        const char* whereAddition;  // null: none
        bool sorted;
        int32_t key;
        const char* lookup;
        std::vector<int32_t> ids;
    };
    // Order 13 exists, as the second case reads it, so the empty result of the last case comes
    // from the parenthesised customer condition and not from a missing row.
    const Case cases[] = {
        {"no WHERE", nullptr, false, 12,
         "SELECT orders.id FROM sales.dbo.orders orders WHERE orders.id = 12", {12}},
        {"a WHERE", "orders.amount > 100", false, 13,
         "SELECT orders.id FROM sales.dbo.orders orders WHERE (orders.amount > 100) AND "
         "orders.id = 13",
         {13}},
        {"an ORDER BY", nullptr, true, 11,
         "SELECT orders.id FROM sales.dbo.orders orders WHERE orders.id = 11 ORDER BY "
         "orders.amount DESC",
         {11}},
        // Without the parentheses the key would hold for the second customer only, and every
        // order of the first would come.
        {"an OR", "orders.custid = 1 OR orders.custid = 2", true, 12,
         "SELECT orders.id FROM sales.dbo.orders orders WHERE (orders.custid = 1 OR "
         "orders.custid = 2) AND orders.id = 12 ORDER BY orders.amount DESC",
         {12}},
        {"an OR that the key does not meet", "orders.custid = 1 OR orders.custid = 2", false, 13,
         "SELECT orders.id FROM sales.dbo.orders orders WHERE (orders.custid = 1 OR "
         "orders.custid = 2) AND orders.id = 13",
         {}},
    };
    TestTable& orders = open("sales.dbo.orders", {"id"});
    for (const Case& c : cases) {
        // A new query each time, so that no WHERE addition or sort of one case reaches the next;
        // the table stays open and execute replaces its statement.
        TestQuery query;
        query.addTable(orders);
        if (c.whereAddition != nullptr) query.additions().where.before = query.text(c.whereAddition);
        if (c.sorted) query.sortBy("amount", "orders", false);
        // The server's texts pile up over the cases, so only those after this count belong to the
        // case. Exactly one is expected: execute sends none, and neither does reading on to the
        // end.
        const size_t before = sent().size();
        ASSERT_EQ(execute(query, 0), kLegacyOk) << c.name << ": " << utf8(takeError());
        EXPECT_EQ(lookUp(orders, c.key), c.ids) << c.name;
        const Texts texts = sent();
        EXPECT_EQ(Texts(texts.begin() + static_cast<ptrdiff_t>(before), texts.end()),
                  Texts{c.lookup})
            << c.name;
    }
}

TEST_F(KeyedReadingTest, EveryRequeryRunsTheLookupAnewAndAFailedOneIsAFailure) {
    TestTable& orders = open("sales.dbo.orders", {"id", "amount"});
    TestQuery query;
    query.addTable(orders);
    ASSERT_EQ(execute(query, 0), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(lookUp(orders, 10), std::vector<int32_t>{10});
    EXPECT_EQ(lookUp(orders, 13), std::vector<int32_t>{13});
    // Each lookUp makes two calls, one for the record and one that finds the end, yet the four
    // calls send two statements, one for each requery of 1.
    EXPECT_EQ(sent().size(), 2u);

    // The statement the lookup runs fails on the server: the read fails with its message.
    char wrong[] = "SELECT nosuch FROM sales.dbo.orders orders";
    // The handle's own text is set aside because the replacement is a local array, which must not
    // stay on the handle after the test.
    char* kept = orders.handle()->lastStatement;
    orders.handle()->lastStatement = wrong;
    // sizeof counts the closing null, so one less is the length of the text.
    orders.handle()->lastStatementTail = sizeof wrong - 1;
    RecordBuffers buffers(*orders.list());
    uint16_t recordRead = 99;
    const int32_t key = 10;
    EXPECT_EQ(SQLReadRecordByKey(connection_.get(), orders.handle(), &key, sizeof key,
                                 kLegacyInt32, 1, buffers.row.data(), buffers.nulls.data(),
                                 buffers.key.data(), buffers.keyNulls.data(), &recordRead, error_),
              kLegacyFailed);
    // A failed read also writes 0 over the 99, so the caller sees no record.
    EXPECT_EQ(recordRead, 0);
    EXPECT_FALSE(takeError().empty()) << "the server's message";
    // The checks above are EXPECTs, which go on after a failure, so this line is reached and the
    // handle gets its own text back.
    orders.handle()->lastStatement = kept;
}

// The last argument of execute, 1 here, picks the display layout: the select list is then left on
// the query's record, while the handle gets neither a statement nor a key text, so there is
// nothing for a keyed lookup to extend.
TEST_F(KeyedReadingTest, TheDisplayLayoutKeepsNoStatement) {
    TestTable& orders = open("sales.dbo.orders", {"id"});
    TestQuery query;
    query.addTable(orders);
    ASSERT_EQ(execute(query, 0, 1), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(orders.handle()->lastStatement, nullptr);
    const char* keyText = orders.handle()->rowset->keyText;
    EXPECT_EQ(keyText, nullptr);
    const char* selectList = record_.selectList;
    ASSERT_NE(selectList, nullptr);
    EXPECT_STREQ(selectList, "orders.id");
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace legacytest
