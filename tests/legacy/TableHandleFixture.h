// TableHandleFixture.h - tables, views and stored procedures opened on a server of the test's
// own: a connection of the fixture's login, the logon record handles are opened with, and the
// texts the server received.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LegacyServerFixture.h"
#include "halden/control.h"
#include "olddb/ExtParamList.h"
#include "olddb/FieldList.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LegacyLogonRecord.h"
#include "olddb/TableHandle.h"

namespace legacytest {

// The names of a description's fields.
inline std::vector<std::string> namesOf(const FieldList& list) {
    std::vector<std::string> names;
    const FieldDescription* fields = list.fields;
    for (uint16_t i = 0; i < list.fieldCount; ++i) names.emplace_back(fields[i].name);
    return names;
}

class TableHandleTest : public LegacyServerTest {
  protected:
    void SetUp() override {
        LegacyServerTest::SetUp();
        if (HasFatalFailure()) return;
        logon_.queryOptionsRecord = kDefaultQueryOptions;
        logon_.queryOptions = &logon_.queryOptionsRecord;
        connection_ = connect();
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override {
        SQLFreeTableDescription(&list_, nullptr);
        SQLCloseTable(connection_.get(), &table_, nullptr);
        connection_.reset();
        LegacyServerTest::TearDown();
    }

    // Opens `name` as the handle table_ (closing the one before).
    TableHandle* open(const char* name, uint16_t kind = kTableKindTable) {
        char empty[] = "";
        char* text[1] = {empty};
        uint16_t opened = 0;
        SQLCloseTable(connection_.get(), &table_, nullptr);
        EXPECT_EQ(
            SQLOpenTable(connection_.get(), &logon_, name, kind, text, &opened, &table_, error_),
            kLegacyOk);
        EXPECT_EQ(opened, 1);
        return table_;
    }

    int32_t commandCount() const {
        return hal_ctl_command_count(hal_ctl_connection_id(connection_->handle()));
    }
    std::string lastCommand() const {
        const std::vector<std::string> texts = commandsReceived(*connection_);
        return texts.empty() ? std::string() : texts.back();
    }

    LegacyLogonRecord logon_{};
    std::unique_ptr<ConnectionRecord> connection_;
    TableHandle* table_ = nullptr;
    FieldList* list_ = nullptr;
};

}  // namespace legacytest
