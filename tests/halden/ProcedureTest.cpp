// ProcedureTest.cpp - stored procedures as the client runs and describes them: bare and EXEC
// calls with values bound to the parameters, the result sequence with the status result, the
// parameter query with the server's type codes, and the calls the server refuses.
#include "SalesFixture.h"

namespace haldentest {
namespace {

using ProcedureTest = SalesTest;

// The result types of a call and the value of its status result.
struct CallResults {
    // One entry for each result in order of arrival, then the answer that ended the loop, so a
    // comparison also checks how the call ended.
    std::vector<int32_t> types;
    // Holds -1 until a status result is read. When a call delivers several status results, each
    // overwrites the one before and the last stays.
    int32_t status = -1;
    // Summed over the row results of the call; the row that carries the status is not counted.
    int32_t rowCount = 0;
};

// Runs ct_results on an already sent command until it answers something other than success, and
// fetches row and status results to their end on the way. Only types, row count and status are
// kept; the values of the rows are checked separately through rows().
CallResults callResults(HalCommand* command) {
    CallResults results;
    // The limit keeps a sequence that never ends from hanging the test. Running into it leaves
    // types without a closing answer, so the comparison with the expected sequence fails.
    for (int guard = 0; guard < 100; ++guard) {
        int32_t type = 0;
        int32_t answer = ct_results(command, &type);
        if (answer != HAL_SUCCEED) {
            results.types.push_back(answer);
            break;
        }
        results.types.push_back(type);
        // Only these two kinds are fetched here. HAL_RESULT_DONE and the others go straight on to
        // the next ct_results.
        if (type != HAL_RESULT_ROWS && type != HAL_RESULT_STATUS) continue;
        int32_t read = 0;
        while (ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &read) == HAL_SUCCEED) {
            if (type == HAL_RESULT_ROWS) ++results.rowCount;
            int32_t received = 0;
            // The status arrives as a row with a single integer column, so it is read with
            // ct_get_data after the fetch like other data.
            if (type == HAL_RESULT_STATUS)
                ct_get_data(command, 1, &results.status, sizeof results.status, &received);
        }
    }
    return results;
}

// The sequence of a procedure with one select: the status result comes after the rows and before
// the done that closes the call.
const std::vector<int32_t> kCallSequence = {HAL_RESULT_ROWS, HAL_RESULT_STATUS, HAL_RESULT_DONE,
                                            HAL_END_OF_RESULTS};

TEST_F(ProcedureTest, CallsGiveRowsTheStatusAndDone) {
    struct CallCase {
        const char* call;
        Rows expected;
    };
    // The expected rows show that an order is found by customer id or by name: 1 with O'Brien
    // gives Adams' orders 10 and 11 and also 12, while 0 with Adams gives only 10 and 11. NULL for
    // both finds nothing. The cases also vary the call form, the order of named arguments, the
    // quotes, and '2' as text for the integer parameter.
    const CallCase kCases[] = {
        {"sales.dbo.getorders 1, 'O''Brien'",
         {{"10", "150.0000", "Adams"}, {"11", "50.0000", "Adams"}, {"12", "250.5000", "O'Brien"}}},
        {"sales.dbo.getorders NULL, NULL", {}},
        {"EXEC sales.dbo.getorders 2, 'nobody'", {{"12", "250.5000", "O'Brien"}}},
        {"execute getorders @name = 'Adams', @custid = 0",
         {{"10", "150.0000", "Adams"}, {"11", "50.0000", "Adams"}}},
        {"getorders '2', \"O'Brien\"", {{"12", "250.5000", "O'Brien"}}},
        // Values are bound, never part of the text: this finds no name.
        {"getorders 0, 'x'' or 1=1 --'", {}},
    };
    // Each call is sent twice, first for its row values and then for its result sequence.
    // callResults reads to the end of the results, so the next case starts with none pending.
    for (const CallCase& c : kCases) {
        EXPECT_EQ(rows(command_, c.call), c.expected) << c.call;
        send(command_, c.call);
        CallResults results = callResults(command_);
        // Calls that find no order are held to the same sequence: an empty select still announces
        // a row result.
        EXPECT_EQ(results.types, kCallSequence) << c.call;
        EXPECT_EQ(results.status, 0) << c.call;
        EXPECT_EQ(results.rowCount, static_cast<int32_t>(c.expected.size())) << c.call;
    }
}

// With NULL for both arguments no row comes back, so the names, types and lengths checked here
// must come from the description of the result and not from values.
TEST_F(ProcedureTest, DescribingAProcedureRunWithNulls) {
    std::vector<HalDataFormat> columns;
    EXPECT_EQ(rows(command_, "sales.dbo.getorders NULL, NULL", &columns), Rows{});
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_STREQ(columns[0].name, "id");
    EXPECT_EQ(columns[0].datatype, HAL_DT_INT);
    EXPECT_STREQ(columns[1].name, "amount");
    EXPECT_EQ(columns[1].datatype, HAL_DT_MONEY);
    EXPECT_STREQ(columns[2].name, "name");
    EXPECT_EQ(columns[2].maxLength, 30);
    // A parameter selected as it is has its declared type.
    runSql("create procedure echo @when datetime, @price numeric(8,3) as select @when, @price");
    // The vector is used again, so it is emptied to let the size check below count the columns of
    // this call alone.
    columns.clear();
    EXPECT_EQ(rows(command_, "echo \"Jan 5 2020 10:00\", 1.5", &columns),
              (Rows{{"2020-01-05 10:00:00.000", "1.500"}}));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].datatype, HAL_DT_DATETIME);
    // A selected parameter has no column name, and the parameter's own name is not used for it.
    EXPECT_STREQ(columns[0].name, "");
    EXPECT_EQ(columns[1].datatype, HAL_DT_NUMERIC);
    // The declaration numeric(8,3) decides. The value 1.5 by itself would need only precision 2
    // and scale 1.
    EXPECT_EQ(columns[1].precision, 8);
    EXPECT_EQ(columns[1].scale, 3);
}

