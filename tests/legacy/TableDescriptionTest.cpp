// TableDescriptionTest.cpp - opening, describing and closing tables on the stand-in server: a
// table of every datatype with its value types, buffer lengths and offsets, the date options,
// the columns that are skipped, descriptions whose sizes pass 16 bits, the index list, failures,
// and every free with nothing to free.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ModuleFiles.h"
#include "ProbeRun.h"
#include "TableHandleFixture.h"
#include "halden/control.h"
#include "n3v/ColumnDescription.h"
#include "n3v/LegacyHeap.h"
#include "olddb/FieldList.h"
#include "olddb/IndexList.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LegacyLogonRecord.h"
#include "olddb/TableHandle.h"

namespace {

using legacytest::namesOf;
using legacytest::utf8;

// The tests of sizes past 16 bits and of 65536 columns both compare against this text, so the two
// refusals have to keep sharing one message.
const std::u16string kTooManyColumns = u"Table has too many columns.";

// One expected column. The rows in the tests are filled by position, so the order counts: the
// buffer length comes before the declared length, and the offset last. {"vc", 18, 11, 21, 20, 10}
// is a buffer of 21 bytes for 20 declared ones, starting at offset 10.
struct FieldCase {
    const char* name;
    uint16_t datatype, valueType, bufferLength, declaredLength, offset;
};

// Helpers over the fixture's table_ and list_. Both outlive a single call and are released by
// TearDown, so a test may stop at a failed assertion without cleaning up; a list kept in a local
// variable has to be freed by the test itself.
class TableDescriptionTest : public legacytest::TableHandleTest {
  protected:
    // Opens and describes `name`: the status, with the list in list_.
    LegacyStatus describe(const char* name, uint16_t kind = kTableKindTable) {
        // Tests call this in loops, so the list of the previous round is freed before its pointer
        // is handed out again.
        SQLFreeTableDescription(&list_, nullptr);
        // open() closes the previous handle and makes a new one, which is why a date option
        // changed in logon_ between two calls takes effect.
        if (open(name, kind) == nullptr) return kLegacyFailed;
        return SQLDescribeTable(table_, 1, &list_, error_);
    }

    // A scripted answer to the describe statement of `table`: one column of each datatype and
    // length given, no rows.
    void scriptColumns(const std::string& table,
                       const std::vector<std::pair<int32_t, int32_t>>& columns) {
        // The match is on the exact statement text, so this has to follow the wording
        // SQLDescribeTable sends; with a different space or table name the script would not
        // answer.
        const int32_t script = hal_ctl_script(("SELECT * FROM " + table + " WHERE 0 = 1").c_str(),
                                              HAL_CTL_MATCH_EXACT, 0);
        // A failed ASSERT here leaves only this helper, not the test that called it; the test then
        // goes on without a complete script.
        ASSERT_GT(script, 0);
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
        for (size_t i = 0; i < columns.size(); ++i) {
            // Names count from 1 in the order scripted, and a column the description leaves out
            // keeps its number. That is how a test sees which ones were dropped: c1 and c4 remain
            // when the second and third are skipped.
            const std::string name = "c" + std::to_string(i + 1);
            ASSERT_EQ(hal_ctl_script_column(script, name.c_str(), columns[i].first,
                                            columns[i].second, 0, 0),
                      1);
        }
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);
    }

