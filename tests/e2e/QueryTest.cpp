// QueryTest.cpp - queries as a host runs them on the sample server: DbExecuteQuery on query
// descriptions the host built, bindings by name and by position, records read to their end and
// their values in each form, long values, keyed reading, the refusals and failures of the road,
// and n3vhost query run as a program of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "LoggerMachine.h"
#include "SampleSession.h"
#include "halden/control.h"
#include "host/FieldText.h"
#include "host/HostLogon.h"
#include "host/HostQuery.h"
#include "host/HostSession.h"
#include "host/HostText.h"
#include "host/QueryArguments.h"
#include "host/SessionQuery.h"
#include "platform/FileMapping.h"
#include "platform/GlobalMemory.h"

namespace {

// The same string goes to initialization, logon and termination of the driver.
constexpr const char16_t* kLocale = u"EN";

using Record = std::vector<std::string>;

// The worked example: the orders of at least 100.00 with their customers' names.
const std::vector<std::string> kWorkedExample = {
    "--table", "sales.dbo.orders=orders", "--table",  "sales.dbo.customers=customers",
    "--field", "orders.id",               "--field",  "orders.amount",
    "--field", "customers.name",          "--link",   "orders.custid=customers.id",
    "--where", "orders.amount >= 100.00", "--sort",   "customers.name",
};

// The fixture holds one logged-on server handle, at most one rowset at a time and the last error
// record, and its helpers pass these between them: execute() fills rowset_ and error_, the bind
// helpers add to bindings_, and valueText() and readAll() read through the rowset currently open.
// A test may leave its rowset and bindings behind, since TearDown releases what these members
// still hold.
class SampleQuery : public e2e::SampleSession {
  protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here. Without the check the entry points would be looked up after a failed
        // start.
        SampleSession::SetUp();
        if (HasFatalFailure()) return;
        bind(logOn_, "DbLogonServer");
        bind(logOff_, "DbLogoffServer");
        bind(freeLogonInfo_, "DbFreeLogonInfo");
        bind(execute_, "DbExecuteQuery");
        bind(close_, "DbCloseRowset");
        bind(updateFilter_, "DbUpdateFilter");
        bind(cancel_, "DbCancelQuery");
        bind(bind_, "DbBindToField");
        bind(bindEx_, "DbBindToFieldEx");
        bind(readRecord_, "DbReadRecord");
        bind(readRecordEx_, "DbReadRecordEx");
        bind(readValue_, "DbReadFieldValue");
        bind(freeBinding_, "DbFreeFieldBinding");
        bind(freeValue_, "DbFreeFieldValue");
        bind(freeBlob_, "DbFreeBlob");
        const InitializeInfo init{sizeof(InitializeInfo), 0, 0};
        ASSERT_EQ(dbInitialize_(&init, kLocale, nullptr), kDbOk);
        host::HostLogon logon{{u"Server", u"sample"},
                              {u"User ID", u"report"},
                              {u"Password", host::utf16(e2e::kSamplePassword)}};
        const LogonOptions options{sizeof(LogonOptions), 0, 0};
        LogonInfo* used = nullptr;
        // The driver hands back a logon info of its own through `used`. It is not needed here and
        // is released at once, so no test has to care for it.
        ASSERT_EQ(logOn_(logon.info(), &used, &options, 0, kLocale, &server_, nullptr), kDbOk);
        freeLogonInfo_(used);
    }
    void TearDown() override {
        // The order runs from the inside out: bindings, then their rowset, then the server handle
        // they were opened on, then the driver, and last the base fixture. The null checks cover a
        // SetUp that stopped before the logon or before the entry points were loaded, and tests
        // that closed their rowset themselves.
        for (DbBindingHandle* binding : bindings_) freeBinding_(binding);
        if (rowset_ != nullptr) close_(rowset_, nullptr);
        if (server_ != nullptr) {
            EXPECT_EQ(logOff_(server_, nullptr), kDbOk);
        }
        if (dbTerminate_ != nullptr) dbTerminate_(kLocale, nullptr);
        SampleSession::TearDown();
    }

    // Fn is deduced from the slot, whose type comes from the function's declaration, so the
    // looked-up address gets the declared signature without a cast at the call. An entry point the
    // driver lacks fails the test with its name.
    template <typename Fn>
    void bind(Fn& slot, const char* name) {
        slot = entry<Fn>(name);
        ASSERT_NE(slot, nullptr) << name;
    }

    // The query of n3vhost's query options.
    std::unique_ptr<host::HostQuery> query(const std::vector<std::string>& arguments) {
        // The options take the same form as on the n3vhost command line and go through the same
        // parser. An option it does not take fails the test with the parser's reason, though the
        // query is still built from the rest. Tests keep the returned object alive while they use
        // its description(), including the selection nodes reached through it.
        host::QueryArguments parsed;
        std::string why;
        for (size_t i = 0; i < arguments.size(); ++i)
            EXPECT_EQ(host::takeQueryArgument(arguments, i, parsed, why), host::QueryTaken::Yes)
                << arguments[i] << ": " << why;
        return std::make_unique<host::HostQuery>(parsed);
    }

    DbError execute(const QueryDescription* description, const BuildOptions& options = {}) {
        // The results land in rowset_ and error_. A test that wants a second query has to close
        // the open rowset first, or the driver answers kDbCommandOpen and leaves rowset_ as it
        // was.
        return execute_(server_, kQueryModeDefault, description, &options, 0, 0, &rowset_, 0,
                        &error_);
    }

    // The error record of the last call, released: its code, or 0 without one.
    DbError takeErrorCode() {
        // The code is copied out before the record is released. Setting error_ back to null lets a
        // later check tell a new record from this one.
        const DbError code = error_ != nullptr ? error_->code : kDbOk;
        dbFreeErrorInfo_(error_);
        error_ = nullptr;
        return code;
    }

