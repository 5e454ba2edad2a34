// RecordReadingTest.cpp - records of executed queries read on a server of the test's own: values
// of each type in the row buffer with their null words, long values in the memo files and read
// back, joins read table by table, key and computed columns, a connection lost while reading,
// and the end of a query.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QueryServerFixture.h"
#include "halden/control.h"
#include "n3v/DayNumber.h"
#include "n3v/LanguageStore.h"
#include "n3v/LegacyHeap.h"
#include "n3v/MemoFile.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LongValueRef.h"
#include "olddb/RowsetRecord.h"
#include "platform/File.h"
#include "platform/GlobalMemory.h"

namespace legacytest {
namespace {

// Bytes of a blob that tell their places apart.
std::string patternBytes(size_t count) {
    std::string bytes(count, '\0');
    // The factor 7 alone would repeat every 256 bytes; adding i / 251 shifts the pattern as it
    // goes. Byte 0 is 0, but byte 256 is (1792 + 1) % 256 = 1, so a piece stored in the wrong
    // place is noticed.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

std::string hexLiteral(const std::string& bytes) {
    std::string literal = "0x";
    char digits[3];
    // Taken as unsigned: a negative char would be widened to an int with leading F digits, and the
    // three-byte buffer would keep the wrong two. The bytes 0A 1B give 0x0A1B.
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        literal += digits;
    }
    return literal;
}

// readAll and longValue work on the table opened last, so they suit queries over one table. The
// join tests read their tables one by one instead.
class RecordReadingTest : public QueryServerTest {
  protected:
    // Executes the query over its one table and reads its records to the end of the rows.
    std::vector<RecordBuffers> readAll(TestQuery& query) {
        std::vector<RecordBuffers> records;
        EXPECT_EQ(execute(query), kLegacyOk) << utf8(takeError());
        const TestTable& table = *tables_.back();
        // One buffer, read again: a null keeps what the record before left.
        RecordBuffers buffers(*table.list());
        // The limit of 20 stops a read that finds no end. Each record is a copy of the shared
        // buffer, taken before the next read changes it; the copies still refer to the table's
        // field list, so the table must stay open while they are used.
        readToEnd(table, buffers, 20,
                  [&records](const RecordBuffers& record) { records.push_back(record); });
        return records;
    }

    // The long value a record's column refers to, as SQLReadLongValue hands it over.
    std::string longValue(const RecordBuffers& record, const char* column) {
        // The reference holds a length, an offset and a column number, not the value itself. The
        // value is fetched through the table's handle, so this works after the last row has been
        // read but not after the query is closed.
        LongValueRef reference = record.value<LongValueRef>(column);
        const uint16_t valueType = record.field(column).valueType;
        void* value = nullptr;
        EXPECT_EQ(SQLReadLongValue(tables_.back()->handle(), &reference, &value, error_),
                  kLegacyOk);
        if (value == nullptr) return "(none)";
        // A memo arrives as zero-terminated text and is given back through SQLFreeLongValue, which
        // also clears the caller's pointer. Other long values arrive as a global memory block that
        // the caller has to free.
        if (valueType == kLegacyMemo) {
            std::string text(static_cast<const char*>(value));
            EXPECT_EQ(SQLFreeLongValue(nullptr, &value, nullptr), kLegacyOk);
            EXPECT_EQ(value, nullptr);
            return text;
        }
        // The length comes from the block, since a blob may hold zero bytes that would end a C
        // string early.
        const size_t size = platform::globalSize(value);
        const char* bytes = static_cast<const char*>(platform::lockGlobal(value));
        std::string blob(bytes, size);
        // Unlocking returns false once no lock is left. A true here would mean that the entry had
        // kept a lock of its own on the block.
        EXPECT_FALSE(platform::unlockGlobal(value)) << "handed over unlocked";
        EXPECT_TRUE(platform::freeGlobal(value));
        return blob;
    }

