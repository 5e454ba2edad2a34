// ProcParametersTest.cpp - a procedure's parameters read from the catalog of the stand-in server
// (a parameter of every type the server keeps, and the nullable codes from a scripted catalog
// answer), the entry's failures, and copies of a table handle's values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TableHandleFixture.h"
#include "ParamTestValues.h"
#include "n3v/ExtParams.h"
#include "n3v/LegacyHeap.h"
#include "n3v/ParamValues.h"
#include "n3v/ProcParameters.h"
#include "olddb/ParamSqlTypes.h"

namespace {

using legacytest::namesOf;
using legacytest::packed;

using legacytest::utf8;

// One expected parameter. The tables below fill it by position, so its fields must stay in the
// order name, SQL type, precision, scale, length, value type, nullable.
struct ParameterCase {
    const char* name;
    int16_t sqlType;
    uint32_t precision;
    uint16_t scale;
    uint32_t length;
    uint16_t valueType;
    uint32_t nullable;
};

// Adds a parameter list to the base fixture's table handle and field list. The list outlives
// single calls on purpose, so a test can read several procedures into it or see a failure take it
// away.
class ProcParametersTest : public legacytest::TableHandleTest {
  protected:
    // The parameter list is freed before the base fixture is torn down. A list that was never made
    // is fine here: freeing through a pointer to null answers kLegacyOk.
    void TearDown() override {
        SQLFreeProcParameters(&parameters_, nullptr);
        TableHandleTest::TearDown();
    }

    // Frees the field list of an earlier call and opens a fresh procedure handle, but leaves
    // parameters_ as it is. A second call in one test therefore adds to the parameters already
    // read.
    LegacyStatus getParameters(const char* name) {
        SQLFreeTableDescription(&list_, nullptr);
        open(name, kTableKindProcedure);
        return SQLGetProcParameters(table_, &list_, &parameters_, error_);
    }

    // Compares by position, so the expected rows must stand in the order of the catalog's colid.
    void expectParameters(const std::vector<ParameterCase>& expected) {
        ASSERT_NE(parameters_, nullptr);
        // The counts must agree before the loop, which would otherwise index past the end of the
        // list. This stops the helper alone; the calling test runs on.
        ASSERT_EQ(packed(parameters_->count), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const ParameterCase& c = expected[i];
            const ExtParamInfo parameter = *parameters_->items[i];
            EXPECT_EQ(packed(parameter.size), 40);
            EXPECT_STREQ(packed(parameter.name), c.name);
            EXPECT_EQ(packed(parameter.sqlType), c.sqlType) << c.name;
            EXPECT_EQ(packed(parameter.precision), c.precision) << c.name;
            EXPECT_EQ(packed(parameter.scale), c.scale) << c.name;
            EXPECT_EQ(packed(parameter.length), c.length) << c.name;
            EXPECT_EQ(packed(parameter.valueType), c.valueType) << c.name;
            EXPECT_EQ(packed(parameter.nullable), c.nullable) << c.name;
            // The catalog describes parameters and has no values for them, so the null flag, the
            // value pointer and the failed field stay clear whatever the type.
            EXPECT_EQ(packed(parameter.null), 0u) << c.name;
            EXPECT_EQ(packed(parameter.value), nullptr) << c.name;
            EXPECT_EQ(packed(parameter.failed), 0u) << c.name;
        }
    }

