// ValuesTest.cpp - the values a client stores and reads back through the client library: exact
// numbers and money at the ends of their types and in sums, declared lengths, date literals,
// empty and blank-padded texts, conversions, procedure return values, nullability, and a column
// read twice.
#include <string>
#include <vector>

#include "HaldenFixture.h"

namespace haldentest {
namespace {

// A connection of the test login, which owns the tables it creates.
class ValuesTest : public HaldenTest {
  protected:
    void SetUp() override {
        HaldenTest::SetUp();
        // A fatal failure inside the base SetUp returns from that method but not from this one, so
        // it has to be asked for here before connecting.
        if (HasFatalFailure()) return;
        connection_ = connect();
        command_ = newCommand(connection_);
    }

    // Runs statements that must succeed on the test's connection.
    void run(const std::string& sql) {
        // ASSERT_NE returns from run, not from the test that called it: a failed statement marks
        // the test as failed, yet the test's later statements are still sent.
        std::vector<int32_t> types = resultTypes(command_, sql);
        for (int32_t type : types)
            ASSERT_NE(type, HAL_RESULT_FAILED) << sql << ": " << lastServerText(connection_);
    }

    // The return status of a call, read from its status result; -1 when it gave none.
    int32_t statusOf(const std::string& call) {
        // Walks the call's results until ct_results stops succeeding instead of leaving at the
        // first status. Results of other kinds are passed over without a fetch, because the type
        // is tested before ct_fetch is called. If several statuses came, the last one would be
        // returned.
        send(command_, call);
        int32_t status = -1;
        int32_t type = 0;
        while (ct_results(command_, &type) == HAL_SUCCEED) {
            int32_t read = 0;
            while (type == HAL_RESULT_STATUS &&
                   ct_fetch(command_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &read) == HAL_SUCCEED) {
                int32_t received = 0;
                ct_get_data(command_, 1, &status, sizeof status, &received);
            }
        }
        return status;
    }

    // The bytes ct_get_data delivers for the first column of the first row.
    std::string firstValue(const std::string& sql) {
        // The pieces are joined by their byte counts and not as C strings, so zero bytes survive:
        // the blank of a univarchar comes back as two bytes, the second of them zero.
        query(command_, sql);
        std::string value;
        int32_t rows = 0;
        if (ct_fetch(command_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows) != HAL_SUCCEED)
            return "(no row)";
        char piece[64];
        int32_t received = 0;
        int32_t answer = HAL_SUCCEED;
        // HAL_SUCCEED asks for another turn. The piece that comes with a different answer is
        // appended before the condition is tested again, so the end of the value is kept. With 64
        // bytes a turn, a value of 150 bytes needs at least three.
        while (answer == HAL_SUCCEED) {
            answer = ct_get_data(command_, 1, piece, sizeof piece, &received);
            value.append(piece, static_cast<size_t>(received));
        }
        // What is left of the result is dropped, so the command can take another statement at
        // once; the length test compares two of these calls in one expression.
        ct_cancel(nullptr, command_, HAL_CANCEL_ALL);
        return value;
    }