    // The order ids with their customers' names by order, the customer's id as key of the last
    // table; the orders' own key columns as given.
    void joinOrdersToCustomers(TestQuery& query, const std::vector<std::string>& orderKeys) {
        // The order of opening matters: tests find orders at tables_[0] and customers at
        // tables_[1], and customers must be added last for its key columns to be read.
        TestTable& orders = open("sales.dbo.orders", {"id"}, orderKeys);
        TestTable& customers = open("sales.dbo.customers", {"name"}, {"id"});
        query.addTable(orders);
        query.addTable(customers);
        query.link(orders, customers, {{"custid", "id"}}, kLookupEqual);
        // Sorted by order id so that the rows can be compared one by one.
        query.sortBy("id", "orders", true);
    }

    // The long column's reference in a record.
    static LongValueRef referenceOf(const RecordBuffers& record, const char* column) {
        return record.value<LongValueRef>(column);
    }
};

TEST_F(RecordReadingTest, AStatementWithoutRowsEndsAtTheFirstRead) {
    TestQuery query;
    query.addTable(open("sales.dbo.orders", {"id", "note"}));
    // The lower bound of 99 is included and there is no upper bound. The highest order id is 13,
    // so the statement runs but yields no row.
    query.range(query.item("orders", "id", kLegacyInt32, true), query.value(int32_t{99}), true,
                nullptr, false);
    EXPECT_TRUE(readAll(query).empty());
    EXPECT_EQ(uint32_t{tables_.back()->handle()->rowset->recordsRead}, 0u);
}

TEST_F(RecordReadingTest, ValuesLandInTheirFormsAndANullKeepsTheBytesBefore) {
    runSql(
        "create table things (n int not null, label varchar(10) null, price money null, "
        "day datetime null, flag bit not null, big bigint null, small smallint null, "
        "tiny tinyint null, ratio float null);"
        "insert into things values (1, 'abc  ', 12.34, \"Jan 1 2000\", 1, -9000000001, -5, 200, "
        "1.5);"
        "insert into things values (2, '   ', null, null, 0, null, null, null, null);"
        "insert into things values (3, null, 0.5, \"Mar 3 2020 14:00:00\", 0, 7, 9, 1, -2.25)");
    // Set before the table is opened, because both open and execute hand over this logon record.
    logon_.queryOptionsRecord.dateOption = 0;  // dates as day numbers
    const std::vector<std::string> all = {"n",   "label", "price", "day",  "flag",
                                          "big", "small", "tiny",  "ratio"};
    TestQuery query;
    query.addTable(open("sales.dbo.things", all));
    query.sortBy("n", "things", true);
    const std::vector<RecordBuffers> records = readAll(query);
    ASSERT_EQ(records.size(), 3u);

    const RecordBuffers& first = records[0];
    EXPECT_EQ(first.value<int32_t>("n"), 1);
    EXPECT_EQ(first.text("label"), "abc");
    // Money and float both arrive as doubles counted in hundredths: 12.34 becomes 1234.0, and the
    // ratio 1.5 below becomes 150.0.
    EXPECT_EQ(first.value<double>("price"), 1234.0);
    EXPECT_EQ(first.value<uint32_t>("day"), 2451544u);
    // A bit takes a two-byte word in the row, while the tinyint below takes a single unsigned
    // byte; read as signed, 200 would come out negative.
    EXPECT_EQ(first.value<uint16_t>("flag"), 1);
    EXPECT_EQ(first.value<int64_t>("big"), -9000000001);
    EXPECT_EQ(first.value<int16_t>("small"), -5);
    EXPECT_EQ(first.value<uint8_t>("tiny"), 200);
    EXPECT_EQ(first.value<double>("ratio"), 150.0);
    for (const std::string& column : all) EXPECT_EQ(first.null(column.c_str()), 0) << column;

    // Blanks only are the empty text, not null; the null columns keep the first record's bytes.
    const RecordBuffers& second = records[1];
    EXPECT_EQ(second.text("label"), "");
    EXPECT_EQ(second.null("label"), 0);
    EXPECT_EQ(second.value<uint16_t>("flag"), 0);
    for (const char* column : {"price", "day", "big", "small", "tiny", "ratio"})
        EXPECT_EQ(second.null(column), 1) << column;
    // These are the first record's values, still in the buffer that readAll uses for every record.
    // A reader of the row must therefore look at the null word before the value.
    EXPECT_EQ(second.value<double>("price"), 1234.0);
    EXPECT_EQ(second.value<uint32_t>("day"), 2451544u);
    EXPECT_EQ(second.value<int64_t>("big"), -9000000001);
    EXPECT_EQ(second.value<uint8_t>("tiny"), 200);

    // A null text is emptied.
    const RecordBuffers& third = records[2];
    EXPECT_EQ(third.null("label"), 1);
    EXPECT_EQ(third.text("label"), "");
    EXPECT_EQ(third.value<double>("price"), 50.0);
    EXPECT_EQ(third.value<uint32_t>("day"), JulianDayFromDate(2020, 3, 3));
    // Four reads were made, but the one that found the end of the rows is not counted.
    EXPECT_EQ(uint32_t{tables_.back()->handle()->rowset->recordsRead}, 3u);
}

TEST_F(RecordReadingTest, DateTimesAreADayNumberAndTheSecondsOfTheDay) {
    TestQuery query;
    query.addTable(open("sales.dbo.orders", {"id", "orderdate"}));
    query.sortBy("id", "orders", true);
    const std::vector<RecordBuffers> records = readAll(query);
    ASSERT_EQ(records.size(), 4u);
    struct DayAndSeconds {
        uint32_t day, seconds;
    };
    // records[1] is order 11, placed at 09:15:30. Its eight bytes hold the day first and then the
    // seconds: 32400 + 900 + 30 = 33330.
    const auto dateTime = records[1].value<DayAndSeconds>("orderdate");
    EXPECT_EQ(dateTime.day, JulianDayFromDate(2020, 2, 14));
    EXPECT_EQ(dateTime.seconds, 9u * 3600 + 15 * 60 + 30);
}

TEST_F(RecordReadingTest, LongValuesGoToTheMemoFileInPiecesAndComeBack) {
    const std::string tenThousand = patternBytes(10000);
    // 8196 is exactly two pieces of 4098, so the value ends on a full piece and the end has to be
    // noticed without a shorter one. The 10000 bytes above end in a piece of 1804.
    const std::string twoPieces = patternBytes(8196);
    std::string seventyThousand;
    for (int i = 0; i < 35000; ++i) seventyThousand += "xy";
    // The server builds the long text itself: zeroblob(35000) in hex is 70000 zeros, and each pair
    // of them is replaced by xy. This gives the same 70000 characters as seventyThousand without
    // putting them in the statement.
    runSql("create table blobs (id int not null, pic image null, body text null);"
           "insert into blobs values (1, " + hexLiteral(tenThousand) + ", 'short');"
           "insert into blobs values (2, " + hexLiteral(twoPieces) +
           ", replace(hex(zeroblob(35000)), '00', 'xy'));"
           "insert into blobs values (3, 0x, null)");
    TestQuery query;
    query.addTable(open("sales.dbo.blobs", {"id", "pic", "body"}));
    query.sortBy("id", "blobs", true);
    const std::vector<RecordBuffers> records = readAll(query);
    ASSERT_EQ(records.size(), 3u);

    // The values of the records lie one after the other in each column's memo file.
    struct Case {
        size_t record;
        const char* column;
        uint32_t length, offset;
        const std::string& value;
    };
    const std::string shortText = "short";
    // Fifteen pieces make 61470 bytes and the sixteenth brings them to 65568, which is the length
    // the reference reports. The text handed back is cut at 65534, so this is the one case where
    // length and value differ in size.
    const std::string memoRead = seventyThousand.substr(0, 65534);
    // Offsets run separately for each column: the second pic starts at 10000, after the first,
    // while the second body starts at 5, after "short".
    const Case cases[] = {
        {0, "pic", 10000, 0, tenThousand},
        {1, "pic", 8196, 10000, twoPieces},
        {0, "body", 5, 0, shortText},
        // Reading stops after the piece that passes 65535 bytes: 16 pieces of 4098.
        {1, "body", 16 * 4098, 5, memoRead},
    };
    for (const Case& c : cases) {
        const RecordBuffers& record = records[c.record];
        const LongValueRef reference = referenceOf(record, c.column);
        const uint32_t length = reference.length;
        const uint32_t offset = reference.offset;
        const uint16_t column = reference.column;
        EXPECT_EQ(record.null(c.column), 0) << c.record << " " << c.column;
        EXPECT_EQ(length, c.length) << c.record << " " << c.column;
        EXPECT_EQ(offset, c.offset) << c.record << " " << c.column;
        // The column number in a reference counts the selected columns from one: pic is 2 and body
        // is 3.
        EXPECT_EQ(column, record.selectedIndex(c.column) + 1);
        EXPECT_EQ(longValue(record, c.column), c.value) << c.record << " " << c.column;
    }
    // An empty blob is null, and so is a null memo.
    EXPECT_EQ(records[2].null("pic"), 1);
    EXPECT_EQ(records[2].null("body"), 1);

    // A reference of no length or of no memo file leaves the output alone.
    const TestTable& table = *tables_.back();
    // The pointer starts with its own address, a value the entry has no reason to produce, so a
    // write to it would be seen.
    void* untouched = &untouched;
    // The first reference names pic but has no length, the second names the id column, which has
    // no memo file, and the third names column 9 of three.
    for (LongValueRef reference : {LongValueRef{0, 0, 2}, LongValueRef{5, 0, 1},
                                   LongValueRef{5, 0, 9}}) {
        EXPECT_EQ(SQLReadLongValue(table.handle(), &reference, &untouched, error_), kLegacyOk);
        EXPECT_EQ(untouched, &untouched);
    }
}

TEST_F(RecordReadingTest, ALongValueWithoutMemoryToHandItOverIsOutOfMemory) {
    runSql("create table blobs (id int not null, pic image null, body text null);"
           "insert into blobs values (1, 0x0A1B2C, 'memo')");
    TestQuery query;
    query.addTable(open("sales.dbo.blobs", {"id", "pic", "body"}));
    const std::vector<RecordBuffers> records = readAll(query);
    ASSERT_EQ(records.size(), 1u);
    struct Case {
        const char* column;
        uint32_t allocationsFirst;  // before the one that fails
    };
    // The memo's text; the blob's scratch block, and the block it is handed over in.
    const Case cases[] = {{"body", 0}, {"pic", 0}, {"pic", 1}};
    for (const Case& c : cases) {
        LongValueRef reference = referenceOf(records[0], c.column);
        // Starts as non-null so that the check for null below proves that the entry cleared it.
        void* value = &value;
        // One allocation fails after the given number have succeeded. For pic with 1, the scratch
        // block is obtained and the block to hand over is not.
        FailNextHeapAllocations(1, c.allocationsFirst);
        EXPECT_EQ(SQLReadLongValue(tables_.back()->handle(), &reference, &value, error_),
                  kLegacyOutOfMemory)
            << c.column << " " << c.allocationsFirst;
        // Switched off before anything else allocates, so that a failure not yet used up cannot
        // hit the checks that follow.
        FailNextHeapAllocations(0);
        EXPECT_EQ(value, nullptr) << c.column << " " << c.allocationsFirst;
    }
    // The same reference still gives the whole blob, so the failed attempts did no harm to the
    // memo file or the query.
    EXPECT_EQ(longValue(records[0], "pic"), std::string("\x0A\x1B\x2C"));
}

TEST_F(RecordReadingTest, AMemoOfNoBytesIsNull) {
    // The server never sends empty text (it sends one blank), so the answer is scripted.
    TestQuery query;
    query.addTable(open("sales.dbo.orders", {"id", "note"}));
    TestTable& memos = *tables_.back();
    // The note read as long text, as a text column would be.
    memos.list()->fields[memos.position("note")].valueType = kLegacyMemo;
    memos.list()->fields[memos.position("note")].serverDatatype = HAL_DT_TEXT;
    // The match is exact, so this text must equal the statement that execute sends. A change to
    // the generated SQL means changing it here too, or the scripted answer is not used.
    const int32_t script =
        hal_ctl_script("SELECT orders.id, orders.note FROM sales.dbo.orders orders",
                       HAL_CTL_MATCH_EXACT, 0);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
    ASSERT_EQ(hal_ctl_script_column(script, "id", HAL_DT_INT, 4, 0, 0), 1);
    ASSERT_EQ(hal_ctl_script_column(script, "note", HAL_DT_TEXT, 0x7FFFFFFF, 0, 0), 1);
    // The two values that follow fill this row in column order: 1 for id, then a note of length 0,
    // which is present but has no bytes.
    ASSERT_EQ(hal_ctl_script_row(script), 1);
    ASSERT_EQ(hal_ctl_script_text(script, "1"), 1);
    ASSERT_EQ(hal_ctl_script_value(script, "", 0), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);
    const std::vector<RecordBuffers> records = readAll(query);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].null("note"), 1);
}