    // Compares list_ with the expected columns one by one, naming the column in the failure
    // messages. The null and count checks are ASSERTs because the loop below reads through the
    // list and would run past its entries if there were fewer than expected.
    void expectFields(const std::vector<FieldCase>& expected) {
        ASSERT_NE(list_, nullptr);
        ASSERT_EQ(list_->fieldCount, expected.size());
        const FieldDescription* fields = list_->fields;
        for (size_t i = 0; i < expected.size(); ++i) {
            const FieldCase& c = expected[i];
            const FieldDescription field = fields[i];
            EXPECT_STREQ(field.name, c.name);
            EXPECT_EQ(field.serverDatatype, c.datatype) << c.name;
            EXPECT_EQ(field.valueType, c.valueType) << c.name;
            EXPECT_EQ(field.bufferLength, c.bufferLength) << c.name;
            EXPECT_EQ(field.declaredLength, c.declaredLength) << c.name;
            EXPECT_EQ(field.descriptionOffset, c.offset) << c.name;
            // The constant words, and the four the driver interface fills in later.
            EXPECT_EQ(field.reserved8, 0u) << c.name;
            EXPECT_EQ(field.reserved12, 0) << c.name;
            EXPECT_EQ(field.reserved14, 1) << c.name;
            EXPECT_EQ(field.reserved22, 0) << c.name;
            // The four are checked as one sum, so a failure names the column but not which of them
            // was set.
            EXPECT_EQ(field.selected + field.selectedOffset + field.keyField + field.keyOffset, 0)
                << c.name;
        }
    }
};

TEST_F(TableDescriptionTest, OpeningCopiesTheNameAndTakesTheLogonsDateOption) {
    // Has to be set before open(): the handle copies the option from the logon record when it is
    // made.
    logon_.queryOptionsRecord.dateOption = kDateAsText;
    char name[] = "sales.dbo.orders";
    TableHandle* table = open(name, kTableKindProcedure);
    ASSERT_NE(table, nullptr);
    // Changing the caller's buffer after opening shows that the handle holds its own copy of the
    // name and not the pointer it was given.
    name[0] = 'X';
    EXPECT_STREQ(table->name, "sales.dbo.orders");
    EXPECT_EQ(table->connection, connection_.get());
    EXPECT_EQ(table->command, &connection_->Command());
    EXPECT_EQ(table->firstTable, 1);
    EXPECT_EQ(table->lastTable, 0);
    EXPECT_EQ(table->lastStatement, nullptr);
    EXPECT_EQ(table->tableKind, kTableKindProcedure);
    EXPECT_EQ(table->dateOption, kDateAsText);
    EXPECT_EQ(table->rowset, nullptr);

    // The first close sets the pointer to null, which makes the second one a close of nothing; the
    // third passes no pointer at all. All three report success.
    EXPECT_EQ(SQLCloseTable(connection_.get(), &table_, error_), kLegacyOk);
    EXPECT_EQ(table_, nullptr);
    EXPECT_EQ(SQLCloseTable(connection_.get(), &table_, error_), kLegacyOk);
    EXPECT_EQ(SQLCloseTable(connection_.get(), nullptr, error_), kLegacyOk);

    // No memory for the handle or for its name: no handle.
    for (uint32_t made : {0u, 1u}) {
        char* text[1] = {name};
        uint16_t opened = 0;
        // Starts as a non-null marker, so that finding null afterwards proves the call cleared it.
        // It must not be dereferenced.
        TableHandle* none = reinterpret_cast<TableHandle*>(1);
        // Lets `made` allocations succeed and fails the one after: with 0 the handle itself cannot
        // be made, with 1 the handle exists and its name fails.
        FailNextHeapAllocations(1, made);
        EXPECT_EQ(
            SQLOpenTable(connection_.get(), &logon_, "orders", 1, text, &opened, &none, error_),
            kLegacyOutOfMemory)
            << made;
        FailNextHeapAllocations(0);
        EXPECT_EQ(none, nullptr) << made;
    }
}

