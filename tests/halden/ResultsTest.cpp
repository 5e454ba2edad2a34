// ResultsTest.cpp - what a sent command gives back: the result sequences, every datatype
// described and read by binding and by ct_get_data in chunks, nulls, long values and their text
// size, and failing statements with their server messages.
#include <cstring>
#include <string>
#include <vector>

#include "HaldenFixture.h"
#include "values/CivilCalendar.h"

namespace haldentest {
namespace {

// Copies the bytes of a value as they lie in memory, in the byte order of the machine. That is the
// form the tests compare with what ct_get_data and same-type bindings deliver. T must be trivially
// copyable.
template <typename T>
std::string bytesOf(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Builds the datetime form from a day number and the milliseconds since midnight. 13:05:09.123 is
// 46800000 + 300000 + 9123 = 47109123.
std::string dateTimeBytes(int year, int month, int day, uint32_t milliseconds) {
    HalDateTime value{static_cast<int32_t>(halden::daysFromCivil({year, month, day})),
                      milliseconds};
    return bytesOf(value);
}

// The small form counts minutes since midnight, so 13:05 is 13 * 60 + 5 = 785. The day number is
// narrowed to 16 bits, which limits the dates that can be given here.
std::string smallDateTimeBytes(int year, int month, int day, uint16_t minutes) {
    HalSmallDateTime value{static_cast<uint16_t>(halden::daysFromCivil({year, month, day})),
                           minutes};
    return bytesOf(value);
}

// Two bytes for each UTF-16 code unit in machine order, without a terminator: the four units of
// Grüß give 8 bytes.
std::string utf16(const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// One column of the table everything: the declaration and literal that create it, then what the
// client is expected to report and deliver for it.
struct ColumnCase {
    const char* name;
    const char* declared;
    // SQL text pasted into the insert as it stands, so strings bring their own quotes and an
    // expression works as well.
    const char* literal;
    int32_t datatype;
    // In bytes, not characters: unichar(5) has 10. The long types report 32768 as long as no other
    // text size is set.
    int32_t maxLength;
    // Zero for the types other than numeric and decimal.
    int32_t precision, scale;
    std::string stored;  // what ct_get_data delivers
    // Null marks a value too long for the text buffer; the test then compares the cut text
    // instead.
    const char* text;    // what a binding as NUL-terminated char receives
};

// Must match the literal of c_text: hex(zeroblob(5000)) is 5000 pairs of '00', and replacing each
// pair by 'aa' gives 10000 letters.
const std::string kLongText = std::string(10000, 'a');

// The table of cases shared by the fixture and the tests. Its order is the column order of
// everything, so entry i is column i + 1. It is built once on first use, and references to it stay
// valid across tests.
const std::vector<ColumnCase>& everyDatatype() {
    // Money is stored in ten-thousandths, so 12.34 becomes 123400. Numeric begins with precision
    // and scale and ends with the unscaled number, high byte first: 12.345 rounds to 12.35 at
    // scale 2, and 1235 is 0x04D3. These strings are given an explicit length because a zero byte
    // would otherwise end them early.
    static const std::vector<ColumnCase> columns = {
        {"c_char", "char(10)", "'abc'", HAL_DT_CHAR, 10, 0, 0, "abc", "abc"},
        {"c_varchar", "varchar(20)", "'Grüße'", HAL_DT_VARCHAR, 20, 0, 0, "Grüße", "Grüße"},
        {"c_image", "image", "0x0A1B2C", HAL_DT_IMAGE, 32768, 0, 0, "\x0A\x1B\x2C", "0A1B2C"},
        {"c_binary", "binary(4)", "0xDEADBEEF", HAL_DT_BINARY, 4, 0, 0, "\xDE\xAD\xBE\xEF",
         "DEADBEEF"},
        {"c_varbinary", "varbinary(8)", "0x01", HAL_DT_VARBINARY, 8, 0, 0, "\x01", "01"},
        {"c_tinyint", "tinyint", "255", HAL_DT_TINYINT, 1, 0, 0, "\xFF", "255"},
        {"c_smallint", "smallint", "-32768", HAL_DT_SMALLINT, 2, 0, 0, bytesOf<int16_t>(-32768),
         "-32768"},
        {"c_int", "int", "2147483647", HAL_DT_INT, 4, 0, 0, bytesOf<int32_t>(2147483647),
         "2147483647"},
        {"c_bigint", "bigint", "-9223372036854775808", HAL_DT_BIGINT, 8, 0, 0,
         bytesOf<int64_t>(INT64_MIN), "-9223372036854775808"},
        {"c_ubigint", "unsigned bigint", "12345678901234567", HAL_DT_UBIGINT, 8, 0, 0,
         bytesOf<uint64_t>(12345678901234567ull), "12345678901234567"},
        {"c_real", "real", "1.5", HAL_DT_REAL, 4, 0, 0, bytesOf<float>(1.5f), "1.5"},
        {"c_float", "float", "3.25", HAL_DT_FLOAT, 8, 0, 0, bytesOf<double>(3.25), "3.25"},
        {"c_bit", "bit", "1", HAL_DT_BIT, 1, 0, 0, "\x01", "1"},
        {"c_datetime", "datetime", "'2003-07-04 13:05:09.123'", HAL_DT_DATETIME, 8, 0, 0,
         dateTimeBytes(2003, 7, 4, 47109123), "2003-07-04 13:05:09.123"},
        {"c_smalldatetime", "smalldatetime", "'2003-07-04 13:05'", HAL_DT_SMALLDATETIME, 4, 0, 0,
         smallDateTimeBytes(2003, 7, 4, 785), "2003-07-04 13:05"},
        {"c_money", "money", "12.34", HAL_DT_MONEY, 8, 0, 0, bytesOf<int64_t>(123400), "12.3400"},
        {"c_smallmoney", "smallmoney", "-1.5", HAL_DT_SMALLMONEY, 4, 0, 0, bytesOf<int32_t>(-15000),
         "-1.5000"},
        {"c_numeric", "numeric(10,2)", "12.345", HAL_DT_NUMERIC, 8, 10, 2,
         std::string("\x0A\x02\x00\x00\x00\x00\x04\xD3", 8), "12.35"},
        {"c_decimal", "decimal(5,3)", "'1.5'", HAL_DT_DECIMAL, 6, 5, 3,
         std::string("\x05\x03\x00\x00\x05\xDC", 6), "1.500"},
        {"c_unichar", "unichar(5)", "'Grüß'", HAL_DT_UNICHAR, 10, 0, 0, utf16(u"Grüß"), "Grüß"},
        {"c_univarchar", "univarchar(10)", "'Ünï'", HAL_DT_UNICHAR, 20, 0, 0, utf16(u"Ünï"), "Ünï"},
        {"c_text", "text", "replace(hex(zeroblob(5000)), '00', 'aa')", HAL_DT_TEXT, 32768, 0, 0,
         kLongText, nullptr},
        {"c_unitext", "unitext", "'日本語'", HAL_DT_UNITEXT, 32768, 0, 0, utf16(u"日本語"),
         "日本語"},
    };
    return columns;
}

// Gives each test the table everything with two rows, first the values and then all nulls, and a
// command on a fresh connection. Tests that fetch twice rely on this order of the rows.
class ResultsTest : public HaldenTest {
  protected:
    // The base class is set up first, since runSql and connect come from it. The table is filled
    // before the test's own connection is opened.
    void SetUp() override {
        HaldenTest::SetUp();
        std::string create = "create table everything (", values, nulls;
        for (const ColumnCase& c : everyDatatype()) {
            // An empty values string means the first column, so the three lists get their commas
            // together and stay in step.
            if (!values.empty()) {
                create += ", ";
                values += ", ";
                nulls += ", ";
            }
            create += std::string(c.name) + " " + c.declared;
            values += c.literal;
            nulls += "null";
        }
        // Sent as one batch of three statements: the create, the row of values, the row of nulls.
        runSql(create + "); insert into everything values (" + values +
               "); insert into everything values (" + nulls + ")");
        connection_ = connect();
        command_ = newCommand(connection_);
    }

    // Fetches one row and hands back only the answer; the row count that ct_fetch reports is
    // dropped.
    int32_t fetch() {
        int32_t rows = -1;
        return ct_fetch(command_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows);
    }

    // Reads a column through ct_get_data in pieces of `chunk` bytes; the answers go to `answers`.
    std::string readInChunks(int32_t column, int32_t chunk,
                             std::vector<int32_t>* answers = nullptr) {
        std::string value;
        std::vector<char> buffer(static_cast<size_t>(chunk));
        // Each pass asks for the next piece of the same column. The limit stops a column that
        // never reports its end.
        for (int guard = 0; guard < 100000; ++guard) {
            int32_t received = -1;
            int32_t answer = ct_get_data(command_, column, buffer.data(), chunk, &received);
            if (answers != nullptr) answers->push_back(answer);
            // The two end answers still carry the last piece, so they are let through to the
            // append below. With another answer received may still be -1, which would turn into a
            // huge size in the cast, so the loop is left before it is used.
            if (answer != HAL_SUCCEED && answer != HAL_END_OF_COLUMN && answer != HAL_END_OF_DATA)
                break;
            value.append(buffer.data(), static_cast<size_t>(received));
            if (answer != HAL_SUCCEED) break;
        }
        return value;
    }

    HalConnection* connection_ = nullptr;
    HalCommand* command_ = nullptr;
};

TEST_F(ResultsTest, SequencesOfEachKindOfStatement) {
    struct SequenceCase {
        const char* sql;
        std::vector<int32_t> expected;
    };
    // The order matters: the third case creates the table t that later ones fill and read. A
    // failed statement gives HAL_RESULT_FAILED without a done and ends its batch, so the insert of
    // 3 after the misspelled select adds nothing to the sequence. A batch holding just a comment
    // goes straight to the end of results.
    const SequenceCase kCases[] = {
        {"select 1", {HAL_RESULT_ROWS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}},
        {"select * from everything where 0 = 1",
         {HAL_RESULT_ROWS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}},
        {"create table t (a int)", {HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}},
        {"insert into t values (1); select a from t",
         {HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_RESULT_ROWS, HAL_RESULT_DONE,
          HAL_END_OF_RESULTS}},
        {"select * from nosuch", {HAL_RESULT_FAILED, HAL_END_OF_RESULTS}},
        {"insert into t values (2); selec 1; insert into t values (3)",
         {HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_RESULT_FAILED, HAL_END_OF_RESULTS}},
        {"set textsize 2147483647", {HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}},
        {"set textsize lots", {HAL_RESULT_FAILED, HAL_END_OF_RESULTS}},
        {"select ?", {HAL_RESULT_FAILED, HAL_END_OF_RESULTS}},
        {"  -- only a comment\n", {HAL_END_OF_RESULTS}},
    };
    for (const SequenceCase& c : kCases)
        EXPECT_EQ(resultTypes(command_, c.sql), c.expected) << c.sql;
    // The failed batch stopped at its failure.
    EXPECT_EQ(resultTypes(command_, "select count(*) from t where a = 3"),
              (std::vector<int32_t>{HAL_RESULT_ROWS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
}

TEST_F(ResultsTest, FailingStatementLeavesItsServerMessage) {
    EXPECT_EQ(resultTypes(command_, "select nosuchcolumn from everything"),
              (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));
    // Asserted before the message is fetched, since message 1 exists only if the count is at least
    // one.
    ASSERT_EQ(messageCount(connection_, HAL_MESSAGE_SERVER), 1);
    HalServerMessage message{};
    ASSERT_EQ(ct_diag(connection_, HAL_DIAG_GET, HAL_MESSAGE_SERVER, 1, &message), HAL_SUCCEED);
    EXPECT_STREQ(message.text, "no such column: nosuchcolumn");
    EXPECT_EQ(message.number, 30101);
    EXPECT_EQ(message.severity, 16);
    // Clearing names the message type and needs no index or buffer. The counts after it show that
    // the server message is gone and that the failure had left no client message.
    EXPECT_EQ(ct_diag(connection_, HAL_DIAG_CLEAR, HAL_MESSAGE_SERVER, HAL_UNUSED, nullptr),
              HAL_SUCCEED);
    EXPECT_EQ(messageCount(connection_, HAL_MESSAGE_SERVER), 0);
    EXPECT_EQ(messageCount(connection_, HAL_MESSAGE_CLIENT), 0);
}

TEST_F(ResultsTest, ColumnsAreDescribedWithTheirDeclaredTypes) {
    // No row is fetched in this test: the descriptions are available as soon as the row result is
    // reached.
    query(command_, "select * from everything");
    int32_t count = 0;
    ASSERT_EQ(ct_res_info(command_, HAL_INFO_COLUMN_COUNT, &count, HAL_UNUSED, nullptr),
              HAL_SUCCEED);
    // Must stop the test on a mismatch, because the loop uses the column number as an index into
    // everyDatatype().
    ASSERT_EQ(count, static_cast<int32_t>(everyDatatype().size()));
    for (int32_t i = 0; i < count; ++i) {
        const ColumnCase& c = everyDatatype()[static_cast<size_t>(i)];
        HalDataFormat format{};
        // Columns are numbered from 1, the cases from 0.
        ASSERT_EQ(ct_describe(command_, i + 1, &format), HAL_SUCCEED);
        EXPECT_STREQ(format.name, c.name);
        EXPECT_EQ(format.nameLength, static_cast<int32_t>(std::strlen(c.name)));
        EXPECT_EQ(format.datatype, c.datatype) << c.name;
        EXPECT_EQ(format.maxLength, c.maxLength) << c.name;
        EXPECT_EQ(format.precision, c.precision) << c.name;
        EXPECT_EQ(format.scale, c.scale) << c.name;
    }
}

TEST_F(ResultsTest, ExpressionColumnsAreTypedByTheirExpressionsAndHaveNoName) {
    struct ExpressionCase {
        const char* expression;
        int32_t datatype;
        int32_t maxLength;
        int32_t precision, scale;
    };
    // A numeric literal takes its digits: 1.5 has precision 2 and scale 1, and 5000000000, too
    // large for int, has 10 and 0. The product of numeric(10,2) and int comes to precision 21,
    // which is 10 + 10 + 1 with ten digits for the int, and keeps scale 2. substring keeps the 20
    // bytes of its source column whatever length is asked for, and the sum of smallmoney widens to
    // money.
    const ExpressionCase kCases[] = {
        {"count(*)", HAL_DT_INT, 4, 0, 0},
        {"1.5", HAL_DT_NUMERIC, 4, 2, 1},
        {"'xy'", HAL_DT_VARCHAR, 2, 0, 0},
        {"0x01", HAL_DT_VARBINARY, 1, 0, 0},
        {"5000000000", HAL_DT_NUMERIC, 8, 10, 0},
        {"5.e-002", HAL_DT_FLOAT, 8, 0, 0},
        {"c_money * 2", HAL_DT_MONEY, 8, 0, 0},
        {"c_int + c_smallint", HAL_DT_INT, 4, 0, 0},
        {"c_numeric * c_int", HAL_DT_NUMERIC, 12, 21, 2},
        {"c_float - c_int", HAL_DT_FLOAT, 8, 0, 0},
        {"getdate()", HAL_DT_DATETIME, 8, 0, 0},
        {"convert(varchar(12), c_int)", HAL_DT_VARCHAR, 12, 0, 0},
        {"substring(c_varchar, 1, 2)", HAL_DT_VARCHAR, 20, 0, 0},
        {"sum(c_smallmoney)", HAL_DT_MONEY, 8, 0, 0},
        {"max(c_datetime)", HAL_DT_DATETIME, 8, 0, 0},
    };
    // Typed before the statement runs: the same on a result without rows.
    for (const char* where : {"", " where 0 = 1"}) {
        for (const ExpressionCase& c : kCases) {
            std::string sql = std::string("select ") + c.expression + " from everything" + where;
            query(command_, sql);
            HalDataFormat format{};
            ASSERT_EQ(ct_describe(command_, 1, &format), HAL_SUCCEED) << sql;
            EXPECT_EQ(format.datatype, c.datatype) << sql;
            EXPECT_EQ(format.maxLength, c.maxLength) << sql;
            EXPECT_EQ(format.precision, c.precision) << sql;
            EXPECT_EQ(format.scale, c.scale) << sql;
            EXPECT_STREQ(format.name, "") << sql;
            EXPECT_EQ(format.nameLength, 0) << sql;
            // The rows are never fetched, so the rest of the result is cancelled to free the
            // command for the next query.
            ASSERT_EQ(ct_cancel(nullptr, command_, HAL_CANCEL_ALL), HAL_SUCCEED);
        }
    }
    // Named expressions keep their names; null has no type of its own and reads as text.
    query(command_, "select c_int * 2 as doubled, total = c_int + 1, null from everything");
    HalDataFormat format{};
    ASSERT_EQ(ct_describe(command_, 1, &format), HAL_SUCCEED);
    // Both ways of naming are covered, the one with "as" and the one with the name before an
    // equals sign.
    EXPECT_STREQ(format.name, "doubled");
    ASSERT_EQ(ct_describe(command_, 2, &format), HAL_SUCCEED);
    EXPECT_STREQ(format.name, "total");
    EXPECT_EQ(format.datatype, HAL_DT_INT);
    ASSERT_EQ(ct_describe(command_, 3, &format), HAL_SUCCEED);
    EXPECT_EQ(format.datatype, HAL_DT_VARCHAR);
}

// Reads the row of values column by column through a 7-byte buffer, so values such as the 8-byte
// money are split, then checks the row of nulls.
TEST_F(ResultsTest, GetDataDeliversEachStoredFormatInPieces) {
    query(command_, "select * from everything");
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    const auto& columns = everyDatatype();
    for (size_t i = 0; i < columns.size(); ++i) {
        std::vector<int32_t> answers;
        std::string value = readInChunks(static_cast<int32_t>(i + 1), 7, &answers);
        EXPECT_EQ(value, columns[i].stored) << columns[i].name;
        // The last column of the row answers HAL_END_OF_DATA where the others answer
        // HAL_END_OF_COLUMN, so the expected end depends on the position and not on the type.
        int32_t last = i + 1 == columns.size() ? HAL_END_OF_DATA : HAL_END_OF_COLUMN;
        EXPECT_EQ(answers.back(), last) << columns[i].name;
        // The number of calls is the length divided by 7, rounded up, and at least one. The 10000
        // bytes of c_text take 1428 full pieces and one of 4. Grüße is exactly 7 bytes in UTF-8
        // and takes a single call, as the end is reported together with the last piece.
        EXPECT_EQ(answers.size(),
                  value.size() / 7 + (value.size() % 7 != 0 || value.empty() ? 1 : 0))
            << columns[i].name;
    }
    // The row of nulls: nothing received, each column ends at once.
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    for (size_t i = 0; i < columns.size(); ++i) {
        char buffer[16];
        // Starts at -1 so that the 0 expected below shows the call really reported a length for
        // the null.
        int32_t received = -1;
        int32_t last = i + 1 == columns.size() ? HAL_END_OF_DATA : HAL_END_OF_COLUMN;
        EXPECT_EQ(
            ct_get_data(command_, static_cast<int32_t>(i + 1), buffer, sizeof buffer, &received),
            last);
        EXPECT_EQ(received, 0) << columns[i].name;
    }
    // The table has just its two rows.
    EXPECT_EQ(fetch(), HAL_END_OF_DATA);
}

TEST_F(ResultsTest, LongTextComesInChunksAndAFinishedColumnGivesNothingMore) {
    // The first body is 10000 bytes long, the second 4096 * 2 = 8192, which is exactly two chunks
    // of 4096.
    runSql(
        "create table memo (id int, body text); insert into memo values (1, "
        "replace(hex(zeroblob(5000)), '00', "
        "'xy')); insert into memo values (2, replace(hex(zeroblob(4096)), '00', 'xy'))");
    query(command_, "select body, id from memo order by id");
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    std::vector<int32_t> answers;
    EXPECT_EQ(readInChunks(1, 4096, &answers).size(), 10000u);
    // The pieces are 4096, 4096 and 1808 bytes. The last one ends the column and not the row,
    // because id is selected after body.
    EXPECT_EQ(answers, (std::vector<int32_t>{HAL_SUCCEED, HAL_SUCCEED, HAL_END_OF_COLUMN}));
    // An exact multiple of the chunk: the last piece ends the column, a further call gives nothing.
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    char buffer[4096];
    int32_t received = 0;
    EXPECT_EQ(ct_get_data(command_, 1, buffer, 4096, &received), HAL_SUCCEED);
    EXPECT_EQ(received, 4096);
    // The second piece is full and still reports the end, so a caller need not make an extra call
    // to learn that the value is complete.
    EXPECT_EQ(ct_get_data(command_, 1, buffer, 4096, &received), HAL_END_OF_COLUMN);
    EXPECT_EQ(received, 4096);
    EXPECT_EQ(ct_get_data(command_, 1, buffer, 4096, &received), HAL_END_OF_COLUMN);
    EXPECT_EQ(received, 0);
}

TEST_F(ResultsTest, GetDataWritesOnlyTheColumnsOwnBytes) {
    query(command_, "select c_tinyint, c_varchar, c_int from everything");
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    // Filled with a pattern so that a write beyond the single byte of the tinyint shows in the
    // second element.
    unsigned char pair[2] = {0xAA, 0xAA};
    int32_t received = 0;
    EXPECT_EQ(ct_get_data(command_, 1, pair, sizeof pair, &received), HAL_END_OF_COLUMN);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(pair[0], 0xFF);
    EXPECT_EQ(pair[1], 0xAA);
    // A piece of column 2, then column 3: the rest of column 2 is dropped.
    char piece[3];
    // Three of the seven bytes of Grüße are taken, so the answer is success with four left.
    EXPECT_EQ(ct_get_data(command_, 2, piece, sizeof piece, &received), HAL_SUCCEED);
    int32_t integer = 0;
    // c_int is the last column selected, hence the end of the data and not of the column.
    EXPECT_EQ(ct_get_data(command_, 3, &integer, sizeof integer, &received), HAL_END_OF_DATA);
    EXPECT_EQ(integer, 2147483647);
    // Back to column 2: it is read again from its start, and again once it was read whole.
    for (int pass = 0; pass < 2; ++pass) {
        std::string value;
        int32_t answer = HAL_SUCCEED;
        // The pieces are 3, 3 and 1 bytes and the first cut falls inside the two bytes of ü. Only
        // the joined value can be compared.
        while (answer == HAL_SUCCEED) {
            answer = ct_get_data(command_, 2, piece, sizeof piece, &received);
            value.append(piece, static_cast<size_t>(received));
        }
        EXPECT_EQ(answer, HAL_END_OF_COLUMN);
        EXPECT_EQ(value, "Grüße") << pass;
    }
}

TEST_F(ResultsTest, BindingsReceiveEachDatatypeAndNullsLeaveBuffersAlone) {
    query(command_, "select * from everything");
    const auto& columns = everyDatatype();
    // ct_bind is given the addresses of these buffers and later fetches write into them, so the
    // vectors must not be resized until the last fetch is done. The filler byte shows where
    // something was written.
    std::vector<std::vector<char>> buffers(columns.size(), std::vector<char>(64, '\x5A'));
    // -7 is neither a length nor an indicator expected below, so an entry that was not set is
    // noticed.
    std::vector<int32_t> copied(columns.size(), -7);
    std::vector<int16_t> indicators(columns.size(), -7);
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].datatype == HAL_DT_TEXT) continue;  // long text is read by ct_get_data
        HalDataFormat format{};
        format.datatype = columns[i].datatype;
        format.maxLength = 64;
        format.count = 1;
        // Takes precision and scale from the column, so numeric(10,2) arrives with the 10 and 2 at
        // the front of its stored bytes.
        format.precision = HAL_PRECISION_FROM_SOURCE;
        format.scale = HAL_PRECISION_FROM_SOURCE;
        ASSERT_EQ(ct_bind(command_, static_cast<int32_t>(i + 1), &format, buffers[i].data(),
                          &copied[i], &indicators[i]),
                  HAL_SUCCEED)
            << columns[i].name;
    }
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].datatype == HAL_DT_TEXT) continue;
        // Built with an explicit length, since the binary forms contain zero bytes that would end
        // a plain C string.
        EXPECT_EQ(std::string(buffers[i].data(), columns[i].stored.size()), columns[i].stored)
            << columns[i].name;
        EXPECT_EQ(copied[i], static_cast<int32_t>(columns[i].stored.size())) << columns[i].name;
        EXPECT_EQ(indicators[i], 0);
        // The byte right after the value must still be the filler: a binding of the same type adds
        // neither a terminator nor padding.
        EXPECT_EQ(buffers[i][columns[i].stored.size()], '\x5A')
            << columns[i].name << ": wrote past its value";
        // Refilled so that the null row is checked against untouched buffers and not against the
        // values of the first row.
        std::fill(buffers[i].begin(), buffers[i].end(), '\x5A');
    }
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].datatype == HAL_DT_TEXT) continue;
        EXPECT_EQ(buffers[i], std::vector<char>(64, '\x5A'))
            << columns[i].name << ": a null wrote something";
        // For a null the indicator becomes -1 and the copied length 0, while the buffer keeps its
        // content. The caller has to look at the indicator to tell a null from old data.
        EXPECT_EQ(indicators[i], -1);
        EXPECT_EQ(copied[i], 0);
    }
    EXPECT_EQ(fetch(), HAL_END_OF_DATA);
}