TEST_F(RecordReadingTest, LongUtf16TextIsReadToItsEndInTheLanguagesCodePage) {
    // Both values take 6000 bytes in UTF-16: 1500 surrogate pairs of four bytes and 3000
    // characters of two. Converted, they take 1500 and 9000 bytes, and the length in the reference
    // is expected to be the converted one.
    runSql("create table wide (id int not null, body unitext null);"
           "insert into wide values (1, replace(hex(zeroblob(1500)), '00', '😀'));"
           "insert into wide values (2, replace(hex(zeroblob(3000)), '00', '汉'))");
    struct Case {
        const char* language;
        int32_t id;
        std::string value;
    };
    // Each pair has no form in 1252: one '?' for each. In 65001 each character takes three bytes.
    const Case cases[] = {
        {"EN", 1, std::string(1500, '?')},
        {"ZH", 2, inCodePage(65001, std::u16string(3000, u'汉'))},
    };
    for (const Case& c : cases) {
        // The language is chosen before the table is opened and read, since it decides the code
        // page the text is converted to.
        g_languageStore.SetLanguage(c.language);
        TestQuery query;
        query.addTable(open("sales.dbo.wide", {"id", "body"}));
        // The same value as both bounds, each included, picks out the one row of this case.
        query.range(query.item("wide", "id", kLegacyInt32, true), query.value(c.id), true,
                    query.value(c.id), true);
        const std::vector<RecordBuffers> records = readAll(query);
        ASSERT_EQ(records.size(), 1u) << c.language;
        const uint32_t length = referenceOf(records[0], "body").length;
        EXPECT_EQ(length, c.value.size()) << c.language;
        EXPECT_EQ(longValue(records[0], "body"), c.value) << c.language;
    }
}