    // Null until the first successful read creates it, and null again after a failed one.
    ExtParamList* parameters_ = nullptr;
};

TEST_F(ProcParametersTest, EveryTypeOfTheCatalogIsMappedToItsSqlType) {
    // The parameters are declared in the order of the expected table, since the query sorts by
    // colid and the comparison goes by position.
    runSql(
        "create procedure everytype @b binary(4), @vb varbinary(6), @c char(3), "
        "@vc varchar(20), @ti tinyint, @bt bit, @si smallint, @i int, @bi bigint, "
        "@ub unsigned bigint, @r real, @f float, @dt datetime, @sdt smalldatetime, @m money, "
        "@sm smallmoney, @n numeric(10,2), @d decimal(12,3), @t text, @u unichar(5) "
        "as select 1 as one");
    // The name is given in its Proc(...) form. The handle resolves it to sales.dbo.everytype, and
    // that plain form is what the catalog query must carry.
    ASSERT_EQ(getParameters("sales.dbo.Proc(everytype)"), kLegacyOk) << utf8(takeError());
    EXPECT_STREQ(table_->name, "sales.dbo.everytype");
    EXPECT_EQ(lastCommand(),
              "select name, type, prec, scale, length from syscolumns where id = "
              "object_id('sales.dbo.everytype') order by colid");
    // The field list comes back too, as a header without columns: the kind and the bare procedure
    // name are set, the field count is 0 and the field array null.
    ASSERT_NE(list_, nullptr);
    EXPECT_EQ(packed(list_->tableKind), kTableKindProcedure);
    EXPECT_STREQ(packed(list_->tablePart), "everytype");
    EXPECT_EQ(packed(list_->fieldCount), 0);
    EXPECT_EQ(packed(list_->fields), nullptr);
    // Length is filled for the two binary types alone: binary(4) gives 4, while char(3) and
    // varchar(20) give 0. Numeric types carry their digits, so numeric(10,2) reads 10 and 2. A
    // datetime's 23 and 3 fit the text yyyy-mm-dd hh:mm:ss.fff, 23 characters with 3 decimals, and
    // a smalldatetime's 16 stops at the minutes. The bit is the one parameter that is not
    // nullable; text and unichar have no SQL type here and come out unknown, valued as strings.
    expectParameters({
        {"@b", kSqlBinary, 0, 0, 4, kLegacyString, 1},
        {"@vb", kSqlVarBinary, 0, 0, 6, kLegacyString, 1},
        {"@c", kSqlChar, 0, 0, 0, kLegacyString, 1},
        {"@vc", kSqlVarChar, 0, 0, 0, kLegacyString, 1},
        {"@ti", kSqlTinyInt, 3, 0, 0, kLegacyInt8, 1},
        {"@bt", kSqlBit, 1, 0, 0, kLegacyBoolean, 0},
        {"@si", kSqlSmallInt, 5, 0, 0, kLegacyInt16, 1},
        {"@i", kSqlInteger, 10, 0, 0, kLegacyInt32, 1},
        {"@bi", kSqlBigInt, 19, 0, 0, kLegacyInt64, 1},
        {"@ub", kSqlUnsignedBigInt, 20, 0, 0, kLegacyUInt64, 1},
        {"@r", kSqlReal, 7, 0, 0, kLegacyNumber, 1},
        {"@f", kSqlFloat, 15, 0, 0, kLegacyNumber, 1},
        {"@dt", kSqlTimestamp, 23, 3, 0, kLegacyDateTime, 1},
        {"@sdt", kSqlTimestamp, 16, 0, 0, kLegacyDateTime, 1},
        {"@m", kSqlNumeric, 19, 4, 0, kLegacyCurrency, 1},
        {"@sm", kSqlNumeric, 10, 4, 0, kLegacyCurrency, 1},
        {"@n", kSqlNumeric, 10, 2, 0, kLegacyNumber, 1},
        {"@d", kSqlDecimal, 12, 3, 0, kLegacyNumber, 1},
        {"@t", kSqlUnknown, 0, 0, 0, kLegacyString, 1},
        {"@u", kSqlUnknown, 0, 0, 0, kLegacyString, 1},
    });
}

// The server's nullable codes, which its own parameters never carry, and catalog columns that
// are null: each row's precision, scale and length start cleared.
TEST_F(ProcParametersTest, NullableCodesShareTheirKindsRowsAndNullColumnsReadAsZero) {
    // The script answers one exact statement. Taking the text from ProcParametersQuery keeps the
    // two equal; with a differing text the rows below would not be served.
    const int32_t script = hal_ctl_script(ProcParametersQuery("sales.dbo.scripted").c_str(),
                                          HAL_CTL_MATCH_EXACT, 0);
    ASSERT_GT(script, 0);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
    // The columns follow the select list of the query: name, type, prec, scale, length.
    hal_ctl_script_column(script, "name", HAL_DT_VARCHAR, 30, 0, 0);
    hal_ctl_script_column(script, "type", HAL_DT_TINYINT, 1, 0, 0);
    hal_ctl_script_column(script, "prec", HAL_DT_TINYINT, 1, 0, 0);
    hal_ctl_script_column(script, "scale", HAL_DT_TINYINT, 1, 0, 0);
    hal_ctl_script_column(script, "length", HAL_DT_INT, 4, 0, 0);
    // Rows with values stand before rows with nulls so that leftovers would show. @vb follows a
    // length of 5 and must read 0; @z follows precision 9 and scale 1 and must read 0 and 0.
    const std::vector<std::vector<const char*>> rows = {
        {"@n", "38", nullptr, nullptr, "4"},   {"@m", "110", nullptr, nullptr, "8"},
        {"@d", "111", nullptr, nullptr, "8"},  {"@f", "109", nullptr, nullptr, "8"},
        {"@x", "63", "7", "2", "5"},           {"@vb", "37", nullptr, nullptr, nullptr},
        {"@y", "63", "9", "1", "5"},           {"@z", "63", nullptr, nullptr, nullptr},
    };
    // A row is opened first and then filled column by column; a null pointer makes the column
    // null.
    for (const auto& row : rows) {
        hal_ctl_script_row(script);
        for (const char* value : row) hal_ctl_script_text(script, value);
    }
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);