TEST_F(ProcedureTest, ParametersWithTheServersTypeCodes) {
    // colid follows the order of declaration, so ordering by it makes the rows comparable as a
    // list.
    EXPECT_EQ(
        rows(command_,
             "select name, type, prec, scale, length from syscolumns where id = "
             "object_id('sales.dbo.getorders') order by colid"),
        (Rows{{"@custid", "56", "NULL", "NULL", "4"}, {"@name", "39", "NULL", "NULL", "30"}}));
    // One parameter for each type code, declared in rising order of the codes so that the expected
    // list reads as a table.
    runSql(
        "create procedure alltypes @a varbinary(8), @b varchar(10), @c binary(4), @d char(3),"
        " @e tinyint, @f bit, @g smallint, @h decimal(9,2), @i int, @j smalldatetime, @k real,"
        " @l money, @m datetime, @n float, @o numeric(12,3), @p unsigned bigint, @q smallmoney,"
        " @r bigint as select 1");
    // Precision and scale are filled for decimal and numeric alone and are NULL elsewhere. The
    // length is in bytes: 5 for decimal(9,2) and 6 for numeric(12,3), so it grows with the
    // precision.
    EXPECT_EQ(rows(command_,
                   "select name, type, prec, scale, length from syscolumns where id = "
                   "object_id('sales.dbo.alltypes') order by colid"),
              (Rows{{"@a", "37", "NULL", "NULL", "8"},
                    {"@b", "39", "NULL", "NULL", "10"},
                    {"@c", "45", "NULL", "NULL", "4"},
                    {"@d", "47", "NULL", "NULL", "3"},
                    {"@e", "48", "NULL", "NULL", "1"},
                    {"@f", "50", "NULL", "NULL", "1"},
                    {"@g", "52", "NULL", "NULL", "2"},
                    {"@h", "55", "9", "2", "5"},
                    {"@i", "56", "NULL", "NULL", "4"},
                    {"@j", "58", "NULL", "NULL", "4"},
                    {"@k", "59", "NULL", "NULL", "4"},
                    {"@l", "60", "NULL", "NULL", "8"},
                    {"@m", "61", "NULL", "NULL", "8"},
                    {"@n", "62", "NULL", "NULL", "8"},
                    {"@o", "63", "12", "3", "6"},
                    {"@p", "67", "NULL", "NULL", "8"},
                    {"@q", "122", "NULL", "NULL", "4"},
                    {"@r", "191", "NULL", "NULL", "8"}}));
    // Nullable columns of a table have the nullable forms.
    runSql(
        "create table nullables (i int null, f float null, m money null, d datetime null,"
        " s smallint null, r real null, sm smallmoney null, sd smalldatetime null)");
    // Nullable types of one family share a code and differ by length: int and smallint are both
    // 38, with 4 and 2 bytes, and float and real are both 109, with 8 and 4.
    EXPECT_EQ(rows(command_,
                   "select type, length from syscolumns where id = object_id('nullables') "
                   "order by colid"),
              (Rows{{"38", "4"},
                    {"109", "8"},
                    {"110", "8"},
                    {"111", "8"},
                    {"38", "2"},
                    {"109", "4"},
                    {"110", "4"},
                    {"111", "4"}}));
    // A procedure without parameters has none.
    runSql("create procedure noparams as select count(*) from orders");
    EXPECT_EQ(rows(command_, "select count(*) from syscolumns where id = object_id('noparams')"),
              (Rows{{"0"}}));
    EXPECT_EQ(rows(command_, "noparams"), (Rows{{"4"}}));
}