    // Positions count from 1 in the order of the query's fields. The binding goes into bindings_,
    // so TearDown frees it, and a test that frees bindings itself must empty the list.
    DbBindingHandle* bindPosition(uint32_t position) {
        FieldRef field;
        field.mode = kFieldRefByPosition;
        field.position = position;
        DbBindingHandle* binding = nullptr;
        EXPECT_EQ(bind_(rowset_, &field, &binding, nullptr), kDbOk) << position;
        bindings_.push_back(binding);
        return binding;
    }

    // The mode is left at FieldRef's default, under which the field is found by name. The name is
    // given without its table: orders.id is bound as "id", and a computed field by the name the
    // expression was given.
    DbBindingHandle* bindName(const char16_t* name) {
        FieldRef field;
        field.name = name;
        DbBindingHandle* binding = nullptr;
        EXPECT_EQ(bind_(rowset_, &field, &binding, nullptr), kDbOk);
        bindings_.push_back(binding);
        return binding;
    }

    // The text of one bound value in a buffer of the driver's, released again.
    std::string valueText(DbBindingHandle* binding, DbValueType* type = nullptr) {
        // A null pointer with size 0 offers no host buffer, so the driver has to supply one.
        // `ownership` starts at the opposite answer, so the check below passes only if the driver
        // wrote it.
        void* value = nullptr;
        uint16_t isNull = 0;
        uint32_t valueType = kDbTypeNone, ownership = kValueInCallerBuffer;
        EXPECT_EQ(readValue_(rowset_, binding, 0, 0, &value, 0, &isNull, &valueType, &ownership,
                             &error_),
                  kDbOk);
        if (type != nullptr) *type = valueType;
        // A null value returns before the ownership check and the release: there is no buffer to
        // read or free.
        if (isNull != 0) return "(null)";
        EXPECT_EQ(ownership, kValueInDriverBuffer);
        std::string text = host::FieldText(value, valueType);
        // A blob has its own release function, while values of the other types go back through
        // DbFreeFieldValue. The text is made beforehand because it is read from the buffer being
        // freed.
        if (valueType == kDbTypeBlob)
            freeBlob_(value);
        else
            freeValue_(value);
        return text;
    }

    // Every record to the end, each value through `bindings` as text.
    std::vector<Record> readAll(const std::vector<DbBindingHandle*>& bindings) {
        // Reading starts at the rowset's current position, so records a test has already read are
        // not in the result. The loop stops at the first code other than kDbOk, and the check
        // after it tells the regular end from a read that failed midway.
        std::vector<Record> records;
        DbError code = kDbOk;
        while ((code = readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_)) == kDbOk) {
            Record record;
            for (DbBindingHandle* binding : bindings) record.push_back(valueText(binding));
            records.push_back(record);
        }
        EXPECT_EQ(code, kDbNoMoreRecords);
        return records;
    }

    // Clearing rowset_ keeps TearDown from closing the same rowset again and lets a later test
    // step see whether a failed query left it null. Bindings are not freed here; those still in
    // bindings_ are freed in TearDown, after their rowset has been closed.
    void closeRowset() {
        EXPECT_EQ(close_(rowset_, nullptr), kDbOk);
        rowset_ = nullptr;
    }

    // Null until the logon in SetUp succeeds, which is how TearDown knows whether there is
    // anything to log off.
    DbServerHandle* server_ = nullptr;
    DbRowsetHandle* rowset_ = nullptr;
    // Owned by the test once a call has filled it. takeErrorCode() reads and releases it.
    ErrorInfoEntry* error_ = nullptr;
    std::vector<DbBindingHandle*> bindings_;
    // Each slot takes its type from the declaration in the driver's header. The functions are
    // named only inside decltype, so the test does not link against them and calls go through the
    // addresses bind() found.
    decltype(&DbLogonServer) logOn_ = nullptr;
    decltype(&DbLogoffServer) logOff_ = nullptr;
    decltype(&DbFreeLogonInfo) freeLogonInfo_ = nullptr;
    decltype(&DbExecuteQuery) execute_ = nullptr;
    decltype(&DbCloseRowset) close_ = nullptr;
    decltype(&DbUpdateFilter) updateFilter_ = nullptr;
    decltype(&DbCancelQuery) cancel_ = nullptr;
    decltype(&DbBindToField) bind_ = nullptr;
    decltype(&DbBindToFieldEx) bindEx_ = nullptr;
    decltype(&DbReadRecord) readRecord_ = nullptr;
    decltype(&DbReadRecordEx) readRecordEx_ = nullptr;
    decltype(&DbReadFieldValue) readValue_ = nullptr;
    decltype(&DbFreeFieldBinding) freeBinding_ = nullptr;
    decltype(&DbFreeFieldValue) freeValue_ = nullptr;
    decltype(&DbFreeBlob) freeBlob_ = nullptr;
};