    ASSERT_EQ(getParameters("sales.dbo.scripted"), kLegacyOk) << utf8(takeError());
    // @n has a null precision and still gets 10, because an integer's precision comes from its
    // kind, here chosen by code 38 with length 4. @x and @y have no fixed precision and take the
    // catalog's 7, 2 and 9, 1.
    expectParameters({
        {"@n", kSqlInteger, 10, 0, 0, kLegacyInt32, 1},
        {"@m", kSqlNumeric, 19, 4, 0, kLegacyCurrency, 1},
        {"@d", kSqlTimestamp, 23, 3, 0, kLegacyDateTime, 1},
        {"@f", kSqlFloat, 15, 0, 0, kLegacyNumber, 1},
        {"@x", kSqlNumeric, 7, 2, 0, kLegacyNumber, 1},
        {"@vb", kSqlVarBinary, 0, 0, 0, kLegacyString, 1},
        {"@y", kSqlNumeric, 9, 1, 0, kLegacyNumber, 1},
        {"@z", kSqlNumeric, 0, 0, 0, kLegacyNumber, 1},
    });
}

TEST_F(ProcParametersTest, AProcedureWithoutParametersGivesAnEmptyListAndAGivenListIsAppendedTo) {
    runSql("create procedure noparams as select 1 as one");
    ASSERT_EQ(getParameters("sales.dbo.noparams"), kLegacyOk) << utf8(takeError());
    // No parameters still means a list, with a count of 0, so a caller can tell this from a
    // failure, which leaves null.
    ASSERT_NE(parameters_, nullptr);
    EXPECT_EQ(packed(parameters_->count), 0);
    EXPECT_STREQ(packed(list_->tablePart), "noparams");

    // The caller's list gets the parameters after its own.
    runSql("create procedure oneparam @i int as select @i as i");
    ASSERT_EQ(getParameters("sales.dbo.oneparam"), kLegacyOk) << utf8(takeError());
    // The list is empty after noparams, holds one parameter after the first of these calls and two
    // after the second. Index 1 is thus the one appended last.
    ASSERT_EQ(getParameters("sales.dbo.oneparam"), kLegacyOk) << utf8(takeError());
    ASSERT_EQ(packed(parameters_->count), 2);
    EXPECT_STREQ(packed(parameters_->items[1]->name), "@i");
}