TEST_F(TableDescriptionTest, EveryDatatypeIsDescribedWithItsValueTypeAndLengths) {
    runSql(
        "create table alltypes (c char(10), vc varchar(20), b binary(4), vb varbinary(8), "
        "t text, im image, ti tinyint, si smallint, n int, r real, f float, bt bit, "
        "dt datetime, sdt smalldatetime, m money, sm smallmoney, num numeric(10,2), "
        "de decimal(12,3), bi bigint, ub unsigned bigint, uc unichar(5), ut unitext)");
    ASSERT_EQ(describe("alltypes"), kLegacyOk) << utf8(takeError());
    // The condition is false for every row, so the server answers with the column formats and no
    // data. Being the last statement received, it also shows that nothing is sent after it.
    EXPECT_EQ(commandsReceived(*connection_).back(), "SELECT * FROM alltypes WHERE 0 = 1");
    EXPECT_EQ(list_->tableKind, kTableKindTable);
    EXPECT_STREQ(list_->tablePart, "alltypes");
    // Texts take a terminator, binary two digits a byte and one; long values a reference; the
    // declared lengths are summed into the offsets and the size. Dates by date option 2.
    expectFields({
        {"c", 0, 11, 11, 10, 0},     {"vc", 18, 11, 21, 20, 10}, {"b", 1, 11, 9, 4, 30},
        {"vb", 3, 11, 17, 8, 34},    {"t", 4, 13, 10, 10, 42},   {"im", 5, 14, 10, 10, 52},
        {"ti", 6, 1, 1, 1, 62},      {"si", 7, 2, 2, 2, 63},     {"n", 8, 4, 4, 4, 65},
        {"r", 9, 6, 8, 4, 69},       {"f", 10, 6, 8, 8, 73},     {"bt", 11, 8, 2, 1, 81},
        {"dt", 12, 15, 8, 8, 82},    {"sdt", 13, 15, 8, 4, 90},  {"m", 14, 7, 8, 8, 94},
        {"sm", 15, 7, 8, 4, 102},    {"num", 16, 6, 8, 8, 106},  {"de", 17, 6, 8, 8, 114},
        {"bi", 30, 17, 8, 8, 122},   {"ub", 33, 18, 8, 8, 130},  {"uc", 25, 11, 10, 10, 138},
        {"ut", 29, 13, 10, 10, 148},
    });
    // The last offset plus the last declared length, 148 + 10. Offsets advance by declared and not
    // by buffer lengths: vc starts at 10 and declares 20, so b starts at 30 although the buffer of
    // vc is 21.
    EXPECT_EQ(list_->descriptionSize, 158);
    // The counts and sizes of selected and key fields stay zero after a describe, in step with the
    // zero selection words of the single fields.
    EXPECT_EQ(list_->selectedRowSize + list_->selectedCount + list_->keySize + list_->keyFieldCount,
              0);
}

TEST_F(TableDescriptionTest, DatesAreDescribedByTheHandlesDateOption) {
    runSql("create table dates (dt datetime, sdt smalldatetime)");
    // Only the value type and the buffer length follow the option. The declared lengths stay 8 and
    // 4, so sdt is at offset 8 under all three, while the buffer of dt goes from 4 to 23 to 8.
    const struct {
        uint16_t option;
        std::vector<FieldCase> fields;
    } cases[] = {
        {kDateAsDate, {{"dt", 12, 9, 4, 8, 0}, {"sdt", 13, 9, 4, 4, 8}}},
        {kDateAsText, {{"dt", 12, 11, 23, 8, 0}, {"sdt", 13, 11, 23, 4, 8}}},
        {kDateAsDateTime, {{"dt", 12, 15, 8, 8, 0}, {"sdt", 13, 15, 8, 4, 8}}},
    };
    for (const auto& c : cases) {
        // A failure inside expectFields names the column but not the round; the trace adds which
        // date option was in force.
        SCOPED_TRACE(c.option);
        logon_.queryOptionsRecord.dateOption = c.option;
        ASSERT_EQ(describe("dates"), kLegacyOk) << utf8(takeError());
        expectFields(c.fields);
    }
}