TEST_F(SampleQuery, TheWorkedExampleRunsOnceAtATimeAndReadsItsRecordsByNameAndPosition) {
    // The count of open file mappings before the query is the mark that closing the rowset has to
    // come back to.
    const uint32_t filesBefore = platform::test::openFileMappingCounts().files;
    const auto worked = query(kWorkedExample);
    ASSERT_EQ(execute(worked->description()), kDbOk);
    ASSERT_NE(rowset_, nullptr);
    const std::vector<std::string> received = commandsOfLatestConnection();
    ASSERT_GE(received.size(), 3u);
    // Only the last three commands are compared, because earlier ones on the connection belong to
    // what came before the query. Each table is first asked for with a condition that is never
    // true, which yields its columns and no rows, in the order the tables were given. The one real
    // statement follows, with the literal 100.00 written as "100.".
    EXPECT_EQ(std::vector<std::string>(received.end() - 3, received.end()),
              (std::vector<std::string>{
                  "SELECT * FROM sales.dbo.orders WHERE 0 = 1",
                  "SELECT * FROM sales.dbo.customers WHERE 0 = 1",
                  "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders orders, "
                  "sales.dbo.customers customers WHERE orders.custid = customers.id AND "
                  "orders.amount >= 100. ORDER BY customers.name ASC"}));

    // Each of the three fields gets two bindings, one by name and one by position, to show that
    // both can be open together and read from the same record.
    DbBindingHandle* id = bindName(u"id");
    DbBindingHandle* amount = bindName(u"amount");
    DbBindingHandle* name = bindName(u"name");
    const std::vector<DbBindingHandle*> byPosition = {bindPosition(1), bindPosition(2),
                                                      bindPosition(3)};
    struct Expected {
        int32_t id;
        int64_t amount;
        const char16_t* name;
    };
    // A currency value is a 64-bit integer in ten-thousandths: 150.00 is 1500000 and 250.50 is
    // 2505000. The rows are sorted by customer name, hence the ids 10, 13, 12. Order 11 is missing
    // because its amount, 50.00, is under the limit of 100.00.
    const Expected expected[] = {
        {10, 1500000, u"Adams Hardware"},
        {13, 19999900, u"Grüner Markt"},
        {12, 2505000, u"O'Brien & Sons"},
    };
    for (const Expected& e : expected) {
        ASSERT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbOk);
        // The id into the host's own 4-byte buffer.
        int32_t idValue = 0;
        // The call takes the address of the pointer, since the driver may replace it with a buffer
        // of its own. The pointer still naming idValue afterwards shows that the value was written
        // in place. isNull starts at 1 so that the later 0 must have come from the driver.
        void* idBuffer = &idValue;
        uint16_t isNull = 1;
        uint32_t type = 0, ownership = 0;
        ASSERT_EQ(readValue_(rowset_, id, 0, 0, &idBuffer, sizeof idValue, &isNull, &type,
                             &ownership, &error_),
                  kDbOk);
        EXPECT_EQ(idBuffer, &idValue);
        EXPECT_EQ(ownership, kValueInCallerBuffer);
        EXPECT_EQ(type, kDbTypeInt32);
        EXPECT_EQ(isNull, 0);
        EXPECT_EQ(idValue, e.id);
        // The amount and the name in buffers of the driver's.
        void* value = nullptr;
        ASSERT_EQ(readValue_(rowset_, amount, 0, 0, &value, 0, &isNull, &type, &ownership,
                             &error_),
                  kDbOk);
        EXPECT_EQ(type, kDbTypeCurrency);
        EXPECT_EQ(ownership, kValueInDriverBuffer);
        int64_t amountValue = 0;
        // The bytes are copied out of the driver's buffer, so the read does not depend on how that
        // buffer is aligned.
        std::memcpy(&amountValue, value, sizeof amountValue);
        EXPECT_EQ(amountValue, e.amount);
        freeValue_(value);
        value = nullptr;
        ASSERT_EQ(readValue_(rowset_, name, 0, 0, &value, 0, &isNull, &type, &ownership,
                             &error_),
                  kDbOk);
        EXPECT_EQ(type, kDbTypeString);
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), e.name);
        freeValue_(value);
        // By position the same values.
        EXPECT_EQ(valueText(byPosition[0]), std::to_string(e.id));
        EXPECT_EQ(valueText(byPosition[2]), host::utf8(e.name));
    }
    EXPECT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbNoMoreRecords);

    // One rowset at a time on the handle.
    DbRowsetHandle* const open = rowset_;
    EXPECT_EQ(execute(worked->description()), kDbCommandOpen);
    EXPECT_EQ(rowset_, open);
    EXPECT_EQ(takeErrorCode(), kDbCommandOpen);
    // The bindings are freed by hand before the close, so the list has to be emptied as well, or
    // TearDown would free them a second time.
    for (DbBindingHandle* binding : bindings_) freeBinding_(binding);
    bindings_.clear();
    closeRowset();
    // The close has released the mappings the query opened. The query that follows shows that the
    // server handle accepts a new one once the rowset is gone.
    EXPECT_EQ(platform::test::openFileMappingCounts().files, filesBefore);
    ASSERT_EQ(execute(worked->description()), kDbOk);
    closeRowset();
}

TEST_F(SampleQuery, ACancelledQueryClosesAsAnyOther) {
    const auto worked = query(kWorkedExample);
    ASSERT_EQ(execute(worked->description()), kDbOk);
    // Cancelling works with or without the server handle, but not without a rowset. The null check
    // on error_ shows that even the missing argument is reported by its code alone, with no error
    // record.
    EXPECT_EQ(cancel_(server_, rowset_, &error_), kDbOk);
    EXPECT_EQ(cancel_(nullptr, rowset_, &error_), kDbOk);
    EXPECT_EQ(cancel_(server_, nullptr, &error_), kDbMissingArgument);
    EXPECT_EQ(error_, nullptr);
    closeRowset();
    // Closing a null rowset is accepted, so a host may close without asking first.
    EXPECT_EQ(close_(nullptr, &error_), kDbOk);
    // The connection takes the next query.
    ASSERT_EQ(execute(worked->description()), kDbOk);
    EXPECT_EQ(readAll({bindPosition(1)}), (std::vector<Record>{{"10"}, {"13"}, {"12"}}));
}