TEST_F(ProcParametersTest, AHandleOfAnotherKindIsLeftAlone) {
    open("sales.dbo.orders", kTableKindTable);
    // These addresses point at nothing, so reading or freeing through them would most likely
    // crash. They are locals because the fixture's own pointers are freed in TearDown.
    FieldList* description = reinterpret_cast<FieldList*>(0x10);
    ExtParamList* parameters = reinterpret_cast<ExtParamList*>(0x20);
    const int32_t before = commandCount();
    EXPECT_EQ(SQLGetProcParameters(table_, &description, &parameters, error_), kLegacyOk);
    EXPECT_EQ(description, reinterpret_cast<FieldList*>(0x10));
    EXPECT_EQ(parameters, reinterpret_cast<ExtParamList*>(0x20));
    // An unchanged count shows that the call answered from the handle's kind, without asking the
    // server.
    EXPECT_EQ(commandCount(), before);
}

TEST_F(ProcParametersTest, AFailureFreesBothListsAndTheConnectionGoesOn) {
    const int32_t script = hal_ctl_script(ProcParametersQuery("sales.dbo.broken").c_str(),
                                          HAL_CTL_MATCH_EXACT, 0);
    ASSERT_GT(script, 0);
    // The message is queued ahead of the failed result, and its text is what the caller must find
    // in the error.
    hal_ctl_script_message(script, 208, 16, 1, "syscolumns is not available.");
    hal_ctl_script_result(script, HAL_RESULT_FAILED);
    // The caller's list holds a parameter already; the failure frees it with the rest.
    parameters_ = NewExtParamList();
    ASSERT_TRUE(AppendExtParamInfo(*parameters_, NewExtParamInfo(ExtParamFields{})));

    EXPECT_EQ(getParameters("sales.dbo.broken"), kLegacyFailed);
    EXPECT_EQ(utf8(takeError()), "syscolumns is not available.");
    // Both pointers are nulled as well as freed, so TearDown has nothing left to free a second
    // time.
    EXPECT_EQ(list_, nullptr);
    EXPECT_EQ(parameters_, nullptr);

    runSql("create procedure oneparam @i int as select @i as i");
    ASSERT_EQ(getParameters("sales.dbo.oneparam"), kLegacyOk) << utf8(takeError());
    // One parameter, not two: the list filled before the failure is gone and this read began a new
    // one.
    EXPECT_EQ(packed(parameters_->count), 1);
}

