// ProcedureDescribeTest.cpp - describing stored procedures on the stand-in server: the input
// dialog played by a script (rows, Update, the selection, OK's checks, Cancel), the statements
// sent with the values typed or given, and values that are refused before anything is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TableHandleFixture.h"
#include "ParamTestValues.h"
#include "n3v/ExtParams.h"
#include "n3v/ParamValues.h"
#include "n3v/ProcInputDialog.h"
#include "olddb/ParamSqlTypes.h"
#include "platform/ScriptedFrontEnd.h"

namespace {

using legacytest::namesOf;
using legacytest::bytesOf;
using legacytest::packed;
using legacytest::storedOf;

using legacytest::utf8;
using platform::RunningDialog;

// The name the dialog is announced under; the scripted front end uses it to pair a running dialog
// with its script.
constexpr const char* kInputDialog = "SP_INPUTS_DLG";
// These numbers must match the controls of the dialog, or the scripts would act on nothing.
constexpr int kValueField = 4300;
constexpr int kUpdateButton = 4301;
constexpr int kParameterList = 4302;

// Types `text` into the value field and stores it in the selected row.
void enter(RunningDialog& dialog, int row, const std::u16string& text) {
    // A row that is selected already is accepted too, so callers need not know where the selection
    // stands.
    EXPECT_TRUE(dialog.choose(kParameterList, row) || dialog.selection(kParameterList) == row);
    EXPECT_TRUE(dialog.type(kValueField, text));
    // Update can be pressed because typing has just enabled it; with an empty text it would stay
    // disabled and this check would fail.
    EXPECT_TRUE(dialog.press(kUpdateButton));
}

// Gives the tests a table with one row and a procedure over it with three parameters of different
// types. Dialogs and message boxes go to a scripted front end, so no window waits for a user.
class ProcedureDescribeTest : public legacytest::TableHandleTest {
  protected:
    void SetUp() override {
        TableHandleTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from there. Without this check the
        // statements below would run on a fixture that was not set up.
        if (HasFatalFailure()) return;
        runSql(
            "create table orders (id int, custid int, note varchar(20), orderdate datetime);"
            "insert into orders values (1, 5, 'first', '2020-01-06')");
        // Two names matter later: the parameters in the order integer, character, datetime, which
        // is the order their values are sent in, and the columns id and note, which a describe
        // must report.
        runSql(
            "create procedure getorders @custid int, @name varchar(20), @since datetime as "
            "select id, note from orders where custid = @custid and orderdate >= @since");
    }

    // An array of the test's own to run the dialog on.
    void append(int16_t type, const char* name, const std::string* bytes = nullptr) {
        ParamValue* value = NewParamValue(type, 0, 0, name);
        // Without bytes the value stays missing, which differs from an empty one: the dialog shows
        // a default text for it.
        if (bytes != nullptr) {
            ASSERT_TRUE(SetParamValueBytes(*value, bytes->data(), bytes->size()));
        }
        ASSERT_TRUE(AppendParamValue(values_, value));
    }
    void TearDown() override {
        // These values belong to the test and not to the handle, so the base TearDown would not
        // free them.
        ClearParamArray(values_);
        TableHandleTest::TearDown();
    }