TEST_F(SampleQuery, AnExpressionIsReadWithTheLastTableLinkedFromItsKeyColumn) {
    // The expression option reads name, type and formula: "Twice", money and orders.amount * 2.
    // The link leads from the second table's custid to the first table's id, the reverse of the
    // worked example's table order.
    const auto linked = query({"--table", "sales.dbo.customers=customers", "--table",
                               "sales.dbo.orders=orders", "--field", "orders.id", "--expr",
                               "Twice:money=orders.amount * 2", "--field", "customers.name",
                               "--link", "orders.custid=customers.id", "--sort", "orders.id"});
    // The operand streamed after the check is evaluated only when the check fails, so on success
    // takeErrorCode() does not run and error_ keeps its value.
    ASSERT_EQ(execute(linked->description()), kDbOk) << takeErrorCode();
    // Position 2 and the name "Twice" are the same column, so each record repeats its value. Order
    // 13 gives 1999.99 * 2 = 3999.98, and order 11 gives 50.00 * 2 = 100.00.
    EXPECT_EQ(readAll({bindPosition(1), bindPosition(2), bindName(u"Twice")}),
              (std::vector<Record>{{"10", "300.00", "300.00"},
                                   {"11", "100.00", "100.00"},
                                   {"12", "501.00", "501.00"},
                                   {"13", "3999.98", "3999.98"}}));
}

TEST_F(SampleQuery, LongValuesComeFromTheirMemoFiles) {
    const uint32_t filesBefore = platform::test::openFileMappingCounts().files;
    const auto notes = query({"--table", "sales.dbo.customers=customers", "--field",
                              "customers.notes", "--sort", "customers.id"});
    ASSERT_EQ(execute(notes->description()), kDbOk) << takeErrorCode();
    DbBindingHandle* binding = bindPosition(1);
    std::vector<std::string> lengths;
    while (readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_) == kDbOk) {
        DbValueType type = kDbTypeNone;
        const std::string text = valueText(binding, &type);
        // The type is checked for the null value as well: the driver reports the column's type
        // even when there is no value.
        EXPECT_EQ(type, kDbTypeMemo);
        // The text comes back as UTF-8, so it is converted to UTF-16 before counting. The lengths
        // are thus in the driver's own units, in which "Neuer Kunde." has 12.
        lengths.push_back(text == "(null)" ? text : std::to_string(host::utf16(text).size()));
        if (lengths.size() == 4) {
            EXPECT_EQ(text, "Neuer Kunde.");
        }
    }
    EXPECT_EQ(lengths, (std::vector<std::string>{"8624", "29", "(null)", "12"}));
    // The next query would be refused with the first rowset still open.
    closeRowset();

    const auto scans = query({"--table", "sales.dbo.orders=orders", "--field", "orders.scan",
                              "--sort", "orders.id"});
    ASSERT_EQ(execute(scans->description()), kDbOk) << takeErrorCode();
    binding = bindPosition(1);
    std::vector<std::string> sizes;
    // The values are read here without valueText(), because the size of the driver's memory block
    // is wanted as well and that helper returns only the text after freeing it.
    while (readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_) == kDbOk) {
        void* value = nullptr;
        uint16_t isNull = 0;
        uint32_t type = 0, ownership = 0;
        ASSERT_EQ(readValue_(rowset_, binding, 0, 0, &value, 0, &isNull, &type, &ownership,
                             &error_),
                  kDbOk);
        EXPECT_EQ(type, kDbTypeBlob);
        if (isNull != 0) {
            sizes.push_back("(null)");
            continue;
        }
        sizes.push_back(std::to_string(platform::globalSize(value)));
        // Ten characters are the "0x" and eight hexadecimal digits, that is, the first four bytes
        // of the value.
        EXPECT_EQ(host::FieldText(value, type).substr(0, 10), "0x89504E47");
        freeBlob_(value);
    }
    EXPECT_EQ(sizes, (std::vector<std::string>{"70", "(null)", "(null)", "(null)"}));
    closeRowset();
    // Both queries are closed by now, so a long value's mapping left open by either of them would
    // show in this count.
    EXPECT_EQ(platform::test::openFileMappingCounts().files, filesBefore);
}

TEST_F(SampleQuery, ALinkTakesTenFieldPairsAndNoMore) {
    // Eleven column names, one more than a link may pair, so the same list serves both the last
    // accepted count and the first refused one.
    const char* columns[] = {"id",    "custid", "orderdate", "amount",   "weight", "priority",
                             "lines", "tax",    "rate",      "tracking", "serial"};
    for (size_t pairs : {size_t{10}, size_t{11}}) {
        SCOPED_TRACE(pairs);
        // The pairs become one comma-separated link, "a.id=b.id,a.custid=b.custid" and so on. The
        // table is joined to itself under the names a and b, which gives enough columns of
        // matching types.
        std::string link;
        for (size_t i = 0; i < pairs; ++i)
            link += std::string(i ? "," : "") + "a." + columns[i] + "=b." + columns[i];
        const auto twice = query({"--table", "sales.dbo.orders=a", "--table",
                                  "sales.dbo.orders=b", "--field", "a.id", "--link", link});
        const DbError code = execute(twice->description());
        if (pairs == 10) {
            ASSERT_EQ(code, kDbOk) << takeErrorCode();
            // The rowset of the accepted link has to go before the next pass. Closing also resets
            // rowset_, so finding it null after the eleventh pair shows that the failed query
            // handed none out.
            closeRowset();
            continue;
        }
        EXPECT_EQ(code, kDbFailed);
        EXPECT_EQ(rowset_, nullptr);
        EXPECT_EQ(takeErrorCode(), kDbFailed);
    }
}