TEST_F(TableDescriptionTest, SecurityLabelColumnsAreSkippedAndAResultOfOnlyThemHasNoColumns) {
    scriptColumns(
        "labelled",
        {{HAL_DT_INT, 4}, {HAL_DT_SENSITIVITY, 30}, {HAL_DT_BOUNDARY, 30}, {HAL_DT_VARCHAR, 5}});
    ASSERT_EQ(describe("labelled"), kLegacyOk) << utf8(takeError());
    // The skipped columns take no room in the offsets: c4 follows the 4 bytes of c1 directly, at 4
    // and not at 64, and the size below is 4 + 5 = 9.
    expectFields({{"c1", 8, 4, 4, 4, 0}, {"c4", 18, 11, 6, 5, 4}});
    EXPECT_EQ(list_->descriptionSize, 9);

    scriptColumns("labels", {{HAL_DT_SENSITIVITY, 30}, {HAL_DT_BOUNDARY, 30}});
    EXPECT_EQ(describe("labels"), kLegacyNoUsableColumns);
    EXPECT_EQ(list_, nullptr);
}

// Lengths, offsets and the description size are 16-bit words and size the row buffers: what
// passes them is refused with a message, never cut to a smaller buffer.
TEST_F(TableDescriptionTest, ADescriptionPastSixteenBitsIsRefused) {
    // Each limit is tried from both sides. A varchar needs one byte more than declared: 65534
    // gives 65535 and fits, 65535 gives 65536 and does not. Binary needs two a byte and one: 32767
    // gives 65535, 32768 gives 65537. In "unknown" the declared length alone is past 65535. In
    // "twolong" each column fits, but together they declare 80000.
    const struct {
        const char* table;
        std::vector<std::pair<int32_t, int32_t>> columns;
        LegacyStatus status;
        uint16_t declared, buffer;
    } cases[] = {
        {"longest", {{HAL_DT_VARCHAR, 65534}}, kLegacyOk, 65534, 65535},
        {"widest", {{HAL_DT_BINARY, 32767}}, kLegacyOk, 32767, 65535},
        {"toolong", {{HAL_DT_VARCHAR, 65535}}, kLegacyFailed, 0, 0},
        {"toowide", {{HAL_DT_BINARY, 32768}}, kLegacyFailed, 0, 0},
        {"unknown", {{28, 65536}}, kLegacyFailed, 0, 0},
        {"twolong", {{HAL_DT_VARCHAR, 40000}, {HAL_DT_VARCHAR, 40000}}, kLegacyFailed, 0, 0},
    };
    for (const auto& c : cases) {
        scriptColumns(c.table, c.columns);
        EXPECT_EQ(describe(c.table), c.status) << c.table;
        if (c.status == kLegacyOk) {
            ASSERT_NE(list_, nullptr) << c.table;
            EXPECT_EQ(list_->fields[0].declaredLength, c.declared) << c.table;
            EXPECT_EQ(list_->fields[0].bufferLength, c.buffer) << c.table;
            // Both accepted cases have a single column, so the size of the description is that
            // column's declared length and not its buffer length.
            EXPECT_EQ(list_->descriptionSize, c.declared) << c.table;
            EXPECT_EQ(takeError(), u"") << c.table;
        } else {
            EXPECT_EQ(list_, nullptr) << c.table;
            EXPECT_EQ(takeError(), kTooManyColumns) << c.table;
        }
    }
}

// Which common-services library the loader found decides whether variable binary is described:
// each case runs the probe in a folder of its own beside the stand-in's libraries it names.
TEST(TableDescription, VariableBinaryIsSkippedUnderTheLegacyCommonServicesLibrary) {
    namespace fs = std::filesystem;
    const struct {
        const char* commonServices;
        const char* as;
        std::string expected;
    } cases[] = {
        {HALDEN_CS, "libhalcs", "cs index=0\ndescribe 0\nfield vb\nfield n\n"},
        {HALDEN_QCS, "libqcs", "cs index=1\ndescribe 0\nfield n\n"},
    };
    n3vtest::ScratchFolder scratch;
    for (const auto& c : cases) {
        // One folder for each case, so that the probe finds just one common-services library
        // there; with both in the same folder the loader's order would decide the result.
        const fs::path folder = scratch.path() / c.as;
        fs::create_directories(folder);
        fs::copy_file(c.commonServices, folder / n3vtest::libraryFile(c.as));
        // The same client library goes into both folders, which leaves the common-services library
        // as the only difference between the two runs.
        fs::copy_file(HALDEN_CT, folder / n3vtest::libraryFile("libhalct"));
        EXPECT_EQ(legacytest::runProbe(LEGACY_DESCRIBE_PROBE, folder, {folder.string()}),
                  c.expected)
            << c.as;
    }
}