TEST_F(RecordReadingTest, AJoinIsFetchedByItsFirstTableAndItsKeysReadByTheLast) {
    TestQuery query;
    joinOrdersToCustomers(query, {"custid"});
    TestTable& orders = *tables_[0];
    TestTable& customers = *tables_[1];
    ASSERT_EQ(execute(query), kLegacyOk) << utf8(takeError());

    struct Row {
        int32_t order;
        const char* customer;
        int32_t customerId;
    };
    // Customer 1 comes twice, for orders 10 and 11. Customer 3 has no orders and so does not
    // appear.
    const Row expected[] = {
        {10, "Adams Hardware", 1}, {11, "Adams Hardware", 1}, {12, "O'Brien & Sons", 2},
        {13, "Grüner Markt", 4}};
    RecordBuffers orderRecord(*orders.list());
    RecordBuffers customerRecord(*customers.list());
    // Filled with a byte that is not zero, so that even a cleared key buffer would be noticed.
    std::fill(orderRecord.key.begin(), orderRecord.key.end(), '\x5A');
    for (const Row& row : expected) {
        uint16_t recordRead = 0;
        // The orders must be read first: that read fetches the joined row, and the read of
        // customers takes its columns from the same row.
        ASSERT_EQ(read(orders, orderRecord, recordRead), kLegacyOk) << utf8(takeError());
        ASSERT_EQ(recordRead, 1);
        ASSERT_EQ(read(customers, customerRecord, recordRead), kLegacyOk) << utf8(takeError());
        ASSERT_EQ(recordRead, 1);
        EXPECT_EQ(orderRecord.value<int32_t>("id"), row.order);
        // The expected name is turned from UTF-8 into code page 1252, where the ü of the last
        // customer is one byte instead of two.
        EXPECT_EQ(customerRecord.text("name"), inCodePage(1252, utf16(row.customer)));
        EXPECT_EQ(customerRecord.keyValue<int32_t>("id"), row.customerId);
        EXPECT_EQ(customerRecord.keyNull("id"), 0);
        // The first table's key words are left as they were.
        EXPECT_EQ(orderRecord.key, std::vector<char>(orderRecord.key.size(), '\x5A'));
        EXPECT_EQ(orderRecord.keyNulls[0], 0xFFFF);
    }
    uint16_t recordRead = 99;
    // The end is reported by the first table's read, so customers is not read again and both
    // counts stay at 4.
    EXPECT_EQ(read(orders, orderRecord, recordRead), kLegacyOk);
    EXPECT_EQ(recordRead, 0);
    EXPECT_EQ(uint32_t{orders.handle()->rowset->recordsRead}, 4u);
    EXPECT_EQ(uint32_t{customers.handle()->rowset->recordsRead}, 4u);
}