TEST_F(SampleQuery, AFieldItsTableLacksEndsTheRowsetWithItsMessage) {
    const auto missing =
        query({"--table", "sales.dbo.orders=orders", "--field", "orders.nosuch"});
    EXPECT_EQ(execute(missing->description()), kDbFailed);
    EXPECT_EQ(rowset_, nullptr);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(error_->code, kDbFailed);
    // The record is released before the next query, which gets the same error_ as its output.
    takeErrorCode();
    // The handle takes the next query: the failed rowset is gone.
    const auto worked = query(kWorkedExample);
    EXPECT_EQ(execute(worked->description()), kDbOk);
}

TEST_F(SampleQuery, KeyedReadingLooksUpEachNewKey) {
    const auto byId =
        query({"--table", "sales.dbo.orders=orders", "--field", "orders.id", "--field",
               "orders.amount", "--where", "orders.id = 12"});
    BuildOptions keyed;
    // This asks for keyed reading; the driver grants it here because the selection is a single
    // equality on a column.
    keyed.keyedReading = 1;
    ASSERT_EQ(execute(byId->description(), keyed), kDbOk) << takeErrorCode();
    const std::vector<DbBindingHandle*> bindings = {bindPosition(1), bindPosition(2)};
    const FetchInfo single{sizeof(FetchInfo), 0, 0};
    // A single-record request reads nothing in keyed reading.
    EXPECT_EQ(readRecord_(rowset_, kReadSingleRecord, 0, &single, &error_), kDbOk);
    ASSERT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbOk);
    EXPECT_EQ(valueText(bindings[0]), "12");
    EXPECT_EQ(valueText(bindings[1]), "250.50");
    // The key 12 matches one order, so the second read is at the end. Storing another key below
    // makes the same rowset readable again.
    EXPECT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbNoMoreRecords);

    const auto ten = query({"--table", "sales.dbo.orders=orders", "--field", "orders.id",
                            "--where", "orders.id = 10"});
    // Only the selection of the second query is used, and that query is never executed. The rowset
    // keeps its own fields, so the amount can still be read even though the second query names
    // just the id.
    EXPECT_EQ(updateFilter_(rowset_, ten->description()->recordSelection, &error_), kDbOk);
    ASSERT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbOk);
    EXPECT_EQ(valueText(bindings[0]), "10");
    EXPECT_EQ(valueText(bindings[1]), "150.00");
    // A key beside a deeper condition is no key of every row selected.
    const auto deeper = query({"--table", "sales.dbo.orders=orders", "--field", "orders.id",
                               "--where", "orders.lines = 1", "--where", "orders.id = 13"});
    // The two conditions are regrouped by hand into ALL(lines = 1, ANY(lines = 1, id = 13)). A row
    // with one line satisfies this whatever its id, so 13 cannot serve as the key to look up. The
    // new nodes borrow the children of `deeper`, which has to outlive the call.
    SelectionNode* both = deeper->description()->recordSelection;
    SelectionNode either{sizeof(SelectionNode), kSelectionAny, both->childCount, both->children,
                         nullptr};
    SelectionNode* inner[] = {both->children[0], &either};
    SelectionNode nested{sizeof(SelectionNode), kSelectionAll, 2, inner, nullptr};
    EXPECT_EQ(updateFilter_(rowset_, &nested, &error_), kDbFailed);
    EXPECT_EQ(takeErrorCode(), kDbFailed);
    // No selection stores no key.
    EXPECT_EQ(updateFilter_(rowset_, nullptr, &error_), kDbOk);
}

TEST_F(SampleQuery, AKeyOfSmallMoneyIsLookedUpInItsWholeLegacyForm) {
    // A smallmoney column is declared with 4 bytes; its key value is the 8-byte double.
    const auto byCredit = query({"--table", "sales.dbo.customers=customers", "--field",
                                 "customers.id", "--where", "customers.credit = 1250.50"});
    BuildOptions keyed;
    keyed.keyedReading = 1;
    ASSERT_EQ(execute(byCredit->description(), keyed), kDbOk) << takeErrorCode();
    DbBindingHandle* id = bindPosition(1);
    ASSERT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbOk);
    EXPECT_EQ(valueText(id), "2");
    const auto other = query({"--table", "sales.dbo.customers=customers", "--field",
                              "customers.id", "--where", "customers.credit = 300.00"});
    // The first key was set when the query was executed and this one replaces it on the open
    // rowset, so both ways of giving a key are covered: 1250.50 finds customer 2 and 300.00
    // customer 4.
    ASSERT_EQ(updateFilter_(rowset_, other->description()->recordSelection, &error_), kDbOk);
    ASSERT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbOk);
    EXPECT_EQ(valueText(id), "4");
}

TEST_F(SampleQuery, KeyedReadingIsGrantedOnlyForAKeyEveryRowMustMatch) {
    // OR(lines = 1, id = 13) with keyed reading asked: read sequentially, every row it selects.
    const auto parts = query({"--table", "sales.dbo.orders=orders", "--field", "orders.id",
                              "--where", "orders.lines = 1", "--where", "orders.id = 13",
                              "--sort", "orders.id"});
    // The description and its top node are copied so that the kind can be changed without touching
    // `parts`, which is used again below with its original selection. The copies are shallow: the
    // child conditions still belong to `parts`.
    QueryDescription description = *parts->description();
    SelectionNode either = *description.recordSelection;
    either.kind = kSelectionAny;
    description.recordSelection = &either;
    BuildOptions keyed;
    keyed.keyedReading = 1;
    ASSERT_EQ(execute(&description, keyed), kDbOk) << takeErrorCode();
    // The request for keyed reading is not an error; it is passed over. Orders 11 and 12 come in
    // through lines = 1, and a lookup of id 13 alone would have missed them. Order 10 has two
    // lines and fits neither condition.
    EXPECT_EQ(readAll({bindPosition(1)}), (std::vector<Record>{{"11"}, {"12"}, {"13"}}));
    const FetchInfo single{sizeof(FetchInfo), 0, 0};
    // This refusal is how the reading mode shows from outside: a keyed rowset answers the same
    // request with kDbOk.
    EXPECT_EQ(readRecord_(rowset_, kReadSingleRecord, 0, &single, &error_),
              kDbRefusedInReadingMode);
    // A sequential rowset takes no key.
    EXPECT_EQ(updateFilter_(rowset_, parts->description()->recordSelection, &error_),
              kDbNotSupported);
    EXPECT_EQ(takeErrorCode(), kDbNotSupported);
}