TEST_F(TableDescriptionTest, ResultsOf65536ColumnsOrMoreAreRefused) {
    // One column more than a 16-bit count can hold; cut to 16 bits the count would be 0. The
    // declared lengths of 1 also add up to 65536, so the test shows the refusal but not which of
    // the two limits is met first.
    scriptColumns("wide", std::vector<std::pair<int32_t, int32_t>>(65536, {HAL_DT_BIT, 1}));
    EXPECT_EQ(describe("wide"), kLegacyFailed);
    EXPECT_EQ(list_, nullptr);
    EXPECT_EQ(takeError(), kTooManyColumns);
}

TEST_F(TableDescriptionTest, ServerFailuresAndEmptyResultsLeaveNoDescription) {
    EXPECT_EQ(describe("missing"), kLegacyFailed);
    EXPECT_EQ(list_, nullptr);
    EXPECT_NE(takeError(), u"");

    // A statement with no row result has no columns.
    const int32_t script =
        hal_ctl_script("SELECT * FROM nothing WHERE 0 = 1", HAL_CTL_MATCH_EXACT, 0);
    // The script reports success where scriptColumns would report a row result, so the statement
    // works and still yields nothing to describe. That is a status of its own, apart from the
    // server failure above.
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_SUCCEEDED), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);
    EXPECT_EQ(describe("nothing"), kLegacyNoUsableColumns);
    EXPECT_EQ(list_, nullptr);

    // The connection goes on after each.
    runSql("create table after (n int)");
    EXPECT_EQ(describe("after"), kLegacyOk) << utf8(takeError());
}

TEST_F(TableDescriptionTest, AProcedureDescribedWithoutValuesIsATableDescribed) {
    runSql("create table orders (id int, note varchar(8))");
    open("orders");
    FieldList* list = nullptr;
    // With null in place of the values the call describes the opened name as a table, here a real
    // table opened under the default kind. The list is a local one, so it is freed below and not
    // by TearDown.
    ASSERT_EQ(SQLDescribeProcedure(table_, 1, &list, nullptr, error_), kLegacyOk)
        << utf8(takeError());
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"id", "note"}));
    SQLFreeTableDescription(&list, nullptr);
}