TEST_F(RecordReadingTest, ComputedColumnsAreReadAfterTheLastTablesKeys) {
    TestQuery query;
    joinOrdersToCustomers(query, {});
    TestTable& orders = *tables_[0];
    TestTable& customers = *tables_[1];
    query.expression("Doubled", "orders.amount * 2");
    query.expression("Shout", "upper(customers.name)");
    query.summary("id", "orders", kAggregateNone, false, kLegacyInt32);
    SummaryItem& doubled = query.summary("Doubled", nullptr, kAggregateNone, true, kLegacyNumber);
    // Eight bytes hold a double; the 41 below hold the longest name, 40 characters, and its
    // terminating zero.
    doubled.valueLength = 8;
    SummaryItem& shout = query.summary("Shout", nullptr, kAggregateNone, true, kLegacyString);
    shout.valueLength = 41;
    ASSERT_EQ(execute(query), kLegacyOk) << utf8(takeError());
    // After orders.id, customers.name and the key customers.id.
    const uint16_t doubledColumn = doubled.position;
    const uint16_t shoutColumn = shout.position;
    EXPECT_EQ(doubledColumn, 4);
    EXPECT_EQ(shoutColumn, 5);

    // The computed values lie one after the other in the order they were added: Doubled at byte 0
    // and Shout at byte 8. Each has its own null word.
    std::vector<char> values(8 + 41, '\0');
    std::vector<uint16_t> nulls(2, 0xFFFF);
    ExecuteOptions& options = query.options();
    options.computedValues = values.data();
    options.computedNulls = nulls.data();
    RecordBuffers orderRecord(*orders.list());
    RecordBuffers customerRecord(*customers.list());
    uint16_t recordRead = 0;
    ASSERT_EQ(read(orders, orderRecord, recordRead, &query), kLegacyOk) << utf8(takeError());
    // Raised just for the last table, whose keys come right before the computed columns in the
    // row. The read of orders above ran with the flag still down.
    options.computedValuesFlag = 1;
    ASSERT_EQ(read(customers, customerRecord, recordRead, &query), kLegacyOk)
        << utf8(takeError());
    double twice = 0.0;
    std::memcpy(&twice, values.data(), sizeof twice);
    // Order 10 has an amount of 150.00; doubled it is 300.00, which is 30000 in hundredths.
    EXPECT_EQ(twice, 30000.0);
    EXPECT_STREQ(values.data() + 8, "ADAMS HARDWARE");
    EXPECT_EQ(nulls, (std::vector<uint16_t>{0, 0}));
    EXPECT_EQ(customerRecord.keyValue<int32_t>("id"), 1);

    // Without the flag the computed columns are not read.
    options.computedValuesFlag = 0;
    // Reset so that words left alone can be told from the zeros of the first record.
    std::fill(nulls.begin(), nulls.end(), 0xFFFF);
    ASSERT_EQ(read(orders, orderRecord, recordRead, &query), kLegacyOk);
    ASSERT_EQ(read(customers, customerRecord, recordRead, &query), kLegacyOk);
    EXPECT_EQ(nulls, (std::vector<uint16_t>{0xFFFF, 0xFFFF}));
}

