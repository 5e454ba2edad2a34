// SampleTest.cpp - the sample server as scripts/make-sample builds it (into the test's own
// folder), read as the client and the driver read it: the login, the table list, long values,
// the view and the procedure; and the script itself, which builds the same.
#include <algorithm>
#include <cstdlib>

#include "ChildProcess.h"
#include "HaldenFixture.h"
#include "LinuxOnly.h"
#include "SampleServer.h"

namespace haldentest {
namespace {

constexpr const char* kSamplePassword = "sample secret";

class SampleTest : public HaldenTest {
  protected:
    void SetUp() override {
        HaldenTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(n3vtest::makeSample(N3V_HALDENCTL, N3V_SAMPLE_SQL, (directory_ / "sample").string(),
                                      (directory_ / "interfaces").string(), kSamplePassword),
                  "");
        connection_ = newConnection("report", kSamplePassword);
        ASSERT_EQ(ct_connect(connection_, "sample", HAL_NUL_TERMINATED), HAL_SUCCEED)
            << lastServerText(connection_) << lastClientText(connection_);
        command_ = newCommand(connection_);
    }

    HalConnection* connection_ = nullptr;
    HalCommand* command_ = nullptr;
};

// What scripts/setup runs: the script takes its settings from the environment and builds the
// sample that the steps above build.
class SampleScript : public HaldenTest {};

TEST_F(SampleScript, BuildsTheSampleFromItsSettings) {
    N3V_LINUX_ONLY("runs a shell script, which the Windows build has no shell for");
    n3vtest::ChildSettings settings;
    settings.environment = {{"N3V_SAMPLE_DIR", (directory_ / "sample").string()},
                            {"HALDEN_INTERFACES", (directory_ / "interfaces").string()},
                            {"HALDEN_SAMPLE_PASSWORD", kSamplePassword},
                            {"HALDENCTL", N3V_HALDENCTL}};
    const platform::ProgramRun run = n3vtest::runChild(N3V_MAKE_SAMPLE, {}, settings);
    ASSERT_EQ(run.exitCode, 0) << n3vtest::childReport(run);
    HalConnection* connection = newConnection("report", kSamplePassword);
    ASSERT_EQ(ct_connect(connection, "sample", HAL_NUL_TERMINATED), HAL_SUCCEED)
        << lastServerText(connection) << lastClientText(connection);
    HalCommand* command = newCommand(connection);
    EXPECT_EQ(rows(command, "select db_name(), user_name()"), (Rows{{"sales", "report"}}));
    EXPECT_EQ(rows(command, "SELECT count(*) FROM sales.dbo.orders"), (Rows{{"4"}}));
}

TEST_F(SampleTest, ReportLogsInToSalesAndSeesWhatIsGranted) {
    EXPECT_EQ(rows(command_, "select db_name(), user_name()"), (Rows{{"sales", "report"}}));
    EXPECT_EQ(rows(command_, "SELECT dbname FROM master.dbo.syslogins WHERE name = 'report'"),
              (Rows{{"sales"}}));
    Rows list =
        rows(command_,
             "SELECT a.name, user_name (a.uid), a.type FROM sysusers c, sysobjects a WHERE "
             "c.uid=user_id() AND a.type IN ('~','U','V','P') AND (suser_id()=1 OR "
             "a.uid=user_id() OR ((SELECT max(sign(b.uid)*(2-sign(b.uid-user_id()))*2+"
             "protecttype) FROM sysprotects b, sysusers c, sysobjects a WHERE b.id=*a.id AND "
             "(b.uid=0 OR b.uid=user_id() OR b.uid=*c.gid) AND (action=193 OR "
             "action=224))&1)=1) ");
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (Rows{{"customer_orders", "dbo", "V"},
                          {"customers", "dbo", "U"},
                          {"getorders", "dbo", "P"},
                          {"order_details", "dbo", "U"},
                          {"orders", "dbo", "U"}}));
    // What was granted is all it may do: no row goes.
    EXPECT_EQ(failure(connection_, command_, "DELETE FROM sales.dbo.orders"),
              "DELETE permission denied on object orders, database sales, owner dbo.");
    EXPECT_EQ(rows(command_, "SELECT count(*) FROM sales.dbo.orders"), (Rows{{"4"}}));
    // A wrong password is refused.
    HalConnection* wrong = newConnection("report", "report-sample");
    EXPECT_EQ(ct_connect(wrong, "sample", HAL_NUL_TERMINATED), HAL_FAIL);
}

TEST_F(SampleTest, EveryDatatypeNullsAndLongValues) {
    std::vector<HalDataFormat> columns;
    EXPECT_EQ(rows(command_, "SELECT * FROM sales.dbo.orders WHERE 0 = 1", &columns), Rows{});
    std::vector<int32_t> datatypes;
    for (const HalDataFormat& column : columns) datatypes.push_back(column.datatype);
    EXPECT_EQ(datatypes, (std::vector<int32_t>{
                             HAL_DT_INT, HAL_DT_INT, HAL_DT_DATETIME, HAL_DT_DATETIME, HAL_DT_MONEY,
                             HAL_DT_REAL, HAL_DT_FLOAT, HAL_DT_TINYINT, HAL_DT_SMALLINT,
                             HAL_DT_BIGINT, HAL_DT_UBIGINT, HAL_DT_NUMERIC, HAL_DT_DECIMAL,
                             HAL_DT_BINARY, HAL_DT_VARBINARY, HAL_DT_IMAGE}));
    EXPECT_EQ(rows(command_,
                   "SELECT o.id, o.shipped, o.barcode, o.serial, o.tax FROM sales.dbo.orders o "
                   "WHERE o.id IN (10, 11) ORDER BY o.id"),
              (Rows{{"10", "2020-01-07 16:45:00.000", "0A1B2C3D", "9000000000000000001", "28.50"},
                    {"11", "NULL", "0A1B2C3E", "NULL", "9.50"}}));
    EXPECT_EQ(rows(command_,
                   "SELECT datalength(c.notes), c.since, c.credit, c.vip FROM "
                   "sales.dbo.customers c WHERE c.id = 1"),
              (Rows{{"8624", "2019-03-01 00:00", "5000.0000", "1"}}));
    EXPECT_EQ(rows(command_,
                   "SELECT datalength(o.scan), substring(o.scan, 2, 3) FROM "
                   "sales.dbo.orders o WHERE o.id = 10"),
              (Rows{{"70", "504E47"}}));
    EXPECT_EQ(rows(command_, "SELECT c.name FROM sales.dbo.customers c WHERE c.city LIKE 'K%'"),
              (Rows{{"Grüner Markt"}}));
}

TEST_F(SampleTest, NamesReachEachClientInItsCharacterSet) {
    // The sample server keeps its texts in 1252; each client reads them in its own.
    struct ClientCase {
        const char* characterSet;
        std::string name, city;
        int32_t described;  // the length of name varchar(40) for this client
    };
    const ClientCase kCases[] = {
        {"1252", "Gr\xFCner Markt", "K\xF6ln", 40},
        {"65001", "Gr\xC3\xBCner Markt", "K\xC3\xB6ln", 120},
        {"936", "Gr\xA8\xB9ner Markt", "K?ln", 80},  // 936 has no form of the o with dots
    };
    for (const ClientCase& c : kCases) {
        n3vtest::ScopedVariable client("HALDEN_CLIENT_CHARSET", c.characterSet);
        HalConnection* connection = newConnection("report", kSamplePassword);
        ASSERT_EQ(ct_connect(connection, "sample", HAL_NUL_TERMINATED), HAL_SUCCEED);
        std::vector<HalDataFormat> columns;
        EXPECT_EQ(rows(newCommand(connection),
                       "SELECT c.name, c.city FROM sales.dbo.customers c WHERE c.id = 4", &columns),
                  (Rows{{c.name, c.city}}))
            << c.characterSet;
        ASSERT_EQ(columns.size(), 2u);
        EXPECT_EQ(columns[0].maxLength, c.described) << c.characterSet;
    }
}

TEST_F(SampleTest, ViewAndProcedure) {
    EXPECT_EQ(
        rows(command_, "SELECT v.name, v.id FROM sales.dbo.customer_orders v WHERE v.id IS NULL"),
        (Rows{{"Baker Supplies", "NULL"}}));
    EXPECT_EQ(rows(command_, "sales.dbo.getorders 1, \"Feb 1, 2020\""),
              (Rows{{"11", "2020-02-14 09:15:30.000", "50.0000", "Adams Hardware"}}));
    EXPECT_EQ(rows(command_, "sales.dbo.getorders NULL").size(), 4u);
    EXPECT_EQ(
        rows(command_,
             "select name, type, prec, scale, length from syscolumns where id = "
             "object_id('sales.dbo.getorders') order by colid"),
        (Rows{{"@custid", "56", "NULL", "NULL", "4"}, {"@since", "61", "NULL", "NULL", "8"}}));
}

}  // namespace
}  // namespace haldentest