TEST_F(SampleQuery, ValuesReachTheHostInTheirTypesBuffersAndOwnership) {
    const auto order = query({"--table", "sales.dbo.orders=orders", "--table",
                              "sales.dbo.customers=customers", "--field", "orders.id",
                              "--field", "orders.amount", "--field", "orders.orderdate",
                              "--field", "orders.tracking", "--field", "customers.vip",
                              "--field", "customers.name", "--field", "orders.weight",
                              "--link", "orders.custid=customers.id", "--where",
                              "orders.id = 12"});
    ASSERT_EQ(execute(order->description()), kDbOk) << takeErrorCode();
    std::vector<DbBindingHandle*> fields;
    // Positions count from 1 and the vector from 0, so the cases below use position - 1.
    for (uint32_t position = 1; position <= 7; ++position) fields.push_back(bindPosition(position));
    ASSERT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbOk);
    struct Case {
        uint32_t position;
        DbValueType type;
        const char* text;
    };
    const Case cases[] = {
        {1, kDbTypeInt32, "12"},          {2, kDbTypeCurrency, "250.50"},
        {3, kDbTypeDateTime, "2020-03-03 14:00:00"}, {4, kDbTypeInt64, "9000000003"},
        {5, kDbTypeBoolean, "0"},         {6, kDbTypeString, "O'Brien & Sons"},
        {7, kDbTypeNumber, "40"},
    };
    for (const Case& c : cases) {
        // The type starts as kDbTypeNone, so each case also shows that the driver reported one.
        DbValueType type = kDbTypeNone;
        EXPECT_EQ(valueText(fields[c.position - 1], &type), c.text) << c.position;
        EXPECT_EQ(type, c.type) << c.position;
    }

    // A string's host buffer: too small is replaced by one of the driver's, large enough is
    // cleared and reused.
    for (const auto& [bytes, owner] : {std::pair<uint32_t, uint32_t>{10, kValueInDriverBuffer},
                                       std::pair<uint32_t, uint32_t>{90, kValueInCallerBuffer}}) {
        // Ten bytes hold five characters, too few for this name of fourteen. Ninety is above the
        // 82 bytes that the trace reports as this field's size. The x filling has no terminator,
        // so a buffer left partly uncleared would show in the comparison.
        std::vector<char16_t> buffer(bytes / 2, u'x');
        void* value = buffer.data();
        uint16_t isNull = 0;
        uint32_t type = 0, ownership = 0;
        ASSERT_EQ(readValue_(rowset_, fields[5], 0, 0, &value, bytes, &isNull, &type, &ownership,
                             &error_),
                  kDbOk);
        EXPECT_EQ(ownership, owner) << bytes;
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), u"O'Brien & Sons");
        // The pointer has to agree with the reported ownership: changed when the driver supplied
        // the buffer, unchanged when the host's was used. Only the driver's is freed, since the
        // other belongs to the vector.
        EXPECT_EQ(value == buffer.data(), owner == kValueInCallerBuffer);
        if (owner == kValueInDriverBuffer) freeValue_(value);
    }
}

