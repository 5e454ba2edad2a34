// ServerFunctionsTest.cpp - the functions of the server-function list and of the catalog
// queries, called through the client as a formula would: their values in the server's meaning
// and the types their columns are described with.
#include "SalesFixture.h"

namespace haldentest {
namespace {

using ServerFunctionsTest = SalesTest;

struct FunctionCase {
    const char* expression;
    const char* expected;  // the value as text
};

TEST_F(ServerFunctionsTest, CatalogAndSessionFunctions) {
    const FunctionCase kCases[] = {
        {"user_name()", "report"},
        {"user_name(1)", "dbo"},
        {"user_name(0)", "public"},
        {"user_name(99)", "NULL"},
        {"user_id()", "3"},
        {"user_id('dbo')", "1"},
        {"user", "report"},
        {"suser_id()", "2"},
        {"suser_id('sa')", "1"},
        {"suser_name()", "report"},
        {"suser_name(1)", "sa"},
        {"db_name()", "sales"},
        {"db_name(1)", "master"},
        {"db_id()", "2"},
        {"db_id('master')", "1"},
        {"object_name(object_id('orders'))", "orders"},
        {"object_name(object_id('sales.dbo.getorders'))", "getorders"},
        {"object_id('sales.report.orders')", "NULL"},
        {"object_id('nosuch')", "NULL"},
        {"object_id('master..sysdatabases')", "30"},
        {"object_name(30, 1)", "sysdatabases"},
        {"object_name(object_id('orders'), db_id())", "orders"},
        {"object_name(30, 99)", "NULL"},
        {"col_name(object_id('orders'), 3)", "amount"},
        {"col_length('orders', 'note')", "40"},
        {"index_col('orders', 1, 1)", "NULL"},
        {"valid_name('orders')", "1"},
        {"valid_name('2bad')", "0"},
        {"valid_user(2)", "1"},
        {"valid_user(77)", "0"},
        {"proc_role('sa_role')", "0"},
        {"show_role()", "NULL"},
        {"datalength('abc')", "3"},
        {"datalength(0x0A1B)", "2"},
        {"curunreservedpgs(2, 0, 120)", "120"},
        {"sign(-7) * 2", "-2"},
    };
    for (const FunctionCase& c : kCases)
        EXPECT_EQ(rows(command_, std::string("select ") + c.expression), (Rows{{c.expected}}))
            << c.expression;
}

TEST_F(ServerFunctionsTest, DateFunctions) {
    const FunctionCase kCases[] = {
        {"datepart(year, \"Jan 5 2020\")", "2020"},
        {"datepart(mm, \"Jan 5 2020\")", "1"},
        {"datepart(quarter, \"Aug 5 2020\")", "3"},
        {"datepart(dy, \"Feb 1 2020\")", "32"},
        {"datepart(dw, \"Jan 5 2020\")", "1"},  // a Sunday
        {"datepart(wk, \"Jan 5 2020\")", "2"},
        {"datepart(hh, \"Jan 5 2020 10:20:30\")", "10"},
        {"datepart(mi, \"Jan 5 2020 10:20:30\")", "20"},
        {"datepart(ss, \"Jan 5 2020 10:20:30\")", "30"},
        {"datepart(ms, '2020-01-05 10:20:30.125')", "125"},
        {"datename(month, \"Jan 5 2020\")", "January"},
        {"datename(weekday, \"Jan 5 2020\")", "Sunday"},
        {"datename(day, \"Jan 5 2020\")", "5"},
        {"dateadd(day, 30, \"Jan 5 2020\")", "2020-02-04 00:00:00.000"},
        {"dateadd(month, 1, \"Jan 31 2020\")", "2020-02-29 00:00:00.000"},
        {"dateadd(yy, -1, \"Feb 29 2020\")", "2019-02-28 00:00:00.000"},
        {"dateadd(hour, 25, \"Jan 5 2020 10:00\")", "2020-01-06 11:00:00.000"},
        {"dateadd(ms, -1, \"Jan 5 2020\")", "2020-01-04 23:59:59.999"},
        {"datediff(day, \"Jan 5 2020\", \"Feb 4 2020\")", "30"},
        {"datediff(month, \"Jan 31 2020\", \"Feb 1 2020\")", "1"},
        {"datediff(year, \"Dec 31 2019\", \"Jan 1 2020\")", "1"},
        {"datediff(week, \"Jan 4 2020\", \"Jan 5 2020\")", "1"},
        {"datediff(hour, \"Jan 5 2020 10:59\", \"Jan 5 2020 11:00\")", "1"},
        {"datediff(day, orders.orderdate, \"Jan 7 2020\")", "1"},
        {"datepart(month, NULL)", "NULL"},
    };
    std::string where = " from orders where id = 11";
    for (const FunctionCase& c : kCases) {
        EXPECT_EQ(rows(command_, std::string("select ") + c.expression + where),
                  (Rows{{c.expected}}))
            << c.expression;
    }
    std::vector<HalDataFormat> columns;
    rows(command_,
         "select getdate(), dateadd(day, 1, getdate()), datepart(day, getdate()), "
         "datename(month, getdate())",
         &columns);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].datatype, HAL_DT_DATETIME);
    EXPECT_EQ(columns[1].datatype, HAL_DT_DATETIME);
    EXPECT_EQ(columns[2].datatype, HAL_DT_INT);
    EXPECT_EQ(columns[3].datatype, HAL_DT_VARCHAR);
    EXPECT_EQ(failure(connection_, command_, "select datepart(fortnight, getdate())"),
              "'fortnight' is not a recognized datepart option.");
    EXPECT_EQ(failure(connection_, command_, "select datepart(day, 'soon')"),
              "'soon' is not a date-time.");
    // A sum past the years a date-time holds, or past any count of milliseconds, is refused.
    const char* kOverflows[] = {
        "select dateadd(year, 8000, 'Jan 5 2020')",
        "select dateadd(day, -800000, 'Jan 5 2020')",
        "select dateadd(ms, -1, '0001-01-01')",
        "select dateadd(year, 9223372036854775807, 'Jan 5 2020')",
        "select dateadd(hour, 9223372036854775807, 'Jan 5 2020')",
        "select dateadd(week, -9223372036854775807, 'Jan 5 2020')",
        "select dateadd(ms, 9223372036854775807, 'Jan 5 2020')",
    };
    for (const char* overflow : kOverflows)
        EXPECT_EQ(failure(connection_, command_, overflow),
                  "Adding a value to a 'datetime' column caused an overflow.")
            << overflow;
    EXPECT_EQ(rows(command_, "select dateadd(year, 7979, 'Jan 5 2020')"),
              (Rows{{"9999-01-05 00:00:00.000"}}));
}

