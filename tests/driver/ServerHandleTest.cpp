// ServerHandleTest.cpp - the server handle's fresh state (its logon record pointing at its own
// query options) and the logoff of the connection it holds when it goes.
#include "ServerHandle.h"

#include <gtest/gtest.h>

#include <vector>

#include "PreQEN3VDll.h"
#include "SlotOverride.h"

namespace {

struct LogoffCall {
    ConnectionRecord* connection;
    bool clearedBuffer;
};
std::vector<LogoffCall> g_logoffs;

LegacyStatus DB_API fakeLogOff(ConnectionRecord* connection, ErrorTextBuffer error) {
    bool cleared = true;
    for (size_t i = 0; i < kErrorTextChars; ++i) cleared = cleared && error[i] == 0;
    g_logoffs.push_back({connection, cleared});
    return kLegacyFailed;
}

// Stands for a connection of the legacy driver; the fake logoff never looks into it.
ConnectionRecord* fakeConnection() {
    static char connection;
    return reinterpret_cast<ConnectionRecord*>(&connection);
}

TEST(DbServerHandle, StartsWithoutAConnectionAndWithItsOwnQueryOptions) {
    DbServerHandle handle;
    EXPECT_EQ(handle.connection(), nullptr);
    EXPECT_TRUE(handle.language().isEmpty());
    EXPECT_FALSE(handle.rowsetOpen());
    const LegacyLogonRecord& record = *handle.logonRecord();
    for (const char* text :
         {record.serverType, record.serverName, record.databaseName, record.userName})
        EXPECT_STREQ(text, "");
    EXPECT_EQ(record.reserved1, 0);
    EXPECT_EQ(record.reserved2, 0);
    EXPECT_EQ(record.process, reinterpret_cast<void*>(intptr_t{-1}));
    EXPECT_EQ(record.queryOptions, &handle.logonRecord()->queryOptionsRecord);
    const LegacyQueryOptions options = *record.queryOptions;
    EXPECT_EQ(options.dateOption, 2);
    EXPECT_EQ(options.estimateRecords, 0);
    EXPECT_EQ(options.estimateThreshold, 65535);
}

TEST(DbServerHandle, GoingItLogsOffTheConnectionItHoldsWithAClearedBuffer) {
    SlotOverride<SQLLogOffSQLServerSlot> logOff(g_preQEN3VDll.SQLLogOffSQLServer, fakeLogOff);
    g_logoffs.clear();
    { DbServerHandle withoutConnection; }
    EXPECT_TRUE(g_logoffs.empty());
    {
        DbServerHandle handle;
        *handle.connectionPlace() = fakeConnection();
        handle.setLanguage(MorlibKQ500::SWCharString(u"DE"));
    }
    ASSERT_EQ(g_logoffs.size(), 1u);
    EXPECT_EQ(g_logoffs[0].connection, fakeConnection());
    EXPECT_TRUE(g_logoffs[0].clearedBuffer);
}

}  // namespace