    platform::ScriptedFrontEnd frontEnd_;
    // Declared after the front end and so destroyed before it: the scope ends while the object it
    // points to still exists.
    platform::FrontEndScope frontEndScope_{&frontEnd_};
    ParamArray values_{};
};

TEST_F(ProcedureDescribeTest, TheDialogShowsARowAParameterAndUpdateWritesTheTypedValue) {
    // The explicit length keeps the terminating zero as the eighth byte, the form in which
    // character values are stored.
    const std::string name = std::string("O'Brien", 8);
    append(kSqlInteger, "@custid");
    append(kSqlVarChar, "@name", &name);
    append(kSqlTimestamp, "@since");
    // 28 characters, of which the list shows the first 25, cutting it to
    // @a_parameter_of_thirty_ch.
    append(kSqlDate, "@a_parameter_of_thirty_chars");

    // Nothing runs yet: the script is kept until RunProcInputDialog opens the dialog, so it has to
    // be queued first.
    frontEnd_.expectDialog(kInputDialog, [](RunningDialog& dialog) {
        // A row is the name, a tab and the value. Missing values show their type's default, 0 for
        // the integer and the format mask for dates.
        EXPECT_EQ(dialog.items(kParameterList),
                  (std::vector<std::u16string>{u"@custid\t0", u"@name\tO'Brien",
                                               u"@since\tyyyy-mm-dd hh:mm:ss.fff",
                                               u"@a_parameter_of_thirty_ch\tyyyy-mm-dd"}));
        EXPECT_EQ(dialog.selection(kParameterList), 0);
        // With OK focused, a user can accept the shown values at once. Update is off, as nothing
        // has been typed.
        EXPECT_EQ(dialog.focusedId(), platform::IDOK);
        EXPECT_FALSE(dialog.isEnabled(kUpdateButton));

        // The field shows the selected row's value; typing enables Update, an empty field not.
        ASSERT_TRUE(dialog.focus(kValueField));
        EXPECT_EQ(dialog.text(kValueField), u"0");
        EXPECT_FALSE(dialog.isEnabled(kUpdateButton));
        ASSERT_TRUE(dialog.type(kValueField, u"5"));
        EXPECT_TRUE(dialog.isEnabled(kUpdateButton));
        ASSERT_TRUE(dialog.press(kUpdateButton));
        EXPECT_EQ(dialog.items(kParameterList)[0], u"@custid\t5");
        // Update stores the value without moving on: the same row stays selected, the list takes
        // the focus and the button goes off again until something new is typed.
        EXPECT_EQ(dialog.selection(kParameterList), 0);
        EXPECT_EQ(dialog.focusedId(), kParameterList);
        EXPECT_FALSE(dialog.isEnabled(kUpdateButton));

        ASSERT_TRUE(dialog.choose(kParameterList, 1));
        EXPECT_EQ(dialog.text(kValueField), u"O'Brien");
        // An empty field cannot be stored with Update; the button goes off although the text has
        // changed.
        ASSERT_TRUE(dialog.type(kValueField, u""));
        EXPECT_FALSE(dialog.isEnabled(kUpdateButton));

        // A typed value not yet stored goes to its own row when another row is selected.
        ASSERT_TRUE(dialog.type(kValueField, u"Smith"));
        // Selecting row 2 first stores the pending Smith in row 1, for which it was typed, and
        // only then loads row 2 into the field. In the other order the text would be lost or land
        // in the wrong row.
        ASSERT_TRUE(dialog.choose(kParameterList, 2));
        EXPECT_EQ(dialog.items(kParameterList)[1], u"@name\tSmith");
        EXPECT_EQ(dialog.items(kParameterList)[2], u"@since\tyyyy-mm-dd hh:mm:ss.fff");
        EXPECT_EQ(dialog.selection(kParameterList), 2);
        EXPECT_EQ(dialog.text(kValueField), u"yyyy-mm-dd hh:mm:ss.fff");
        EXPECT_FALSE(dialog.isEnabled(kUpdateButton));

        // The masks of missing dates pass OK as zeros.
        ASSERT_TRUE(dialog.press(platform::IDOK));
        EXPECT_TRUE(dialog.hasEnded());
    });
    // 1 means ended by OK; the tests below show 0 for Cancel.
    EXPECT_EQ(RunProcInputDialog(values_), 1);
    EXPECT_EQ(frontEnd_.messageBoxes().size(), 0u);
    // OK turns the shown texts into each type's bytes: 5 into a four-byte integer, Smith into five
    // characters and a zero, an untouched mask into an all-zero date or timestamp.
    EXPECT_EQ(storedOf(*values_.items[0]), bytesOf(int32_t{5}));
    EXPECT_EQ(storedOf(*values_.items[1]), std::string("Smith", 6));
    EXPECT_EQ(storedOf(*values_.items[2]), bytesOf(ParamTimestamp{}));
    EXPECT_EQ(storedOf(*values_.items[3]), bytesOf(ParamDate{}));
}

TEST_F(ProcedureDescribeTest, OkNamesTheFirstRowThatDoesNotParseAndSelectsIt) {
    const std::string date = bytesOf(ParamDate{2019, 12, 31});
    append(kSqlDate, "@from", &date);
    append(kSqlInteger, "@count");

    frontEnd_.expectDialog(kInputDialog, [](RunningDialog& dialog) {
        // Slashes do not fit the yyyy-mm-dd form. Update stores the text all the same, since
        // values are checked at OK.
        enter(dialog, 0, u"2020/01/05");
        // Moves the selection away from the bad row, so that finding it back on row 0 after OK
        // proves the dialog set it.
        ASSERT_TRUE(dialog.choose(kParameterList, 1));
        ASSERT_TRUE(dialog.press(platform::IDOK));
        EXPECT_FALSE(dialog.hasEnded());
        EXPECT_EQ(dialog.selection(kParameterList), 0);

        enter(dialog, 0, u"2020-01-05");
        ASSERT_TRUE(dialog.press(platform::IDOK));
        EXPECT_TRUE(dialog.hasEnded());
    });
    // The answer for the message box is queued before the dialog runs, because the box opens in
    // the middle of the script.
    frontEnd_.answerMessageBox(platform::IDOK);
    EXPECT_EQ(RunProcInputDialog(values_), 1);
    const auto boxes = frontEnd_.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Rows count from 0 in the list but from 1 in the message, so row 0 is parameter number 1.
    EXPECT_EQ(boxes[0].text, u"Parameter Number 1 is invalid.");
    EXPECT_EQ(boxes[0].caption, u"Tarsel Zuzeriz");
    // Only the icon bits are compared, so the box's buttons may be anything.
    EXPECT_EQ(boxes[0].style & platform::MB_ICONMASK, platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(storedOf(*values_.items[0]), bytesOf(ParamDate{2020, 1, 5}));
}

TEST_F(ProcedureDescribeTest, AnInvalidValueIsGoneAndCancelEndsTheDialog) {
    const std::string date = bytesOf(ParamDate{2019, 12, 31});
    append(kSqlDate, "@from", &date);
    frontEnd_.expectDialog(kInputDialog, [](RunningDialog& dialog) {
        enter(dialog, 0, u"31.12.2019");
        ASSERT_TRUE(dialog.press(platform::IDOK));
        ASSERT_TRUE(dialog.press(platform::IDCANCEL));
    });
    EXPECT_EQ(RunProcInputDialog(values_), 0);
    // The valid date of 2019 was replaced by the typed text, and the failed check dropped that in
    // turn. Cancel does not bring the old value back.
    EXPECT_EQ(packed(values_.items[0]->value), nullptr);
}

TEST_F(ProcedureDescribeTest, TheValuesTypedAreSentWithTheProcedureAndItsColumnsDescribed) {
    // Kept as a variable because the same input is played twice, once for each describe.
    auto typeValues = [](RunningDialog& dialog) {
        enter(dialog, 0, u"5");
        enter(dialog, 1, u"O'Brien");
        enter(dialog, 2, u"2020-01-05 00:00:00.000");
        ASSERT_TRUE(dialog.press(platform::IDOK));
    };
    frontEnd_.expectDialog(kInputDialog, typeValues);
    open("sales.dbo.Proc(getorders)", kTableKindProcedure);
    ASSERT_EQ(SQLDescribeTable(table_, 1, &list_, error_), kLegacyOk) << utf8(takeError());
    // The order matters: the catalog query must come first, since it supplies the rows of the
    // dialog, and the call with the typed values follows.
    const std::vector<std::string> sent = commandsReceived(*connection_);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2],
              "select name, type, prec, scale, length from syscolumns where id = "
              "object_id('sales.dbo.getorders') order by colid");
    // The integer is bare, the apostrophe doubled, and the timestamp quoted with its milliseconds.
    EXPECT_EQ(sent.back(), "sales.dbo.getorders 5, 'O''Brien', '2020-01-05 00:00:00.000'");
    EXPECT_STREQ(packed(list_->tablePart), "getorders");
    EXPECT_EQ(namesOf(*list_), (std::vector<std::string>{"id", "note"}));
    ASSERT_EQ(packed(table_->parameters.count), 3u);