TEST_F(ServerFunctionsTest, StringFunctions) {
    const FunctionCase kCases[] = {
        {"substring('abcdef', 2, 3)", "bcd"},
        {"substring('abcdef', 0, 2)", "a"},
        {"substring('Grüße', 3, 2)", "üß"},
        {"substring(0x0A1B2C, 2, 1)", "1B"},
        {"charindex('cd', 'abcdef')", "3"},
        {"charindex('x', 'abcdef')", "0"},
        {"char_length('Grüße')", "5"},
        {"str(123.456, 8, 2)", "  123.46"},
        {"str(12)", "        12"},
        {"str(123456, 3)", "***"},
        {"isnull(NULL, 'x')", "x"},
        {"isnull(orders.note, 'none')", "abxyCz"},
        {"right('abcdef', 2)", "ef"},
        {"upper('abc') + lower('DEF')", "ABCdef"},
        {"ltrim('  a ') + rtrim(' b  ')", "a  b"},
        {"replicate('ab', 3)", "ababab"},
        {"reverse('Grüße')", "eßürG"},
        {"stuff('abcdef', 2, 3, 'XY')", "aXYef"},
        {"space(3) + 'x'", "   x"},
        {"ascii('A')", "65"},
        {"char(65)", "A"},
        {"soundex('Robert')", "R163"},
        {"soundex('Rupert')", "R163"},
        {"difference('Robert', 'Rupert')", "4"},
        {"patindex('%cd%', 'abcdef')", "3"},
        {"patindex('%[0-9]%', 'ab7c')", "3"},
        {"hextoint('0x1A')", "26"},
        {"hextoint('FFFFFFFF')", "-1"},
        {"inttohex(26)", "0000001A"},
        {"inttohex(-1)", "FFFFFFFF"},
    };
    std::string where = " from orders where id = 11";
    for (const FunctionCase& c : kCases) {
        EXPECT_EQ(rows(command_, std::string("select ") + c.expression + where),
                  (Rows{{c.expected}}))
            << c.expression;
    }
    // LIKE has the server's patterns: sets, ranges, case.
    EXPECT_EQ(rows(command_, "select id from orders where note like '[a-c]bxy%' order by id"),
              (Rows{{"11"}}));
    EXPECT_EQ(rows(command_, "select id from orders where note like '[^a]%' order by id"),
              (Rows{{"10"}, {"13"}}));
}

