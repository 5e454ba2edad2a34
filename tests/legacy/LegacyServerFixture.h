// LegacyServerFixture.h - a Halden server of the test's own for the legacy driver's connections:
// a server folder with a login and a database, the driver's language libraries in a folder of
// their own, and connections made the way the logon makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DriverLanguages.h"
#include "halden/control.h"
#include "n3v/ConnectionRecord.h"

namespace legacytest {

inline constexpr const char* kServer = "legacyserver";
inline constexpr const char* kUser = "report";
inline constexpr const char* kPassword = "s3cret pass";
inline constexpr const char* kDatabase = "sales";

// Every asynchronous wait of a test ends within this many calls of WaitForResults (100 ms each).
inline constexpr int kMaxWaits = 100;

class LegacyServerTest : public DriverLanguagesTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A connection with an owner token, logged on with the fixture's login (or the given
    // password), its command given the client context and allocated. Null when the logon failed
    // (the message is in error_).
    std::unique_ptr<ConnectionRecord> connect(uint16_t asynchronous = 0,
                                              const char* password = kPassword,
                                              const char* server = kServer);
    // Runs statements in the test database as the server itself; what the database then holds
    // is granted to public, so that the fixture's login may use it.
    void runSql(const std::string& sql, const char* server = kServer);
    // The command texts the server received on the connection, in order.
    std::vector<std::string> commandsReceived(const ConnectionRecord& connection) const;
    // The same of the stand-in's connection number `id` (1 the first made), which may be gone.
    static std::vector<std::string> commandsOf(int32_t id);
    // Calls WaitForResults until it answers other than 15; the answers in order.
    std::vector<LegacyStatus> waitUntilDone(ConnectionRecord& connection);

    // The error buffer as text, and cleared again (as the caller does before each entry point).
    std::u16string takeError();

    char16_t error_[kLogonErrorTextChars] = {};
};

// UTF-16 of a UTF-8 text, for expected messages.
std::u16string utf16(const std::string& text);
// UTF-8 of a UTF-16 text, for messages of failed assertions.
std::string utf8(const std::u16string& text);
// A text in a code page, for values and messages the server sends.
std::string inCodePage(uint32_t codePage, const std::u16string& text);

}  // namespace legacytest