    HalConnection* connection_ = nullptr;
    HalCommand* command_ = nullptr;
};

TEST_F(ValuesTest, ExactNumbersAndMoneyKeepEveryDigitAtTheEndsOfTheirTypes) {
    struct ExactCase {
        const char* type;
        const char* literal;
        const char* expected;  // read back as text; null: refused
    };
    // numeric(20,2) leaves 18 digits before the point, so the literal with 19 is refused, while
    // surplus decimals are rounded: .915 becomes .92. In the same way decimal(5,3) has room for
    // two digits before the point, which takes 12.3456 as 12.346 and refuses 123.4. The money
    // limits are those of a signed 64-bit count of ten-thousandths, the smallmoney limits those of
    // a 32-bit one, and the refused amounts lie one step beyond.
    const ExactCase kCases[] = {
        {"numeric(20,2)", "123456789012345678.91", "123456789012345678.91"},
        {"numeric(20,2)", "-123456789012345678.91", "-123456789012345678.91"},
        {"numeric(20,2)", "'123456789012345678.915'", "123456789012345678.92"},
        {"numeric(20,2)", "1234567890123456789.00", nullptr},
        {"numeric(38,0)", "99999999999999999999999999999999999999",
         "99999999999999999999999999999999999999"},
        {"decimal(38,30)", "0.000000000000000000000000000001", "0.000000000000000000000000000001"},
        {"decimal(5,3)", "12.3456", "12.346"},
        {"decimal(5,3)", "123.4", nullptr},
        {"money", "922337203685477.5807", "922337203685477.5807"},
        {"money", "-922337203685477.5808", "-922337203685477.5808"},
        {"money", "922337203685477.5808", nullptr},
        {"smallmoney", "214748.3647", "214748.3647"},
        {"smallmoney", "-214748.3648", "-214748.3648"},
        {"smallmoney", "-214748.3649", nullptr},
        {"numeric(10,2)", "'twelve'", nullptr},
    };
    for (const ExactCase& c : kCases) {
        // The table is made anew for each case because the column's type is what changes; the drop
        // at the end of the loop frees the name for the next case.
        run(std::string("create table exact (v ") + c.type + " null)");
        std::string insert = std::string("insert into exact values (") + c.literal + ")";
        if (c.expected == nullptr) {
            EXPECT_NE(failure(connection_, command_, insert), "") << c.type << " " << c.literal;
            // An error alone would not show that the row was kept out, so the empty table is
            // checked as well.
            EXPECT_EQ(rows(command_, "select count(*) from exact"), (Rows{{"0"}})) << c.literal;
        } else {
            run(insert);
            EXPECT_EQ(rows(command_, "select v from exact"), (Rows{{c.expected}}))
                << c.type << " " << c.literal;
            // The value compares as itself, and not as its neighbour a double would round to.
            std::string where = std::string("select count(*) from exact where v = ") + c.expected;
            EXPECT_EQ(rows(command_, where), (Rows{{"1"}})) << where;
        }
        run("drop table exact");
    }
}

TEST_F(ValuesTest, ExactNumbersCompareSortAndAddUpExactly) {
    // Row 1 lies near the top of both types and the other rows are small or negative, so a sum
    // that went through a double would lose their cents. The amounts in m add up to
    // 922337203685020.5806, still below the money limit of 922337203685477.5807.
    run("create table ledger (id int, n numeric(20,2), m money);"
        "insert into ledger values (1, 123456789012345678.91, 922337203685000.5000);"
        "insert into ledger values (2, 0.09, 0.0807);"
        "insert into ledger values (3, -100000000000000000.00, -0.0001);"
        "insert into ledger values (4, 100.50, 20.00)");
    // Doubles near this size are 16 apart, so the stored .91 and the .90 asked for would be the
    // same double. An exact comparison finds no row for equality and row 1 for greater.
    EXPECT_EQ(rows(command_, "select id from ledger where n = 123456789012345678.90"), Rows{});
    EXPECT_EQ(rows(command_, "select id from ledger where n > 123456789012345678.90"),
              (Rows{{"1"}}));
    // Both ends of the range count: row 2 holds 0.09 itself, and 100.5 equals the stored 100.50
    // although it is written with fewer decimals.
    EXPECT_EQ(rows(command_, "select id from ledger where n between 0.09 and 100.5 order by id"),
              (Rows{{"2"}, {"4"}}));
    EXPECT_EQ(rows(command_, "select id from ledger order by n"),
              (Rows{{"3"}, {"2"}, {"4"}, {"1"}}));
    EXPECT_EQ(rows(command_, "select id from ledger where m >= 20 order by m desc"),
              (Rows{{"1"}, {"4"}}));

    std::vector<HalDataFormat> columns;
    // The sum of n goes 123456789012345679.00 after row 2, 23456789012345679.00 after row 3 and
    // 23456789012345779.50 at the end; a quarter of that is the average.
    EXPECT_EQ(rows(command_, "select sum(n), sum(m), avg(n), min(n), max(m) from ledger", &columns),
              (Rows{{"23456789012345779.50", "922337203685020.5806", "5864197253086444.875000",
                     "-100000000000000000.00", "922337203685000.5000"}}));
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[0].datatype, HAL_DT_NUMERIC);
    // The sum is described wider than its numeric(20,2) column, with precision 38 but the same
    // scale, and the average gets six decimals. The client sees these descriptions, so they are
    // checked along with the digits.
    EXPECT_EQ(columns[0].precision, 38);
    EXPECT_EQ(columns[0].scale, 2);
    EXPECT_EQ(columns[1].datatype, HAL_DT_MONEY);
    EXPECT_EQ(columns[2].scale, 6);
    EXPECT_EQ(
        rows(command_, "select n * 2, n - 0.01, -n, m + 0.0001, n / 3 from ledger where id = 1"),
        (Rows{{"246913578024691357.82", "123456789012345678.90", "-123456789012345678.91",
               "922337203685000.5001", "41152263004115226.3033333333333"}}));
    // The doubled values are 246913578024691357.82 and 0.18, which meet in a whole number when no
    // digit was lost.
    EXPECT_EQ(rows(command_, "select sum(n * 2) from ledger where id in (1, 2)"),
              (Rows{{"246913578024691358.00"}}));
    EXPECT_EQ(failure(connection_, command_, "select n / 0 from ledger"),
              "Divide by zero occurred.");
}

TEST_F(ValuesTest, ValuesLongerThanTheirDeclaredLengthAreRefused) {
    struct LengthCase {
        const char* type;
        const char* fits;
        const char* tooLong;
    };
    const LengthCase kCases[] = {
        {"varchar(5)", "'abcde'", "'abcdefgh'"}, {"char(3)", "'abc'", "'abcd'"},
        {"binary(2)", "0x0102", "0x0102030405"}, {"varbinary(4)", "0x01020304", "0x0102030405"},
        {"unichar(2)", "'ab'", "'abc'"},
    };
    for (const LengthCase& c : kCases) {
        run(std::string("create table sized (id int, v ") + c.type + ")");
        run(std::string("insert into sized values (1, ") + c.fits + ")");
        EXPECT_NE(failure(connection_, command_,
                          std::string("insert into sized values (2, ") + c.tooLong + ")"),
                  "")
            << c.type;
        // The number is checked besides the message, so that a refusal for some other reason does
        // not pass as one for length.
        EXPECT_EQ(lastServerNumber(connection_), 30017) << c.type;
        EXPECT_NE(failure(connection_, command_,
                          std::string("update sized set v = ") + c.tooLong + " where id = 1"),
                  "")
            << c.type;
        // Nothing was written, and the value read is no longer than the column is described.
        std::vector<HalDataFormat> columns;
        // The count shows that the refused insert added no row. That the refused update left row 1
        // alone shows further down, where its value is compared.
        EXPECT_EQ(rows(command_, "select count(*) from sized", &columns), (Rows{{"1"}})) << c.type;
        // Cleared so that the description of the count above cannot be taken for that of v.
        columns.clear();
        rows(command_, "select v from sized", &columns);
        ASSERT_EQ(columns.size(), 1u);
        std::string value = firstValue("select v from sized");
        EXPECT_LE(static_cast<int32_t>(value.size()), columns[0].maxLength) << c.type;
        // The expected bytes come from the server's own conversion of the fitting literal to the
        // same type, so the table of cases need not spell out how binary or unichar values are
        // delivered.
        EXPECT_EQ(value, firstValue(std::string("select convert(") + c.type + ", " + c.fits + ")"))
            << c.type;
        run("drop table sized");
    }
    // Through a procedure's parameter, which holds no more than its own type does.
    run("create table names (n varchar(5));"
        "create procedure addname @n varchar(5) as insert into names values (@n)");
    EXPECT_NE(failure(connection_, command_, "exec addname 'abcdefgh'"), "");
    EXPECT_EQ(lastServerNumber(connection_), 30017);
    run("exec addname 'abcde'");
    // A single row also shows that the refused call stored nothing: had the parameter been cut to
    // five characters, 'abcde' would be there twice.
    EXPECT_EQ(rows(command_, "select n from names"), (Rows{{"abcde"}}));
    // An expression is cut to the length it is described with.
    std::vector<HalDataFormat> columns;
    Rows found = rows(command_, "select substring(n, 1, 2) + 'xyz' from names", &columns);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(found, (Rows{{"abxyz"}}));
    // The text is built from two characters of n and three more, so a client that sizes its buffer
    // by the description needs room for at least five.
    EXPECT_LE(5, columns[0].maxLength);
}

TEST_F(ValuesTest, QuotedTextsComparedWithOrStoredIntoDateTimesAreDates) {
    run("create table events (id int, at datetime, day smalldatetime);"
        "insert into events values (1, 'Jan 5 2020 10:00', \"Jan 5, 2020\");"
        "insert into events values (2, \"2020-01-06 23:59:59.997\", '20200106')");
    struct DateCase {
        const char* condition;
        Rows expected;
    };
    // The literals stand on either side of the operator, in either kind of quotes and in several
    // spellings. A date without a time means midnight, which leaves row 2, late on Jan 6, outside
    // the between. The literal with 20 seconds equals day because a smalldatetime is kept to the
    // minute and rounds them down.
    const DateCase kCases[] = {
        {"at = 'Jan 5 2020 10:00:00'", {{"1"}}},
        {"at = \"Jan 5 2020 10:00\"", {{"1"}}},
        {"at > '2020-01-05 10:00:00.001'", {{"2"}}},
        {"'Jan 6, 2020' < at", {{"2"}}},
        {"at between 'Jan 5 2020' and \"Jan 6 2020 00:00\"", {{"1"}}},
        {"day in ('Jan 6 2020', '1/7/2020')", {{"2"}}},
        {"day = 'January 5 2020 00:00:20'", {{"1"}}},
    };
    for (const DateCase& c : kCases) {
        EXPECT_EQ(rows(command_,
                       std::string("select id from events where ") + c.condition + " order by id"),
                  c.expected)
            << c.condition;
    }
    // There is no Feb 30, and hello is no date at all. The others are real dates outside the
    // column's range: smalldatetime runs from 1900 to 2079-06-06, and datetime starts in 1753.
    const char* kNoDates[] = {
        "select id from events where at = 'Feb 30, 2020'",
        "select id from events where at < \"hello\"",
        "select id from events where day = 'Jan 1 1753'",
        "insert into events values (3, 'hello', null)",
        "insert into events values (3, 'Jan 1 1600', null)",
        "insert into events values (3, null, '2079-06-07')",
        "update events set at = 'Feb 30, 2020' where id = 1",
    };
    for (const char* sql : kNoDates) {
        EXPECT_NE(failure(connection_, command_, sql), "") << sql;
        // Some of the inserts also store a null in the other column, so the number makes sure it
        // is the date that was refused.
        EXPECT_EQ(lastServerNumber(connection_), 30015) << sql;
    }
    // Both rows are as first stored, which shows that the refused inserts and the refused update
    // changed nothing.
    EXPECT_EQ(rows(command_, "select id, at from events order by id"),
              (Rows{{"1", "2020-01-05 10:00:00.000"}, {"2", "2020-01-06 23:59:59.997"}}));
}

TEST_F(ValuesTest, EmptyTextsAreOneBlankAndTrailingBlanksDoNotCount) {
    run("create table words (id int, v varchar(10), c char(4), t text null, u univarchar(4));"
        "insert into words values (1, '', '', '', '');"
        "insert into words values (2, 'x', 'x', 'x', 'x');"
        "insert into words values (3, 'x  ', 'x  ', 'x', 'x  ')");
    // Each empty text arrives as a value of one blank, never as no bytes (which is null).
    for (const char* column : {"v", "c", "t"})
        EXPECT_EQ(firstValue(std::string("select ") + column + " from words where id = 1"), " ")
            << column;
    // The length is given because the second byte is zero, and a string made from the bare literal
    // would end before it.
    EXPECT_EQ(firstValue("select u from words where id = 1"), std::string(" \0", 2));
    EXPECT_EQ(firstValue("select ''"), " ");
    EXPECT_EQ(firstValue("select substring('abc', 5, 1)"), " ");
    struct BlankCase {
        const char* sql;
        Rows expected;
    };
    // Rows 2 and 3 differ in trailing blanks alone, so a comparison with x finds two rows, and
    // distinct or group by makes one value of them. The fourth case compares two constants and so
    // counts the whole table. In the fifth, '' may add a blank without changing the outcome. The
    // cases with upper use a computed value as the key instead of a stored column.
    const BlankCase kCases[] = {
        {"select count(*) from words where v = 'x'", {{"2"}}},
        {"select count(*) from words where c = 'x    '", {{"2"}}},
        {"select count(*) from words where u = 'x'", {{"2"}}},
        {"select count(*) from words where 'x  ' = 'x'", {{"3"}}},
        {"select count(*) from words where v + '' = 'x'", {{"2"}}},
        {"select count(*) from words where v in ('x ', 'y')", {{"2"}}},
        {"select count(distinct v) from words where id > 1", {{"1"}}},
        {"select count(*) from (select distinct upper(v) as k from words where id > 1) d", {{"1"}}},
        {"select count(*) from (select v from words where id > 1 group by v) g", {{"1"}}},
        {"select count(*) from (select upper(c) from words where id > 1 group by upper(c)) g",
         {{"1"}}},
    };
    for (const BlankCase& c : kCases) EXPECT_EQ(rows(command_, c.sql), c.expected) << c.sql;
}

TEST_F(ValuesTest, ConvertTakesEveryTypeNameOfTheFunctionList) {
    struct ConvertCase {
        const char* type;
        const char* value;
        const char* expected;
    };
    // Unlike an insert, convert cuts a text that is too long: 'abcdef' becomes abcd as varchar(4).
    // Numbers are rounded to the scale of the target, 12.345 to 12.35, and 40 seconds round up to
    // the next minute in a smalldatetime. A short binary is filled with zero bytes, and a bit
    // turns 5 into 1.
    const ConvertCase kCases[] = {
        {"binary(4)", "'AB'", "41420000"},
        {"bit", "5", "1"},
        {"char", "12", "12"},
        {"datetime", "'Jan 5 2020 10:00'", "2020-01-05 10:00:00.000"},
        {"decimal(6,2)", "'12.345'", "12.35"},
        {"float", "'2.5'", "2.5"},
        {"image", "0x0A0B", "0A0B"},
        {"int", "'42'", "42"},
        {"money", "'12.34567'", "12.3457"},
        {"nchar(3)", "'abcdef'", "abc"},
        {"numeric(20,2)", "'123456789012345678.91'", "123456789012345678.91"},
        {"nvarchar(10)", "123", "123"},
        {"real", "'1.5'", "1.5"},
        {"smalldatetime", "'2020-01-05 10:00:40'", "2020-01-05 10:01"},
        {"smallint", "'-7'", "-7"},
        {"smallmoney", "1.5", "1.5000"},
        {"text", "'long'", "long"},
        {"tinyint", "'255'", "255"},
        {"varbinary", "'A'", "41"},
        {"varchar(4)", "'abcdef'", "abcd"},
    };
    for (const ConvertCase& c : kCases) {
        std::string sql = std::string("select convert(") + c.type + ", " + c.value + ")";
        EXPECT_EQ(rows(command_, sql), (Rows{{c.expected}})) << sql;
    }
}

TEST_F(ValuesTest, ProceduresReturnAParameterOrAnExpression) {
    // A procedure takes the rest of its batch: one batch each.
    run("create procedure twice @x int as return @x * 2");
    run("create procedure echo @x int = 7 as return @x");
    // The condition is meant to match no object, so the subquery gives 0 and the status is 3.
    run("create procedure counted as return (select count(*) from sysobjects where id < 0) + 3");
    run("create procedure plain as return");
    EXPECT_EQ(statusOf("twice 21"), 42);
    EXPECT_EQ(statusOf("exec echo"), 7);
    EXPECT_EQ(statusOf("exec echo -5"), -5);
    EXPECT_EQ(statusOf("counted"), 3);
    EXPECT_EQ(statusOf("plain"), 0);
    // What is no int status, and what names no parameter, is refused.
    EXPECT_NE(failure(connection_, command_, "create procedure bad as return @nothing"), "");
    // Creating this one succeeds and the refusal comes with the call: 3 / 2.5 is 1.2, which is no
    // int.
    run("create procedure half @x int as return @x / 2.5");
    EXPECT_NE(failure(connection_, command_, "half 3"), "");
}

TEST_F(ValuesTest, ColumnsAreDescribedNullableAsTheCatalogKeepsThem) {
    run("create table people (id int primary key, name varchar(20) not null, city varchar(20) "
        "null, born datetime);"
        "create table pets (owner int not null, pet varchar(10) not null);"
        "insert into people values (1, 'Ada', null, null);"
        "create view named as select id, name from people");
    struct NullableCase {
        const char* sql;
        std::vector<bool> nullable;
    };
    // The primary key makes id not null without saying so, while born, which says nothing, is
    // nullable. The outer join keeps people without a pet, so pet can be null there although its
    // table forbids it. An expression and the columns of a view are described as nullable even
    // over columns that are not.
    const NullableCase kCases[] = {
        {"select id, name, city, born from people", {false, false, true, true}},
        {"select p.name, q.pet from people p, pets q where p.id *= q.owner", {false, true}},
        {"select name, upper(name) from people", {false, true}},
        {"select id, name from named", {true, true}},
    };
    for (const NullableCase& c : kCases) {
        std::vector<HalDataFormat> columns;
        rows(command_, c.sql, &columns);
        // The sizes must agree before the loop, which uses one index for both vectors.
        ASSERT_EQ(columns.size(), c.nullable.size()) << c.sql;
        for (size_t i = 0; i < columns.size(); ++i)
            EXPECT_EQ((columns[i].status & HAL_STATUS_NULLABLE) != 0, c.nullable[i])
                << c.sql << " column " << i + 1;
    }
}

}  // namespace
}  // namespace haldentest
