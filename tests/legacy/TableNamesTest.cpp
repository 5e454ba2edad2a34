// TableNamesTest.cpp - names taken apart at their points, the "Proc(" wrapper of a procedure
// name, and the qualified name looked up on the stand-in server: the owner found among the kind
// asked for, then the procedures, then all kinds, with the statements the server received.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "LegacyServerFixture.h"
#include "halden/control.h"
#include "n3v/LegacyHeap.h"
#include "n3v/TableNames.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/TableNameInfo.h"

namespace {

using legacytest::kDatabase;

// A name and its expected parts, with the qualifiers from the outermost inwards: the database
// before the owner. An empty qualifier counts as one, so {"sales", ""} is not the same as
// {"sales"}.
struct SplitCase {
    const char* name;
    const char* tablePart;
    std::vector<std::string> qualifiers;
};

// Copies the texts into strings of its own, so the result stays valid after the record has been
// freed.
std::vector<std::string> qualifiersOf(const TableNameInfo& info) {
    std::vector<std::string> qualifiers;
    char** texts = info.qualifiers;
    for (uint32_t i = 0; i < info.qualifierCount; ++i) qualifiers.emplace_back(texts[i]);
    return qualifiers;
}

TEST(TableNames, ANameSplitsAtItsLastTwoPoints) {
    // Only the last two points divide. In "a.b.c.d" the last one cuts off "d", the one before it
    // cuts off "c", and "a.b" is left whole. A point with nothing beside it still makes a part, so
    // "sales.dbo." has an empty table part and two qualifiers.
    const SplitCase cases[] = {
        {"orders", "orders", {}},
        {"dbo.orders", "orders", {"dbo"}},
        {"sales.dbo.orders", "orders", {"sales", "dbo"}},
        {"sales..orders", "orders", {"sales", ""}},
        {".orders", "orders", {""}},
        {"a.b.c.d", "d", {"a.b", "c"}},  // further points stay with the database
        {"sales.dbo.", "", {"sales", "dbo"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        TableNameInfo* info = nullptr;
        // Splitting is plain text work: it goes without a connection and accepts a null error
        // record, which SQLGetQualifiedTableInfo refuses.
        ASSERT_EQ(SQLGetTableInfo(nullptr, c.name, &info, nullptr), kLegacyOk) << c.name;
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->size, 26u);
        EXPECT_STREQ(info->tablePart, c.tablePart) << c.name;
        EXPECT_STREQ(info->wholeName, c.name) << c.name;
        EXPECT_EQ(info->kindFound, kNameKindNotLookedUp) << c.name;
        EXPECT_EQ(qualifiersOf(*info), c.qualifiers) << c.name;
        EXPECT_EQ(SQLFreeTableInfo(&info, nullptr), kLegacyOk);
        EXPECT_EQ(info, nullptr);
    }
}

TEST(TableNames, NoNameOrNoMemoryLeavesNoRecord) {
    // A non-null marker: the null check after the refused call proves that the call cleared the
    // pointer itself.
    TableNameInfo* info = reinterpret_cast<TableNameInfo*>(1);
    EXPECT_EQ(SQLGetTableInfo(nullptr, nullptr, &info, nullptr), kLegacyBadArgument);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(SQLGetTableInfo(nullptr, "orders", nullptr, nullptr), kLegacyBadArgument);

    // Each allocation of a two-qualifier name failing in turn: whatever was made before it is
    // freed (the sanitizer build finds what is not) and no record is handed out.
    uint32_t made = 0;
    // Ends with the first round in which the armed failure is not reached. `made` is then the
    // number of allocations the split needs, and the record of that round is still held and freed
    // after the loop.
    for (;; ++made) {
        info = reinterpret_cast<TableNameInfo*>(1);
        FailNextHeapAllocations(1, made);
        const LegacyStatus status = SQLGetTableInfo(nullptr, "sales.dbo.orders", &info, nullptr);
        FailNextHeapAllocations(0);
        if (status == kLegacyOk) break;
        EXPECT_EQ(status, kLegacyOutOfMemory) << made;
        EXPECT_EQ(info, nullptr) << made;
    }
    EXPECT_GE(made, 6u) << "the record, its two texts, the qualifier array and both qualifiers";
    SQLFreeTableInfo(&info, nullptr);

    EXPECT_EQ(SQLFreeTableInfo(nullptr, nullptr), kLegacyOk);
    info = nullptr;
    EXPECT_EQ(SQLFreeTableInfo(&info, nullptr), kLegacyOk);
}

TEST(TableNames, StripProcWrapperKeepsWhatLiesBetweenTheWrapperAndTheLastParenthesis) {
    // The cut runs from "Proc(" to the last closing parenthesis, so "Proc(f(x))" gives "f(x)" and
    // not "f(x". The text before the wrapper stays. Without a closing parenthesis after it, or
    // with "proc(" in lower case, the name is left alone.
    const struct {
        const char* name;
        const char* stripped;
    } cases[] = {
        {"sales.dbo.Proc(getorders)", "sales.dbo.getorders"},
        {"sales.dbo.Proc(getorders);1", "sales.dbo.getorders"},  // after the last ')': dropped
        {"Proc(f(x))", "f(x)"},
        {"Proc()", ""},
        {"sales.dbo.getorders", "sales.dbo.getorders"},
        {"sales.dbo.Proc(getorders", "sales.dbo.Proc(getorders"},  // no ')'
        {"a)b.Proc(c", "a)b.Proc(c"},                              // ')' before "Proc("
        {"proc(getorders)", "proc(getorders)"},
    };
    for (const auto& c : cases) {
        // The wrapper is removed in place, so each case needs a writable copy of its literal.
        std::string name = c.name;
        StripProcWrapper(name.data());
        // Compared through c_str(), up to the terminator: the call shortens the text in the
        // buffer, but the string object keeps its old length.
        EXPECT_STREQ(name.c_str(), c.stripped) << c.name;
    }
    StripProcWrapper(nullptr);
}

// The lookup statement as the server receives it.
std::string lookup(const std::string& table, const std::string& owner, const std::string& kinds) {
    // Builds the text piece by piece and does no quoting, so a caller passes names with their
    // quotes already doubled, as in "it''s". An empty owner leaves out the owner condition, which
    // is what both "orders" and "sales..orders" lead to.
    std::string text = "SELECT user_name(uid) FROM sysobjects WHERE name = '" + table + "'";
    if (!owner.empty()) text += " AND user_name(uid) = '" + owner + "'";
    return text + " AND type IN ('~'" + kinds + ")";
}

// Each list starts with a comma because it is appended to the '~' that opens the IN list: the
// tables give IN ('~','U').
const std::string kTables = ",'U'";
const std::string kViews = ",'V'";
const std::string kProcedures = ",'P'";
const std::string kAllKinds = ",'U','V','S','P'";

// A table and a view owned by dbo, a procedure, and a table of the fixture's login.
class QualifiedNameTest : public legacytest::LegacyServerTest {
  protected:
    // The order matters: the view and the procedure select from orders, so the table comes first.
    // notes is created over connection_ and not by runSql, which makes the fixture's login its
    // owner; the expected name sales.report.notes rests on that. It also leaves one statement in
    // the connection's record before a test starts.
    void SetUp() override {
        LegacyServerTest::SetUp();
        if (HasFatalFailure()) return;
        runSql("create table orders (id int)");
        runSql("create view orderview as select id from orders");
        runSql("create procedure getorders as select id from orders");
        connection_ = connect();
        ASSERT_NE(connection_, nullptr);
        ASSERT_EQ(connection_->ExecuteSql("create table notes (n int)", error_, 0), kLegacyOk)
            << legacytest::utf8(takeError());
    }

    struct Answer {
        LegacyStatus status;
        std::string qualified;
        uint16_t kindFound;
        std::vector<std::string> sent;
    };

    // Runs one lookup and gathers its status, the name and kind found, and just the statements it
    // caused. The record is freed here, so tests compare plain values.
    Answer qualify(const char* name, int32_t kind, int16_t flag = 1) {
        // The connection's record of statements keeps growing over a test, so the count taken
        // before the call marks where this call's own statements begin.
        const size_t before = commandsReceived(*connection_).size();
        // Not null on purpose: if a failing call left the pointer untouched, the code below would
        // read through address 1 and the test would break visibly.
        TableNameInfo* info = reinterpret_cast<TableNameInfo*>(1);
        Answer answer{
            SQLGetQualifiedTableInfo(connection_.get(), name, kind, flag, nullptr, &info, error_),
            "",
            0,
            {}};
        if (info != nullptr) {
            answer.qualified = info->wholeName;
            answer.kindFound = info->kindFound;
            SQLFreeTableInfo(&info, nullptr);
        }
        const std::vector<std::string> all = commandsReceived(*connection_);
        answer.sent.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        return answer;
    }

    std::unique_ptr<ConnectionRecord> connection_;
};

TEST_F(QualifiedNameTest, TheOwnerIsLookedUpAmongTheKindThenTheProceduresThenAllKinds) {
    // The search stops at the first lookup that finds an owner, and kindFound tells which it was:
    // 100 for the kind asked for, 2 for the procedures, 1 for all kinds. So orderview takes one
    // statement when asked for as a view, but three when asked for as a table. An owner in the
    // name narrows each of the lookups.
    const struct {
        const char* name;
        int32_t kind;
        Answer expected;
    } cases[] = {
        {"orders",
         kLookupTable,
         {kLegacyOk, "sales.dbo.orders", 100, {lookup("orders", "", kTables)}}},
        {"dbo.orders",
         kLookupTable,
         {kLegacyOk, "sales.dbo.orders", 100, {lookup("orders", "dbo", kTables)}}},
        {"sales..orders",
         kLookupTable,
         {kLegacyOk, "sales.dbo.orders", 100, {lookup("orders", "", kTables)}}},
        {"orderview",
         kLookupView,
         {kLegacyOk, "sales.dbo.orderview", 100, {lookup("orderview", "", kViews)}}},
        // Found only as a procedure: the wrapper goes, the kind word says so.
        {"sales.dbo.Proc(getorders)",
         kLookupTable,
         {kLegacyOk,
          "sales.dbo.getorders",
          2,
          {lookup("getorders", "dbo", kTables), lookup("getorders", "dbo", kProcedures)}}},
        // A view asked for as a table is found among all kinds.
        {"orderview",
         kLookupTable,
         {kLegacyOk,
          "sales.dbo.orderview",
          1,
          {lookup("orderview", "", kTables), lookup("orderview", "", kProcedures),
           lookup("orderview", "", kAllKinds)}}},
        {"nothing",
         kLookupTable,
         {kLegacyNotFound,
          "",
          0,
          {lookup("nothing", "", kTables), lookup("nothing", "", kProcedures),
           lookup("nothing", "", kAllKinds)}}},
        // The login's own table: its owner is found; under another owner it is not there.
        {"notes",
         kLookupTable,
         {kLegacyOk, "sales.report.notes", 100, {lookup("notes", "", kTables)}}},
        {"dbo.notes",
         kLookupTable,
         {kLegacyNotFound,
          "",
          0,
          {lookup("notes", "dbo", kTables), lookup("notes", "dbo", kProcedures),
           lookup("notes", "dbo", kAllKinds)}}},
        // Quotes are doubled: each text stays one literal, and the server finds nothing.
        {"O'Hara.it's",
         kLookupTable,
         {kLegacyNotFound,
          "",
          0,
          {lookup("it''s", "O''Hara", kTables), lookup("it''s", "O''Hara", kProcedures),
           lookup("it''s", "O''Hara", kAllKinds)}}},
    };
    for (const auto& c : cases) {
        const Answer answer = qualify(c.name, c.kind);
        EXPECT_EQ(answer.status, c.expected.status)
            << c.name << " " << legacytest::utf8(takeError());
        EXPECT_EQ(answer.qualified, c.expected.qualified) << c.name;
        EXPECT_EQ(answer.kindFound, c.expected.kindFound) << c.name;
        // Compares the texts and their order as well as the number, so a lookup too many after a
        // find would fail here.
        EXPECT_EQ(answer.sent, c.expected.sent) << c.name;
    }
}

// A name in another database is split as it stands: the current database's catalog cannot
// tell its owner, and a lookup there would name another object.
TEST_F(QualifiedNameTest, ANameInAnotherDatabaseIsSplitWithoutALookup) {
    // The wrapper is taken off here too, although nothing is sent to the server. The database part
    // is compared with the current one by bytes, so "SALES" does not count as "sales".
    const struct {
        const char* name;
        const char* qualified;
    } cases[] = {
        {"otherdb.dbo.orders", "otherdb.dbo.orders"},
        {"otherdb.dbo.Proc(getorders)", "otherdb.dbo.getorders"},
        {"SALES.dbo.orders", "SALES.dbo.orders"},  // another database, byte for byte
    };
    for (const auto& c : cases) {
        const Answer answer = qualify(c.name, kLookupTable);
        EXPECT_EQ(answer.status, kLegacyOk) << c.name;
        EXPECT_EQ(answer.qualified, c.qualified) << c.name;
        EXPECT_EQ(answer.kindFound, kNameKindNotLookedUp) << c.name;
        EXPECT_TRUE(answer.sent.empty()) << c.name;
    }
    // The current database's own name is looked up.
    EXPECT_EQ(qualify("sales.dbo.Proc(getorders)", kLookupTable).kindFound, kNameKindProcedure);
}

TEST_F(QualifiedNameTest, WithoutTheFlagTheNameIsOnlySplit) {
    // With a flag of 0 even the "Proc(" wrapper stays and no database is put in front, unlike a
    // name in another database, which is unwrapped.
    const Answer answer = qualify("dbo.Proc(getorders)", kLookupTable, 0);
    EXPECT_EQ(answer.status, kLegacyOk);
    EXPECT_EQ(answer.qualified, "dbo.Proc(getorders)");
    EXPECT_EQ(answer.kindFound, kNameKindNotLookedUp);
    EXPECT_TRUE(answer.sent.empty());
}

TEST_F(QualifiedNameTest, AFailureOfTheLastLookupIsReturnedWithItsMessage) {
    // Matched as a prefix because the three lookups differ only in their list of kinds, at the
    // end; one script thus makes all three fail.
    const int32_t script = hal_ctl_script(
        "SELECT user_name(uid) FROM sysobjects WHERE name = 'broken'", HAL_CTL_MATCH_PREFIX, 0);
    ASSERT_GT(script, 0);
    ASSERT_EQ(hal_ctl_script_message(script, 208, 16, 1, "broken is not there."), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_FAILED), 1);
    const Answer answer = qualify("broken", kLookupTable);
    EXPECT_EQ(answer.status, kLegacyFailed);
    // A failed lookup does not end the search: the procedures and all kinds are still tried, and
    // the status is that of a failure and not kLegacyNotFound.
    EXPECT_EQ(answer.sent.size(), 3u);
    EXPECT_EQ(takeError(), u"broken is not there.");
}

TEST_F(QualifiedNameTest, MissingArgumentsAreRefused) {
    TableNameInfo* info = nullptr;
    // Each call leaves out one thing: the connection, the name, then the error record.
    EXPECT_EQ(SQLGetQualifiedTableInfo(nullptr, "orders", 1, 1, nullptr, &info, error_),
              kLegacyBadArgument);
    EXPECT_EQ(SQLGetQualifiedTableInfo(connection_.get(), nullptr, 1, 1, nullptr, &info, error_),
              kLegacyBadArgument);
    EXPECT_EQ(SQLGetQualifiedTableInfo(connection_.get(), "orders", 1, 1, nullptr, &info, nullptr),
              kLegacyBadArgument);
    char found[kOwnerNameBytes];
    EXPECT_EQ(LookupOwner(connection_.get(), 1, "orders", nullptr, found, error_),
              kLegacyBadArgument);
    EXPECT_EQ(info, nullptr);
    // SetUp has sent one statement on this connection, so a count of 1 proves that the arguments
    // were refused before anything went to the server.
    EXPECT_TRUE(commandsReceived(*connection_).size() == 1) << "only the fixture's create";
}

}  // namespace