    // A second describe reads the parameters again: each value is sent once.
    SQLFreeTableDescription(&list_, nullptr);
    // A script serves one dialog, so the second describe needs its own.
    frontEnd_.expectDialog(kInputDialog, typeValues);
    ASSERT_EQ(SQLDescribeTable(table_, 1, &list_, error_), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(lastCommand(), "sales.dbo.getorders 5, 'O''Brien', '2020-01-05 00:00:00.000'");
    // Still three and not six: a describe replaces the handle's parameters instead of adding to
    // them.
    EXPECT_EQ(packed(table_->parameters.count), 3u);
}

TEST_F(ProcedureDescribeTest, CancelInTheDialogSendsNothingMore) {
    frontEnd_.expectDialog(kInputDialog, [](RunningDialog& dialog) { dialog.cancel(); });
    open("sales.dbo.getorders", kTableKindProcedure);
    EXPECT_EQ(SQLDescribeTable(table_, 1, &list_, error_), kLegacyCancelled);
    EXPECT_EQ(list_, nullptr);
    // The one command is the catalog query that filled the dialog. The procedure itself was not
    // called.
    EXPECT_EQ(commandCount(), 1);
    EXPECT_EQ(frontEnd_.dialogs().size(), 1u);
}

TEST_F(ProcedureDescribeTest, BinaryUnsignedAndTextParametersPassOkWithHexValuesAndEmptyRows) {
    runSql(
        "create procedure binaries @b binary(2), @vb varbinary(4), @ub unsigned bigint, "
        "@t text as select @ub as ub");
    frontEnd_.expectDialog(kInputDialog, [](RunningDialog& dialog) {
        // Binary and text parameters without a value show as empty rows, the unsigned one as 0.
        // Two rows stay untouched, to see that OK accepts them.
        EXPECT_EQ(dialog.items(kParameterList),
                  (std::vector<std::u16string>{u"@b\t", u"@vb\t", u"@ub\t0", u"@t\t"}));
        enter(dialog, 0, u"0A1B");
        // The largest 64-bit unsigned number, which a signed conversion could not hold.
        enter(dialog, 2, u"18446744073709551615");
        ASSERT_TRUE(dialog.press(platform::IDOK));
        EXPECT_TRUE(dialog.hasEnded());
    });
    open("sales.dbo.binaries", kTableKindProcedure);
    ASSERT_EQ(SQLDescribeTable(table_, 1, &list_, error_), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(frontEnd_.messageBoxes().size(), 0u);
    // Hex is typed without a prefix and sent with 0x. The empty varbinary becomes 0x with no
    // digits, and the parameter of unknown type NULL.
    EXPECT_EQ(lastCommand(), "sales.dbo.binaries 0x0A1B, 0x, 18446744073709551615, NULL");
    EXPECT_EQ(namesOf(*list_), (std::vector<std::string>{"ub"}));
}

TEST_F(ProcedureDescribeTest, NoDialogWhenTheConnectionDoesNotPromptOrThereAreNoParameters) {
    connection_->SetNonInteractive(1);
    open("sales.dbo.getorders", kTableKindProcedure);
    ASSERT_EQ(SQLDescribeTable(table_, 1, &list_, error_), kLegacyOk) << utf8(takeError());
    // The values stay empty: their texts of no value, a timestamp NULL.
    EXPECT_EQ(lastCommand(), "sales.dbo.getorders 0, '', NULL");
    EXPECT_EQ(packed(table_->parameters.count), 3u);
    SQLFreeTableDescription(&list_, nullptr);

    // Prompting is on again, so here the missing dialog is due to the empty parameter list alone.
    connection_->SetNonInteractive(0);
    runSql("create procedure noparams as select 1 as one");
    open("sales.dbo.noparams", kTableKindProcedure);
    ASSERT_EQ(SQLDescribeTable(table_, 1, &list_, error_), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(lastCommand(), "sales.dbo.noparams");
    EXPECT_EQ(frontEnd_.dialogs().size(), 0u);
}

TEST_F(ProcedureDescribeTest, APromptOverACopyEditsTheCopyAlone) {
    // Not a real array: with nothing to prompt for, the call succeeds and must leave the pointer
    // alone.
    ParamArray* copy = reinterpret_cast<ParamArray*>(0x10);
    EXPECT_EQ(PromptParamValueCopy(&values_, &copy, error_), kLegacyOk);
    EXPECT_EQ(copy, reinterpret_cast<ParamArray*>(0x10));

    append(kSqlInteger, "@custid");
    frontEnd_.expectDialog(kInputDialog, [](RunningDialog& dialog) {
        enter(dialog, 0, u"7");
        ASSERT_TRUE(dialog.press(platform::IDOK));
    });
    // The pointer still holds the false address on entry, so the call may only write to it and not
    // use what it finds there.
    ASSERT_EQ(PromptParamValueCopy(&values_, &copy, error_), kLegacyOk);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(storedOf(*copy->items[0]), bytesOf(int32_t{7}));
    // The typed 7 went to the copy; the source value is still missing.
    EXPECT_EQ(packed(values_.items[0]->value), nullptr);
    // A successful call hands the copy to the caller, who frees it.
    FreeParamArray(copy);

    frontEnd_.expectDialog(kInputDialog, [](RunningDialog& dialog) { dialog.cancel(); });
    EXPECT_EQ(PromptParamValueCopy(&values_, &copy, error_), kLegacyCancelled);
    // Cancel leaves no copy to free, and the pointer is null instead of keeping its old address.
    EXPECT_EQ(copy, nullptr);
}

// The caller's values: a parameter list as the driver interface fills it.
class CallersValuesTest : public ProcedureDescribeTest {
  protected:
    void TearDown() override {
        FreeExtParamList(parameters_);
        ProcedureDescribeTest::TearDown();
    }
    // Adds one parameter, creating the list on first use. A null `bytes` is a missing value, while
    // `null` sets the flag; the two are independent, as they are in the driver's structure.
    void given(int16_t type, const std::string* bytes, bool null = false) {
        if (parameters_ == nullptr) parameters_ = NewExtParamList();
        ExtParamFields fields;
        fields.sqlType = type;
        fields.value = bytes != nullptr ? bytes->data() : nullptr;
        fields.length = bytes != nullptr ? static_cast<uint32_t>(bytes->size()) : 0;
        fields.nullable = 1;
        fields.null = null ? 1 : 0;
        // The list owns the parameter from here on and frees it in TearDown.
        ASSERT_TRUE(AppendExtParamInfo(*parameters_, NewExtParamInfo(fields)));
    }
    // Opens a new handle each time. A test that wants a second describe on the same handle calls
    // SQLDescribeProcedure itself.
    LegacyStatus describeWithGiven(const char* name = "sales.dbo.getorders") {
        open(name, kTableKindProcedure);
        return SQLDescribeProcedure(table_, 1, &list_, parameters_, error_);
    }

    // Stays the test's own across calls: a describe reads it and leaves it usable for the next.
    ExtParamList* parameters_ = nullptr;
};

TEST_F(CallersValuesTest, TheCallersValuesAreSentAndAMarkerIsNullWhateverItsType) {
    const std::string five = bytesOf(int32_t{5});
    const std::string marker(kNullMarker, kNullMarkerLength);
    given(kSqlInteger, &five);
    given(kSqlVarChar, &marker);
    given(kSqlTimestamp, nullptr, true);
    ASSERT_EQ(describeWithGiven("sales.dbo.Proc(getorders)"), kLegacyOk) << utf8(takeError());
    // The marker is written bare although its parameter is a varchar; with a quoted 'NULL' the
    // server would get a four-letter string. The flagged timestamp is NULL too.
    EXPECT_EQ(lastCommand(), "sales.dbo.getorders 5, NULL, NULL");
    EXPECT_EQ(namesOf(*list_), (std::vector<std::string>{"id", "note"}));
    EXPECT_EQ(frontEnd_.dialogs().size(), 0u);

    // The handle keeps the values given, once however often it is described.
    SQLFreeTableDescription(&list_, nullptr);
    ASSERT_EQ(SQLDescribeProcedure(table_, 1, &list_, parameters_, error_), kLegacyOk);
    EXPECT_EQ(lastCommand(), "sales.dbo.getorders 5, NULL, NULL");
    // Three after two describes, so the given values replace the earlier ones. The null parameter
    // is kept without a value.
    ASSERT_EQ(packed(table_->parameters.count), 3u);
    EXPECT_EQ(storedOf(*table_->parameters.items[0]), five);
    EXPECT_EQ(packed(table_->parameters.items[2]->value), nullptr);
}

TEST_F(CallersValuesTest, ValuesATypeCannotBeAreRefusedAndNothingIsSent) {
    const std::string five = bytesOf(int32_t{5});
    // Each is wrong for its type: text after the number, characters that are not hex digits, a
    // value for a type that has none, and five bytes where a timestamp's structure is due. The
    // lengths include the terminating zero.
    const std::vector<std::pair<int16_t, std::string>> refused = {
        {kSqlNumeric, std::string("1; delete from orders", 22)},
        {kSqlVarBinary, std::string("0A; drop table orders", 22)},
        {kSqlUnknown, std::string("x", 2)},
        {kSqlTimestamp, std::string("2020", 5)},
    };
    for (const auto& [type, bytes] : refused) {
        FreeExtParamList(parameters_);
        parameters_ = nullptr;
        // A valid first value shows that one bad parameter is enough to stop the whole call.
        given(kSqlInteger, &five);
        given(type, &bytes);
        open("sales.dbo.getorders", kTableKindProcedure);
        // Counted after opening the handle, so that anything the opening might send is left out.
        const int32_t before = commandCount();
        EXPECT_EQ(SQLDescribeProcedure(table_, 1, &list_, parameters_, error_),
                  kLegacyBadArgument)
            << type;
        EXPECT_EQ(commandCount(), before) << type;
        EXPECT_EQ(list_, nullptr);
    }
    // The table the texts named is untouched.
    std::unique_ptr<ConnectionRecord> reader = connect();
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->ExecuteSql("select count(*) from orders", error_, 0), kLegacyOk)
        << utf8(takeError());
    // Starts at a number a count cannot be, so a fetch that wrote nothing would show.
    int32_t count = -1;
    // The variable has to be bound before the fetch, which writes the column into it.
    ASSERT_EQ(reader->BindTypedOrError(1, &count, HAL_DT_INT, error_), kLegacyOk);
    uint16_t rows = 0;
    ASSERT_EQ(reader->FetchRowOrError(&rows, error_), kLegacyOk);
    // The one row inserted in SetUp is still there.
    EXPECT_EQ(count, 1);
}

TEST_F(CallersValuesTest, AHandleOfAnotherKindIsDescribedAsATable) {
    open("orders", kTableKindTable);
    // No parameters are needed for a table handle: the call falls back to the table describe,
    // whose condition 0 = 1 yields the columns without any rows.
    ASSERT_EQ(SQLDescribeProcedure(table_, 1, &list_, nullptr, error_), kLegacyOk)
        << utf8(takeError());
    EXPECT_EQ(lastCommand(), "SELECT * FROM orders WHERE 0 = 1");
    open("sales.dbo.getorders", kTableKindProcedure);
    // For a procedure handle, a missing place for the field list is refused.
    EXPECT_EQ(SQLDescribeProcedure(table_, 1, nullptr, nullptr, error_), kLegacyBadArgument);
}

}  // namespace