TEST_F(RecordReadingTest, AFetchThatFailsIsNoEndOfTheRows) {
    TestQuery query;
    query.addTable(open("sales.dbo.orders", {"id"}));
    ASSERT_EQ(execute(query), kLegacyOk) << utf8(takeError());
    // Arranged after the execute, so the statement itself succeeds and the loss falls between two
    // fetches.
    ASSERT_EQ(hal_ctl_lose_connection_after_rows(2), 1);
    RecordBuffers record(*tables_.back()->list());
    uint16_t recordRead = 0;
    for (int row = 0; row < 2; ++row) {
        ASSERT_EQ(read(*tables_.back(), record, recordRead), kLegacyOk) << utf8(takeError());
        EXPECT_EQ(recordRead, 1);
    }
    // The count is 0 here just as at the end of the rows, so the status alone tells a caller that
    // rows may be missing.
    EXPECT_EQ(read(*tables_.back(), record, recordRead), kLegacyFailed);
    EXPECT_EQ(recordRead, 0);
    EXPECT_NE(takeError().find(u"the connection to the server was lost"), std::u16string::npos);
}

TEST_F(RecordReadingTest, ClosingTheQueryClosesItsMemoFiles) {
    runSql("create table blobs (id int not null, pic image null, body text null);"
           "insert into blobs values (1, 0x0A1B, 'memo')");
    TestQuery query;
    query.addTable(open("sales.dbo.blobs", {"id", "pic", "body"}));
    const std::vector<RecordBuffers> records = readAll(query);
    ASSERT_EQ(records.size(), 1u);
    TableHandle* table = tables_.back()->handle();
    // The file handles are collected before the close, because the rowset and its list of memo
    // files are gone afterwards. The list has a slot for each selected column, and the one for id
    // is null, which leaves two.
    std::vector<platform::FileHandle> files;
    for (uint16_t i = 0; i < table->rowset->selectedCount; ++i) {
        MemoFile* memo = table->rowset->memoFiles[i];
        if (memo != nullptr) files.push_back(memo->handle());
    }
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(SQLCloseQuery(table, error_), kLegacyOk);
    EXPECT_EQ(table->rowset, nullptr);
    // A seek that fails shows that the handle itself was closed, not merely that the rowset was
    // dropped.
    for (platform::FileHandle file : files)
        EXPECT_FALSE(platform::seekFile(file, 0, platform::SeekFrom::Start, nullptr))
            << "the memo file is closed";
    EXPECT_EQ(SQLCloseQuery(table, error_), kLegacyOk) << "nothing left to close";
    EXPECT_EQ(SQLCloseQuery(nullptr, error_), kLegacyOk);
}

