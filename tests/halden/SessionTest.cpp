// SessionTest.cpp - the engine's parts the dialect builds on: the interfaces file, and a
// session's schema names for other databases, attached when first asked for.
#include <fstream>

#include "HaldenFixture.h"
#include "server/InterfacesFile.h"
#include "server/ServerDirectory.h"
#include "server/Session.h"
#include "server/SqlBatch.h"

namespace haldentest {
namespace {

using SessionTest = HaldenTest;

// Reads every result of a batch; the last result type, or the step that stopped it.
int32_t runBatch(halden::Session& session, const char* sql, halden::MessageSink& messages) {
    halden::SqlBatch batch(session, sql, messages);
    halden::ResultHeader header;
    halden::Row row;
    int32_t last = 0;
    while (batch.nextResult(header) == halden::StreamStep::Ready) {
        last = header.type;
        while (batch.nextRow(row) == halden::StreamStep::Ready) {
        }
    }
    return last;
}

TEST_F(SessionTest, OtherDatabasesAttachUnderTheirNames) {
    ASSERT_EQ(hal_ctl_create_database(kServer, "inventory"), 1);
    char error[256];
    ASSERT_EQ(hal_ctl_run_sql(kServer, "inventory", "create table parts (name varchar(20))", error,
                              sizeof error),
              1);
    halden::CollectedMessages messages;
    halden::ServerDirectory server((directory_ / "server").string());
    std::unique_ptr<halden::Session> session =
        halden::Session::openInternal(server, kDatabase, messages);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->schemaFor("sales", messages), "main");
    EXPECT_EQ(session->schemaFor("master", messages), "master");
    EXPECT_EQ(runBatch(*session, "select * from inventory.parts", messages), HAL_RESULT_FAILED);
    EXPECT_EQ(session->schemaFor("inventory", messages), "inventory");
    EXPECT_EQ(runBatch(*session, "select * from inventory.parts", messages), HAL_RESULT_DONE);
    EXPECT_EQ(session->schemaFor("inventory", messages), "inventory");
    messages.messages.clear();
    EXPECT_EQ(session->schemaFor("nosuch", messages), "");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Database 'nosuch' does not exist.");
    EXPECT_EQ(session->schemaFor("../sales", messages), "");
}

TEST_F(SessionTest, InterfacesFileResolvesRegisteredAndRelativeNames) {
    std::string directory;
    EXPECT_TRUE(halden::findServerDirectory(kServer, directory));
    EXPECT_EQ(directory, (directory_ / "server").string());
    std::string error;
    ASSERT_TRUE(halden::registerServer(kServer, (directory_ / "moved").string(), error)) << error;
    ASSERT_TRUE(halden::registerServer("second", "relative/folder", error)) << error;
    EXPECT_TRUE(halden::findServerDirectory(kServer, directory));
    EXPECT_EQ(directory, (directory_ / "moved").string());
    EXPECT_TRUE(halden::findServerDirectory("second", directory));
    EXPECT_EQ(directory, (directory_ / "relative" / "folder").string());
    EXPECT_FALSE(halden::findServerDirectory("third", directory));
    EXPECT_FALSE(halden::registerServer("bad=name", "x", error));
    EXPECT_FALSE(halden::registerServer("name", "two\nlines", error));
    std::ifstream file(directory_ / "interfaces");
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, kServer + std::string(" = ") + (directory_ / "moved").string() +
                       "\nsecond = relative/folder\n");
}

}  // namespace
}  // namespace haldentest