TEST_F(ProcParametersTest, QuotesInTheNameStayInsideTheLiteral) {
    // The apostrophe is doubled, it's becoming it''s, so the literal does not end early. No such
    // procedure exists, and that is an empty list, not an error.
    ASSERT_EQ(getParameters("sales.dbo.it's"), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(lastCommand(),
              "select name, type, prec, scale, length from syscolumns where id = "
              "object_id('sales.dbo.it''s') order by colid");
    EXPECT_EQ(packed(parameters_->count), 0);
}

TEST_F(ProcParametersTest, EveryAllocationFailingInTurnLeavesNothing) {
    runSql("create procedure twoparams @i int, @s varchar(5) as select @i as i");
    // Round by round the failing allocation moves one further: the first at 0, the second at 1,
    // and so on until the call needs no more and succeeds.
    for (uint32_t after = 0;; ++after) {
        // Bounds a loop that would otherwise run forever if the call never succeeded.
        ASSERT_LT(after, 50u);
        open("sales.dbo.twoparams", kTableKindProcedure);
        // Armed after the handle is opened and disarmed straight after the call, so that the
        // failure hits the call under test and not the fixture or the checks.
        FailNextHeapAllocations(1, after);
        const LegacyStatus status = SQLGetProcParameters(table_, &list_, &parameters_, error_);
        FailNextHeapAllocations(0);
        if (status == kLegacyOk) {
            // Exactly two, which also shows that no failed round left parameters behind for the
            // next to append to.
            EXPECT_EQ(packed(parameters_->count), 2);
            break;
        }
        EXPECT_EQ(status, kLegacyOutOfMemory) << after;
        EXPECT_EQ(list_, nullptr);
        EXPECT_EQ(parameters_, nullptr);
    }
}

TEST_F(ProcParametersTest, MissingArgumentsAreRefused) {
    open("sales.dbo.any", kTableKindProcedure);
    EXPECT_EQ(SQLGetProcParameters(nullptr, &list_, &parameters_, error_), kLegacyBadArgument);
    EXPECT_EQ(SQLGetProcParameters(table_, nullptr, &parameters_, error_), kLegacyBadArgument);
    EXPECT_EQ(SQLGetProcParameters(table_, &list_, nullptr, error_), kLegacyBadArgument);
    // Freeing is lenient where reading is strict: no pointer at all, or a pointer to null, is a
    // success.
    EXPECT_EQ(SQLFreeProcParameters(nullptr, error_), kLegacyOk);
    EXPECT_EQ(SQLFreeProcParameters(&parameters_, error_), kLegacyOk);
}

// Values of the handle's array, and an array of the caller's.
class ParamValuesEntryTest : public legacytest::TableHandleTest {
  protected:
    // The array takes over the value, so there is no free here. The bytes come from a local, so
    // the value must keep its own copy of them.
    static void append(ParamArray& values, const char* name, int32_t number) {
        ParamValue* value = NewParamValue(kSqlInteger, 10, 0, name);
        ASSERT_TRUE(SetParamValueBytes(*value, &number, sizeof number));
        ASSERT_TRUE(AppendParamValue(values, value));
    }
};

TEST_F(ParamValuesEntryTest, ACopyOfTheHandlesValuesOrOfTheCallersWhenTheConnectionDoesNotPrompt) {
    open("sales.dbo.getorders", kTableKindProcedure);
    append(table_->parameters, "@custid", 5);
    append(table_->parameters, "@count", 7);
    std::unique_ptr<ParamArray, ParamArrayDeleter> callers(NewParamArray());
    append(*callers, "@other", 9);

    // A prompting connection copies the handle's values, a given array or not.
    for (ParamArray* given : {static_cast<ParamArray*>(nullptr), callers.get()}) {
        ParamArray* copy = given;
        ASSERT_EQ(SQLGetParamValues(table_, &copy, error_), kLegacyOk);
        // For the null round this means a copy was made; for the other it means the caller's array
        // was not handed back.
        ASSERT_NE(copy, given);
        EXPECT_TRUE(SameParamArray(*copy, table_->parameters));
        EXPECT_EQ(SQLFreeParamValues(&copy, error_), kLegacyOk);
        EXPECT_EQ(copy, nullptr);
    }

    connection_->SetNonInteractive(1);
    // The pointer goes in naming the source and comes out naming the copy. The source stays with
    // its unique_ptr, so the call may not free it.
    ParamArray* copy = callers.get();
    ASSERT_EQ(SQLGetParamValues(table_, &copy, error_), kLegacyOk);
    ASSERT_NE(copy, callers.get());
    EXPECT_TRUE(SameParamArray(*copy, *callers));
    // Freeing nulls the pointer, and the next call relies on that to see no array of the caller's.
    SQLFreeParamValues(&copy, error_);
    // Without an array of the caller's, the handle's.
    ASSERT_EQ(SQLGetParamValues(table_, &copy, error_), kLegacyOk);
    EXPECT_TRUE(SameParamArray(*copy, table_->parameters));
    SQLFreeParamValues(&copy, error_);

    // Two allocations succeed and the third fails, in the midst of copying. The partial copy must
    // not reach the caller.
    FailNextHeapAllocations(1, 2);
    copy = nullptr;
    EXPECT_EQ(SQLGetParamValues(table_, &copy, error_), kLegacyOutOfMemory);
    FailNextHeapAllocations(0);
    EXPECT_EQ(copy, nullptr);

    EXPECT_EQ(SQLGetParamValues(nullptr, &copy, error_), kLegacyBadArgument);
    EXPECT_EQ(SQLGetParamValues(table_, nullptr, error_), kLegacyBadArgument);
    EXPECT_EQ(SQLFreeParamValues(nullptr, error_), kLegacyOk);
}

}  // namespace