TEST_F(ResultsTest, BindingsAsTerminatedTextGiveTheServersTextForms) {
    query(command_, "select * from everything");
    const auto& columns = everyDatatype();
    std::vector<std::vector<char>> texts(columns.size(), std::vector<char>(256, '\0'));
    for (size_t i = 0; i < columns.size(); ++i) {
        HalDataFormat format{};
        format.datatype = HAL_DT_CHAR;
        // Every column is converted to character form whatever its own type, with a terminator
        // that counts towards maxLength.
        format.format = HAL_FMT_NUL_TERMINATED;
        format.maxLength = 256;
        format.count = 1;
        ASSERT_EQ(ct_bind(command_, static_cast<int32_t>(i + 1), &format, texts[i].data(), nullptr,
                          nullptr),
                  HAL_SUCCEED);
    }
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].text == nullptr) {
            // A buffer of 256 holds 255 letters and the terminator, so the 10000 letters of c_text
            // are cut and still end properly.
            EXPECT_EQ(std::string(texts[i].data()), std::string(255, 'a')) << "cut to the buffer";
            continue;
        }
        EXPECT_STREQ(texts[i].data(), columns[i].text) << columns[i].name;
    }
}

TEST_F(ResultsTest, BindingsEndWithTheirResult) {
    send(command_, "select c_int from everything; select 5");
    int32_t type = 0;
    ASSERT_EQ(ct_results(command_, &type), HAL_SUCCEED);
    // -1 is neither the stored c_int nor the 5 of the second statement, so a change shows that a
    // fetch wrote through the binding.
    int32_t bound = -1;
    HalDataFormat format{};
    format.datatype = HAL_DT_INT;
    format.count = 1;
    // Bound to the first result only and never fetched there; the test is about whether it
    // survives into the second.
    ASSERT_EQ(ct_bind(command_, 1, &format, &bound, nullptr, nullptr), HAL_SUCCEED);
    ASSERT_EQ(ct_results(command_, &type), HAL_SUCCEED);  // drops the rows left
    EXPECT_EQ(type, HAL_RESULT_DONE);
    ASSERT_EQ(ct_results(command_, &type), HAL_SUCCEED);
    EXPECT_EQ(type, HAL_RESULT_ROWS);
    // Fetches the row holding 5. The binding was made for column 1 too, so it would have received
    // the 5 if it still held.
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    EXPECT_EQ(bound, -1);
    // ct_bind with the unused column and nothing else clears every binding.
    ASSERT_EQ(ct_bind(command_, 1, &format, &bound, nullptr, nullptr), HAL_SUCCEED);
    ASSERT_EQ(ct_bind(command_, HAL_UNUSED, nullptr, nullptr, nullptr, nullptr), HAL_SUCCEED);
    EXPECT_EQ(fetch(), HAL_END_OF_DATA);
    EXPECT_EQ(bound, -1);
}