TEST_F(SampleQuery, AdoptedBuffersAreFilledWithEachRecordInTheLegacyForms) {
    const auto order = query({"--table", "sales.dbo.orders=orders", "--field", "orders.id",
                              "--field", "orders.amount", "--field", "orders.orderdate",
                              "--field", "orders.lines", "--sort", "orders.id"});
    ASSERT_EQ(execute(order->description()), kDbOk) << takeErrorCode();
    // These buffers stay with the host for as long as the bindings that adopted them are read;
    // each record read overwrites them. They hold the legacy forms: money as a double, a date-time
    // as a day number and seconds.
    int32_t id = 0;
    double amount = 0;
    uint32_t when[2] = {};
    int16_t lines[2] = {};
    struct Request {
        uint32_t position;
        void* buffer;
        uint32_t size;
        DbValueType type;
        uint16_t adopted;
    };
    // The fifth request offers 2 bytes for a 4-byte integer, and the sixth offers enough bytes but
    // names a type other than the column's. Both still return a binding with kDbOk; only the flag
    // tells the host that its buffer is not used.
    const Request requests[] = {
        {1, &id, 4, kDbTypeInt32, 1},
        {2, &amount, 8, kDbTypeCurrency, 1},
        {3, when, 8, kDbTypeDateTime, 1},
        {4, lines, 2, kDbTypeInt16, 1},
        // Too small, or of another type: not adopted.
        {1, lines, 2, kDbTypeInt32, 0},
        {2, &amount, 8, kDbTypeNumber, 0},
    };
    std::vector<DbBindingHandle*> adopted;
    for (const Request& r : requests) {
        FieldBindingRequest request;
        request.field.mode = kFieldRefByPosition;
        request.field.position = r.position;
        request.buffer = r.buffer;
        request.bufferSize = r.size;
        request.valueType = r.type;
        // The flag starts at 7, neither of the two answers, so a call that left it unwritten would
        // fail the comparison.
        uint16_t usingClientInfo = 7;
        DbBindingHandle* binding = nullptr;
        ASSERT_EQ(bindEx_(rowset_, &request, &usingClientInfo, &binding, &error_), kDbOk);
        EXPECT_EQ(usingClientInfo, r.adopted) << r.position << " " << r.size;
        bindings_.push_back(binding);
        adopted.push_back(binding);
    }
    // The arrays are filled with values the driver would not report, so that an entry it skipped
    // can be told from one it wrote. There are six entries, one for each binding, adopted or not.
    uint16_t isNull[6] = {9, 9, 9, 9, 9, 9};
    uint32_t types[6] = {}, ownership[6] = {7, 7, 7, 7, 7, 7};
    int first = 0, second = 0;
    ASSERT_EQ(readRecordEx_(rowset_, kReadNextRecord, 0, nullptr, adopted.data(), &first, &second,
                            6, isNull, types, ownership, &error_),
              kDbOk);
    EXPECT_EQ(id, 10);
    EXPECT_EQ(amount, 15000.0);  // the value times 100
    EXPECT_EQ(when[0], 2458853u);  // 2020-01-05
    // Seconds since midnight: 36000 / 3600 = 10, so the time is 10:00:00.
    EXPECT_EQ(when[1], 36000u);
    EXPECT_EQ(lines[0], 2);
    EXPECT_EQ(types[1], kDbTypeCurrency);
    // This entry held 9 before the call, so the 0 was written by the driver for an adopted
    // binding.
    EXPECT_EQ(isNull[3], 0);
    // The entries of bindings without a buffer are not written, nor is any ownership.
    EXPECT_EQ(isNull[4], 9);
    EXPECT_EQ(ownership[0], 7u);
    // The buffers are filled again without a new bind. The second order's 50.00 arrives as 5000.0,
    // in hundredths like the first.
    ASSERT_EQ(readRecordEx_(rowset_, kReadNextRecord, 0, nullptr, adopted.data(), &first, &second,
                            6, isNull, types, ownership, &error_),
              kDbOk);
    EXPECT_EQ(id, 11);
    EXPECT_EQ(amount, 5000.0);
    // A null binding among them: the record is read first.
    DbBindingHandle* withNull[] = {adopted[0], nullptr};
    EXPECT_EQ(readRecordEx_(rowset_, kReadNextRecord, 0, nullptr, withNull, &first, &second, 2,
                            isNull, types, ownership, &error_),
              kDbMissingArgument);
    EXPECT_EQ(id, 12);
}

TEST_F(SampleQuery, AConnectionLostMidResultFailsTheReadWithItsMessage) {
    const auto worked = query(kWorkedExample);
    ASSERT_EQ(execute(worked->description()), kDbOk);
    // The loss is set after the query has started, so it strikes while the rows are being read:
    // one arrives and the next does not.
    hal_ctl_lose_connection_after_rows(1);
    ASSERT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbOk);
    // The cut has to come back as a failure and not as kDbNoMoreRecords, or a host would take the
    // part it received for the whole result.
    EXPECT_EQ(readRecord_(rowset_, kReadNextRecord, 0, nullptr, &error_), kDbFailed);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(error_->code, kDbFailed);
    ASSERT_NE(error_->message, nullptr);
    EXPECT_NE(error_->message[0], u'\0');
    takeErrorCode();
}

TEST_F(SampleQuery, N3vhostPrintsTheWorkedExample) {
    // An asynchronous logon sends the query and answers "still executing" at once; the host
    // shows that answer and reads the records all the same.
    const struct {
        // These options go in ahead of the query's own. The output and the exit code are the same
        // in both cases; only the error stream differs.
        std::vector<std::string> logon;
        std::string errors;
    } cases[] = {
        {{}, ""},
        {{"--async"}, "The query is still executing on the server: 300\n"},
    };
    for (const auto& c : cases) {
        // The password file "-" makes n3vhost read the password from its standard input, which is
        // why the run is given the password and a line end.
        std::vector<std::string> arguments = {"query", "--server", "sample", "--user", "report",
                                              "--password-file", "-"};
        arguments.insert(arguments.end(), c.logon.begin(), c.logon.end());
        arguments.insert(arguments.end(), kWorkedExample.begin(), kWorkedExample.end());
        const platform::ProgramRun run =
            n3vhost(arguments, std::string(e2e::kSamplePassword) + "\n");
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.output,
                  "10\t150.00\tAdams Hardware\n13\t1999.99\tGrüner Markt\n12\t250.50\tO'Brien "
                  "& Sons\n");
        EXPECT_EQ(run.errors, c.errors);
    }
}

// The host's own query road on a session of its own: the rowset it was handed is closed however
// the reading ends, so the session's next query is not refused as "another command is open".
class HostSessionQuery : public SampleQuery {
  protected:
    void TearDown() override {
        // The session ends before the base TearDown terminates the driver. It is apart from the
        // fixture's own logon, whose server_ stays open beside it and is logged off by the base.
        session_.reset();
        SampleQuery::TearDown();
    }

    void logOn(bool asynchronous) {
        // A new session is built for every logon. A failed assertion here returns from this
        // function alone, so callers have to ask HasFatalFailure() before they use the session.
        session_.emplace();
        host::LogonArguments arguments;
        arguments.server = "sample";
        arguments.asynchronous = asynchronous;
        std::string why;
        ASSERT_TRUE(session_->start(N3V_DRIVER, arguments, why)) << why;
        host::HostLogon logon{{u"Server", u"sample"},
                              {u"User ID", u"report"},
                              {u"Password", host::utf16(e2e::kSamplePassword)}};
        ASSERT_EQ(session_->logOn(logon, nullptr, why), kDbOk) << why;
    }