TEST_F(ServerFunctionsTest, NumberFunctions) {
    // The functions that keep their argument's type keep a numeric's scale.
    const FunctionCase kCases[] = {
        {"abs(-5)", "5"},
        {"abs(-2.5)", "2.5"},
        {"ceiling(1.2)", "2.0"},
        {"floor(-1.5)", "-2.0"},
        {"round(123.456, 1)", "123.500"},
        {"round(2.5, 0)", "3.0"},
        {"round(-2.5, 0)", "-3.0"},
        {"round(1250, -2)", "1300"},
        {"sign(-3.5)", "-1.0"},
        {"sign(0)", "0"},
        {"power(2, 10)", "1024"},
        {"sqrt(16)", "4"},
        {"exp(0)", "1"},
        {"log(1)", "0"},
        {"log10(1000)", "3"},
        {"degrees(0)", "0"},
        {"round(radians(1.8e2), 5)", "3.14159"},
        {"radians(180)", "3"},
        {"round(pi(), 4)", "3.1416"},
        {"sin(0) + cos(0)", "1"},
        {"round(atn2(1, 1), 4)", "0.7854"},
        {"round(cot(1), 4)", "0.6421"},
        {"round(tan(0) + asin(0) + acos(1) + atan(0), 1)", "0"},
    };
    for (const FunctionCase& c : kCases)
        EXPECT_EQ(rows(command_, std::string("select ") + c.expression), (Rows{{c.expected}}))
            << c.expression;
    Rows seeded = rows(command_, "select rand(7)");
    EXPECT_EQ(rows(command_, "select rand(7)"), seeded);
    for (const char* outside : {"select sqrt(-1)", "select log(0)", "select acos(2)"})
        EXPECT_EQ(failure(connection_, command_, outside), "Domain error occurred.") << outside;
}

TEST_F(ServerFunctionsTest, Conversions) {
    const FunctionCase kCases[] = {
        {"convert(varchar(10), 12345)", "12345"},
        {"convert(varchar(3), 'abcdef')", "abc"},
        {"convert(int, '42')", "42"},
        {"convert(int, 2.7)", "2"},
        {"convert(numeric(10,2), '12.345')", "12.35"},
        {"convert(money, 1.23456)", "1.2346"},
        {"convert(datetime, '01/05/2020')", "2020-01-05 00:00:00.000"},
        {"convert(datetime, '05/01/2020', 103)", "2020-01-05 00:00:00.000"},
        {"convert(smalldatetime, '2020-01-05 10:00:31')", "2020-01-05 10:01"},
        {"convert(varchar(20), orders.orderdate, 101)", "01/06/2020"},
        {"convert(varchar(20), orders.orderdate, 1)", "01/06/20"},
        {"convert(varchar(20), orders.orderdate, 112)", "20200106"},
        {"convert(varchar(30), orders.orderdate, 109)", "Jan  6 2020 12:00:00:000AM"},
        {"convert(varchar, orders.orderdate)", "Jan  6 2020 12:00AM"},
        {"convert(char(8), orders.orderdate, 108)", "00:00:00"},
        {"convert(varbinary(4), 1)", "00000001"},
        {"convert(bit, 5)", "1"},
    };
    std::string where = " from orders where id = 11";
    for (const FunctionCase& c : kCases) {
        EXPECT_EQ(rows(command_, std::string("select ") + c.expression + where),
                  (Rows{{c.expected}}))
            << c.expression;
    }
    EXPECT_EQ(failure(connection_, command_, "select convert(int, 'x')"),
              "The value 'x' cannot be converted to int.");
    EXPECT_EQ(failure(connection_, command_, "select convert(tinyint, 300)"),
              "The value '300' cannot be converted to tinyint.");
    EXPECT_EQ(failure(connection_, command_, "select convert(nosuchtype, 1)"),
              "Type 'nosuchtype' not found.");
}

}  // namespace
}  // namespace haldentest