TEST_F(ProcedureTest, DefaultsReturnStatusesAndNestedCalls) {
    // Both parameters have defaults, and the null default of @label becomes visible as 'none'
    // through isnull. The return value 7 differs from the 0 of a procedure without a return.
    runSql(
        "create procedure ranked @low money = 100, @label varchar(10) = null as"
        " select o.id, isnull(@label, 'none') from orders o where o.amount >= @low order by o.id;"
        " return 7");
    // The default of 100 for @low leaves out order 11 with its 50.0000; the 200 of the next call
    // leaves out order 10 with 150.0000 as well.
    EXPECT_EQ(rows(command_, "ranked"), (Rows{{"10", "none"}, {"12", "none"}}));
    EXPECT_EQ(rows(command_, "ranked 200, 'big'"), (Rows{{"12", "big"}}));
    // Naming only @label must leave @low at its default, so order 10 is back.
    EXPECT_EQ(rows(command_, "exec ranked @label = 'named'"),
              (Rows{{"10", "named"}, {"12", "named"}}));
    send(command_, "ranked");
    CallResults results = callResults(command_);
    EXPECT_EQ(results.types, kCallSequence);
    EXPECT_EQ(results.status, 7);
    // Two row results, then the inner call's own status is not the caller's.
    runSql("create procedure outer_call @n int as select @n + 1; exec ranked 250; return -1");
    send(command_, "outer_call 1");
    results = callResults(command_);
    // The first status and done belong to the inner call of ranked, the second pair to outer_call
    // itself. callResults keeps the last status, so the 7 of ranked must have been replaced by -1.
    EXPECT_EQ(
        results.types,
        (std::vector<int32_t>{HAL_RESULT_ROWS, HAL_RESULT_ROWS, HAL_RESULT_STATUS, HAL_RESULT_DONE,
                              HAL_RESULT_STATUS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
    EXPECT_EQ(results.status, -1);
    // A procedure without results gives its status and done alone.
    runSql("create procedure quiet as insert into order_details values (13, 1, 1, 1.00)");
    send(command_, "quiet");
    results = callResults(command_);
    // Sent directly, an insert gives HAL_RESULT_SUCCEEDED; inside a procedure it adds no result of
    // its own.
    EXPECT_EQ(results.types,
              (std::vector<int32_t>{HAL_RESULT_STATUS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
    EXPECT_EQ(results.status, 0);
}

TEST_F(ProcedureTest, CallsAndDefinitionsTheServerRefuses) {
    struct RefusedCase {
        const char* sql;
        const char* message;
    };
    // Created before the cases because one of them runs it: it calls itself without a condition,
    // so only the nesting limit ends it.
    runSql("create procedure endless @n int as exec endless @n");
    // The cases go from names that are no procedure, through arguments that do not fit the
    // parameters, to definitions that are refused. The messages repeat the procedure's name as the
    // call wrote it, qualified or not.
    const RefusedCase kCases[] = {
        {"sales.dbo.nosuch 1", "Stored procedure 'sales.dbo.nosuch' not found."},
        {"exec orders", "Stored procedure 'orders' not found."},
        {"exec sales.report.getorders 1, 'x'",
         "Stored procedure 'sales.report.getorders' not found."},
        {"getorders 1", "Procedure 'getorders' expects parameter '@name', which was not supplied."},
        {"getorders 1, 'a', 3",
         "Procedure 'getorders' was given 3 arguments; it has 2 parameters."},
        {"getorders @nosuch = 1", "'@nosuch' is not a parameter of procedure 'getorders'."},
        {"getorders 'one', 'a'",
         "The value given for parameter '@custid' of procedure 'getorders' has no form in its "
         "datatype."},
        {"exec getorders 1, o.name", "Incorrect syntax near '.'."},
        {"endless 1", "Maximum stored procedure nesting level exceeded (limit 16)."},
        {"create procedure broken @n int as select @m", "Must declare variable '@m'."},
        {"create procedure broken @n blob as select @n",
         "Unknown datatype 'blob' of parameter '@n'."},
        {"create procedure broken @n int as select * from nosuch", "Invalid object name 'nosuch'."},
        {"create procedure broken @n int select @n", "Incorrect syntax near 'select'."},
    };
    for (const RefusedCase& c : kCases)
        EXPECT_EQ(failure(connection_, command_, c.sql), c.message) << c.sql;
    // The refused definitions share the name broken, so one count shows that none of them left an
    // object behind.
    EXPECT_EQ(rows(command_, "select count(*) from sysobjects where name = 'broken'"),
              (Rows{{"0"}}));
}

}  // namespace
}  // namespace haldentest