TEST_F(ResultsTest, ValuesWithoutAFormInTheirTypeFailTheRowNotTheFetch) {
    // An int column keeps what the engine was given: a text, a number beyond 32 bits.
    runSql(
        "create table odd (n int, d datetime); insert into odd values ('abc', '2001-01-01'); "
        "insert into odd values (5000000000, '2001-01-01')");
    query(command_, "select n, d from odd");
    int32_t n = -1;
    HalDataFormat format{};
    format.datatype = HAL_DT_INT;
    format.count = 1;
    ASSERT_EQ(ct_bind(command_, 1, &format, &n, nullptr, nullptr), HAL_SUCCEED);
    // The row is counted as read although its int has no value; the answer differs from both
    // success and the end of the data, so a loop that runs only while fetch succeeds would stop
    // here.
    EXPECT_EQ(fetch(), HAL_ROW_CONVERSION_FAILED);
    char buffer[8];
    int32_t received = -1;
    ct_get_data(command_, 1, buffer, sizeof buffer, &received);
    EXPECT_EQ(received, 0);  // no form: null
    ct_get_data(command_, 2, buffer, sizeof buffer, &received);
    EXPECT_EQ(received, 8);                         // the row's other columns are read
    // 5000000000 is above 2147483647, the largest 32-bit int. It is reported as a failed
    // conversion and not cut down to its lower bits.
    EXPECT_EQ(fetch(), HAL_ROW_CONVERSION_FAILED);  // beyond 32 bits
    // Neither failed row wrote to the bound variable.
    EXPECT_EQ(n, -1);
    EXPECT_EQ(fetch(), HAL_END_OF_DATA);
}