    // The answer of another query on the session's server handle, its rowset closed again.
    DbError queryAgain(const host::HostQuery& again) {
        // The calls go through the session's own exports and server handle, not through the
        // fixture's, because the question is whether that handle still has a rowset open. Error
        // record and rowset are released before returning, so asking leaves nothing behind.
        const host::SessionExports& exports = session_->exports();
        const BuildOptions options;
        DbRowsetHandle* rowset = nullptr;
        ErrorInfoEntry* error = nullptr;
        const DbError code = exports.executeQuery(session_->server(), kQueryModeDefault,
                                                  again.description(), &options, 0, 0, &rowset,
                                                  0, &error);
        exports.freeErrorInfo(error);
        if (rowset != nullptr) exports.closeRowset(rowset, nullptr);
        return code;
    }

    // Optional, so that a test can end one session and start another, and TearDown can end the
    // last one at the right moment.
    std::optional<host::HostSession> session_;
};

TEST_F(HostSessionQuery, TheRowsetIsClosedHoweverTheReadingEnds) {
    const struct {
        const char* name;
        bool asynchronous;
        int32_t rowsBeforeTheLoss;  // 0: the connection stays
        int status;
        size_t records;
    } cases[] = {
        {"read to the end", false, 0, 0, 3},
        {"still executing, then read to the end", true, 0, 0, 3},
        {"still executing, then the connection lost", true, 1, 1, 1},
    };
    const auto worked = query(kWorkedExample);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logOn(c.asynchronous);
        if (HasFatalFailure()) return;
        // Set after the logon, so that the loss meets the query's rows. With one row let through,
        // the run hands over one record and ends with status 1.
        if (c.rowsBeforeTheLoss != 0) hal_ctl_lose_connection_after_rows(c.rowsBeforeTheLoss);
        std::vector<std::string> records;
        EXPECT_EQ(host::runSessionQuery(*session_, *worked,
                                        [&](const std::string& record) { records.push_back(record); }),
                  c.status);
        EXPECT_EQ(records.size(), c.records);
        // Only "another command is open" is ruled out. After a lost connection the next query may
        // well fail for that reason, which says nothing about the rowset.
        EXPECT_NE(queryAgain(*worked), kDbCommandOpen);
        session_.reset();
    }
}

// Each value read is traced at level 30, made from the row's value also when the host's buffer
// holds only its legacy part.
class TracedQuery : public SampleQuery {
  protected:
    void SetUp() override {
        // The logger and its level are put in place before the base SetUp starts and initializes
        // the driver. TearDown goes the other way round and removes them once the driver has been
        // terminated.
        machine_.emplace(scratch_, "logger");
        machine_->install(trloggertest::kFullLogger);
        machine_->writeHive(trloggertest::LoggerSettings().withLevel(30));
        SampleQuery::SetUp();
    }
    void TearDown() override {
        SampleQuery::TearDown();
        machine_.reset();
    }

    std::optional<trloggertest::LoggerMachine> machine_;
};

TEST_F(TracedQuery, EachValueReadIsTracedWithItsTextSizeAndType) {
    const auto order = query({"--table", "sales.dbo.orders=orders", "--table",
                              "sales.dbo.customers=customers", "--field", "orders.id", "--field",
                              "orders.orderdate", "--field", "customers.name", "--link",
                              "orders.custid=customers.id", "--where", "orders.id = 13"});
    ASSERT_EQ(execute(order->description()), kDbOk) << takeErrorCode();
    // The date-time into an 8-byte buffer of the host's: its day and seconds only.
    uint32_t when[2] = {};
    FieldBindingRequest request;
    request.field.mode = kFieldRefByPosition;
    request.field.position = 2;
    request.buffer = when;
    request.bufferSize = sizeof when;
    request.valueType = kDbTypeDateTime;
    uint16_t usingClientInfo = 0;
    DbBindingHandle* date = nullptr;
    ASSERT_EQ(bindEx_(rowset_, &request, &usingClientInfo, &date, &error_), kDbOk);
    bindings_.push_back(date);
    ASSERT_EQ(usingClientInfo, 1);
    DbBindingHandle* id = bindPosition(1);
    DbBindingHandle* name = bindPosition(3);
    uint16_t isNull = 0;
    uint32_t type = 0, ownership = 0;
    int first = 0, second = 0;
    // The date is read along with the record through DbReadRecordEx, the id and the name
    // afterwards through valueText(). This order is the order of the trace lines expected below.
    ASSERT_EQ(readRecordEx_(rowset_, kReadNextRecord, 0, nullptr, &date, &first, &second, 1,
                            &isNull, &type, &ownership, &error_),
              kDbOk);
    EXPECT_EQ(when[0], 2459427u);  // 2021-08-01
    EXPECT_EQ(valueText(id), "13");
    EXPECT_EQ(valueText(name), "Grüner Markt");

    std::vector<std::string> traced;
    // Trace lines of other kinds are passed over: the text has to begin with the given words, and
    // the size check keeps the index valid. Those words are 26 characters long, so substr(26)
    // leaves the value with its size and type.
    for (const trlogger::LogRecord& record : machine_->records("RuntimeInfoToLogfile"))
        if (record.size() > 3 && record[3].rfind("At DbReadFieldValue. Data=", 0) == 0)
            traced.push_back(record[1] + ":" + record[2] + " " + record[3].substr(26));
    ASSERT_EQ(traced.size(), 3u);
    // The trace gives the date as text although the host's buffer received two numbers, and it
    // names DbReadFieldValue although the value was read by DbReadRecordEx.
    EXPECT_EQ(traced[0], "trdb_n3v:2190 8/1/21 8:00:00 AM,size=8,type=15");
    EXPECT_EQ(traced[1], "trdb_n3v:2190 13,size=4,type=4");
    // The size is the field's and not this text's: twelve characters and a terminator would take
    // 26 bytes.
    EXPECT_EQ(traced[2], "trdb_n3v:2190 Grüner Markt,size=82,type=11");
}

}  // namespace