// These entries need no server, so this is a plain test with records on the stack. Without a table
// the estimate is 1; with one, it is the rowset's own number.
TEST(RecordEntries, EntriesWithoutASlot) {
    uint32_t answer = 99;
    EXPECT_EQ(SQLGetRecordEstimate(nullptr, &answer, nullptr), kLegacyOk);
    EXPECT_EQ(answer, 1u);
    RowsetRecord rowset;
    TableHandle table;
    table.rowset = &rowset;
    rowset.recordEstimate = 70;
    EXPECT_EQ(SQLGetRecordEstimate(&table, &answer, nullptr), kLegacyOk);
    EXPECT_EQ(answer, 70u);
    answer = 99;
    EXPECT_EQ(SQLGetRecordPosition(0, &answer, nullptr), kLegacyOk);
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(SQLReadRecordRange(1, 2, 3, 4, 5, 6, 7, nullptr), kLegacyNotSupported);
    EXPECT_EQ(SQLSetRecordPosition(0, nullptr), kLegacyNotSupported);
    // The entry frees the block and clears the pointer, so the test must not free it again.
    void* block = std::malloc(8);
    EXPECT_EQ(SQLFreeRecordBlock(&block, nullptr), kLegacyOk);
    EXPECT_EQ(block, nullptr);
}

}  // namespace
}  // namespace legacytest