TEST_F(ResultsTest, TextSizeCutsLongValues) {
    // The size is set by a statement on the same command, before the query it is meant to affect.
    EXPECT_EQ(resultTypes(command_, "set textsize 100"),
              (std::vector<int32_t>{HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
    query(command_, "select c_text, c_image, c_unitext, c_varchar from everything");
    HalDataFormat format{};
    ASSERT_EQ(ct_describe(command_, 1, &format), HAL_SUCCEED);
    // The description follows the setting too: 100 in place of the 32768 reported without it.
    EXPECT_EQ(format.maxLength, 100);
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    // The 10000 letters are cut to 100, which arrive as pieces of 64 and 36.
    EXPECT_EQ(readInChunks(1, 64), std::string(100, 'a'));
    EXPECT_EQ(readInChunks(2, 64), "\x0A\x1B\x2C");
    // Values below the limit come whole: the image has 3 bytes and these three characters take 6.
    EXPECT_EQ(readInChunks(3, 64), utf16(u"日本語"));
}

TEST_F(ResultsTest, RowCountOptionLimitsEachResult) {
    runSql(
        "create table many (n int); insert into many values (1); insert into many values (2); "
        "insert into many values (3)");
    int32_t limit = 2;
    // The limit is set on the connection before the query is sent and holds for its result.
    ASSERT_EQ(
        ct_options(connection_, HAL_ACTION_SET, HAL_OPT_ROW_COUNT, &limit, HAL_UNUSED, nullptr),
        HAL_SUCCEED);
    query(command_, "select n from many");
    EXPECT_EQ(fetch(), HAL_SUCCEED);
    EXPECT_EQ(fetch(), HAL_SUCCEED);
    // The third row is held back and the result ends as if it had only two, without an error
    // answer.
    EXPECT_EQ(fetch(), HAL_END_OF_DATA);
}

}  // namespace
}  // namespace haldentest