TEST_F(TableDescriptionTest, OnlyFieldsThatAreNoLongValuesGetAnIndex) {
    runSql("create table keyed (t text, id int, im image, name varchar(10), ut unitext)");
    ASSERT_EQ(describe("keyed"), kLegacyOk) << utf8(takeError());
    IndexList* indexes = nullptr;
    ASSERT_EQ(SQLGetIndexList(table_, list_, &indexes, error_), kLegacyOk);
    // Five columns, of which t, im and ut are long values. An ASSERT, because the loop below reads
    // two entries.
    ASSERT_EQ(indexes->count, 2);
    const IndexDescription* entries = indexes->entries;
    // Field numbers count from 0 over the whole description, long values included: id is 1 and
    // name is 3.
    const uint16_t fieldNumbers[] = {1, 3};
    for (uint16_t i = 0; i < 2; ++i) {
        const IndexDescription entry = entries[i];
        EXPECT_EQ(entry.fieldCount, 1);
        EXPECT_EQ(entry.fieldNumbers[0], fieldNumbers[i]);
        const uint16_t words[] = {entry.reserved0,  entry.reserved12, entry.reserved14,
                                  entry.reserved16, entry.reserved18, entry.reserved28,
                                  entry.reserved30};
        EXPECT_EQ(std::vector<uint16_t>(std::begin(words), std::end(words)),
                  (std::vector<uint16_t>{0, 0, 0, 1, 1, 1, 1}));
        EXPECT_EQ(entry.reserved8 + entry.reserved20 + entry.reserved24, 0u);
    }
    EXPECT_EQ(indexes->defaultEntry + indexes->keyFound + indexes->keyEntry, 0);
    EXPECT_EQ(SQLFreeIndexList(&indexes, error_), kLegacyOk);
    EXPECT_EQ(indexes, nullptr);

    // A procedure has none, whatever its description.
    table_->tableKind = kTableKindProcedure;
    // The same list_ is passed as before; only the kind in the handle has changed, and that alone
    // empties the index list. The call still hands out a list, with a count of 0 and no entries,
    // which has to be freed.
    ASSERT_EQ(SQLGetIndexList(table_, list_, &indexes, error_), kLegacyOk);
    EXPECT_EQ(indexes->count, 0);
    const IndexDescription* none = indexes->entries;
    EXPECT_EQ(none, nullptr);
    SQLFreeIndexList(&indexes, error_);

    // No memory at any step: no list.
    table_->tableKind = kTableKindTable;
    // Each of the first four allocations fails in turn, so the list for these two indexed fields
    // takes at least four. The marker is set anew each round because the call before has cleared
    // it.
    for (uint32_t made = 0; made < 4; ++made) {
        indexes = reinterpret_cast<IndexList*>(1);
        FailNextHeapAllocations(1, made);
        EXPECT_EQ(SQLGetIndexList(table_, list_, &indexes, error_), kLegacyOutOfMemory) << made;
        FailNextHeapAllocations(0);
        EXPECT_EQ(indexes, nullptr) << made;
    }
}

TEST_F(TableDescriptionTest, NoMemoryAtAnyStepLeavesNoDescription) {
    runSql("create table small (a int, b varchar(3))");
    open("small");
    uint32_t made = 0;
    // Has no upper bound: the loop ends when `made` reaches the number of allocations a describe
    // needs, since the failure is then never met and the call succeeds.
    for (;; ++made) {
        FieldList* list = reinterpret_cast<FieldList*>(1);
        FailNextHeapAllocations(1, made);
        const LegacyStatus status = SQLDescribeTable(table_, 1, &list, error_);
        // Disarmed before anything else runs. In the successful round the failure is still waiting
        // and would otherwise hit some later allocation.
        FailNextHeapAllocations(0);
        if (status == kLegacyOk) {
            SQLFreeTableDescription(&list, nullptr);
            break;
        }
        EXPECT_EQ(status, kLegacyOutOfMemory) << made;
        EXPECT_EQ(list, nullptr) << made;
    }
    EXPECT_GE(made, 5u) << "the list, its table part, the entries and two names";
}

TEST_F(TableDescriptionTest, EveryFreeTakesNothingToFree) {
    FieldList* list = nullptr;
    IndexList* indexes = nullptr;
    TableNameInfo* info = nullptr;
    EXPECT_EQ(SQLFreeTableDescription(&list, error_), kLegacyOk);
    EXPECT_EQ(SQLFreeTableDescription(nullptr, error_), kLegacyOk);
    EXPECT_EQ(SQLFreeIndexList(&indexes, error_), kLegacyOk);
    EXPECT_EQ(SQLFreeIndexList(nullptr, error_), kLegacyOk);
    EXPECT_EQ(SQLFreeTableInfo(&info, error_), kLegacyOk);
    EXPECT_EQ(SQLFreeTableInfo(nullptr, error_), kLegacyOk);
    EXPECT_EQ(SQLCloseTable(nullptr, nullptr, error_), kLegacyOk);

    // Unlike the frees, which accept null, calls that have to work on a handle refuse a missing
    // one. The lists were null beforehand, so the checks below show that nothing was stored.
    EXPECT_EQ(SQLDescribeTable(nullptr, 1, &list, error_), kLegacyBadArgument);
    EXPECT_EQ(SQLGetIndexList(nullptr, nullptr, &indexes, error_), kLegacyBadArgument);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(indexes, nullptr);
}

}  // namespace
