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
        if (HasFatalFailure()) return;
        connection_ = connect();
        command_ = newCommand(connection_);
    }

    // Runs statements that must succeed on the test's connection.
    void run(const std::string& sql) {
        std::vector<int32_t> types = resultTypes(command_, sql);
        for (int32_t type : types) ASSERT_NE(type, HAL_RESULT_FAILED) << sql << ": "
                                                                      << lastServerText(connection_);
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
        run(std::string("create table exact (v ") + c.type + " null)");
        std::string insert = std::string("insert into exact values (") + c.literal + ")";
        if (c.expected == nullptr) {
            EXPECT_NE(failure(connection_, command_, insert), "") << c.type << " " << c.literal;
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
    run("create table ledger (id int, n numeric(20,2), m money);"
        "insert into ledger values (1, 123456789012345678.91, 922337203685000.5000);"
        "insert into ledger values (2, 0.09, 0.0807);"
        "insert into ledger values (3, -100000000000000000.00, -0.0001);"
        "insert into ledger values (4, 100.50, 20.00)");
    EXPECT_EQ(rows(command_, "select id from ledger where n = 123456789012345678.90"), Rows{});
    EXPECT_EQ(rows(command_, "select id from ledger where n > 123456789012345678.90"),
              (Rows{{"1"}}));
    EXPECT_EQ(rows(command_, "select id from ledger where n between 0.09 and 100.5 order by id"),
              (Rows{{"2"}, {"4"}}));
    EXPECT_EQ(rows(command_, "select id from ledger order by n"),
              (Rows{{"3"}, {"2"}, {"4"}, {"1"}}));
    EXPECT_EQ(rows(command_, "select id from ledger where m >= 20 order by m desc"),
              (Rows{{"1"}, {"4"}}));

    std::vector<HalDataFormat> columns;
    EXPECT_EQ(rows(command_, "select sum(n), sum(m), avg(n), min(n), max(m) from ledger", &columns),
              (Rows{{"23456789012345779.50", "922337203685020.5806", "5864197253086444.875000",
                     "-100000000000000000.00", "922337203685000.5000"}}));
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[0].datatype, HAL_DT_NUMERIC);
    EXPECT_EQ(columns[0].precision, 38);
    EXPECT_EQ(columns[0].scale, 2);
    EXPECT_EQ(columns[1].datatype, HAL_DT_MONEY);
    EXPECT_EQ(columns[2].scale, 6);
    EXPECT_EQ(rows(command_,
                   "select n * 2, n - 0.01, -n, m + 0.0001, n / 3 from ledger where id = 1"),
              (Rows{{"246913578024691357.82", "123456789012345678.90", "-123456789012345678.91",
                     "922337203685000.5001", "41152263004115226.3033333333333"}}));
    EXPECT_EQ(rows(command_, "select sum(n * 2) from ledger where id in (1, 2)"),
              (Rows{{"246913578024691358.00"}}));
    EXPECT_EQ(failure(connection_, command_, "select n / 0 from ledger"),
              "Divide by zero occurred.");
}

}  // namespace
}  // namespace haldentest
