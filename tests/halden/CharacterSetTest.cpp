// CharacterSetTest.cpp - servers that keep their texts in 1252, 936 and 65001, read and written by
// clients of other character sets: the bytes each side sees, '?' for what has no form, declared
// lengths counted in the server's bytes, described lengths that hold what is read, and upper and
// lower over the letters of the server's character set.
#include <memory>
#include <string>
#include <vector>

#include "HaldenFixture.h"

namespace haldentest {
namespace {

class CharacterSetTest : public HaldenTest {
  protected:
    // A server of the character set with the database and login of the fixture's; the login
    // owns the table "words" (varchar(5), char(4) and univarchar(4) columns).
    void makeServer(const char* name, int32_t characterSet) {
        ASSERT_EQ(hal_ctl_create_server_with_charset(name, (directory_ / name).string().c_str(),
                                                     characterSet),
                  1);
        ASSERT_EQ(hal_ctl_create_database(name, kDatabase), 1);
        ASSERT_EQ(hal_ctl_add_login(name, kUser, kPassword, kDatabase), 1);
        HalCommand* command = connectTo(name, "65001");
        EXPECT_EQ(resultTypes(command,
                              "create table words (v varchar(5), c char(4), u "
                              "univarchar(4))")
                      .front(),
                  HAL_RESULT_SUCCEEDED);
    }

    // A command of a connection to the server whose client has the character set.
    HalCommand* connectTo(const char* server, const char* characterSet) {
        n3vtest::ScopedVariable client("HALDEN_CLIENT_CHARSET", characterSet);
        HalConnection* connection = newConnection();
        EXPECT_EQ(ct_connect(connection, server, HAL_NUL_TERMINATED), HAL_SUCCEED);
        last_ = connection;
        return newCommand(connection);
    }

    // Runs one statement and answers the text of its server message, "" when it succeeded.
    std::string attempt(HalCommand* command, const std::string& sql) {
        std::vector<int32_t> types = resultTypes(command, sql);
        for (int32_t type : types) {
            if (type == HAL_RESULT_FAILED) return lastServerText(last_);
        }
        return "";
    }

    HalConnection* last_ = nullptr;
};

TEST_F(CharacterSetTest, TextsAreSentAndReceivedInTheClientsCharacterSet) {
    makeServer("latin", 1252);
    // A 1252 client writes its bytes; a UTF-8 client reads the same characters.
    HalCommand* writer = connectTo("latin", "1252");
    ASSERT_EQ(attempt(writer, "insert into words values ('Gr\xFC\xDF', 'K\xF6ln', 'Gr\xFC\xDF')"),
              "");
    struct ReadCase {
        const char* client;
        Rows expected;
    };
    const ReadCase kCases[] = {
        {"1252", {{"Gr\xFC\xDF", "K\xF6ln", "Gr\xFC\xDF"}}},
        {"65001", {{"Gr\xC3\xBC\xC3\x9F", "K\xC3\xB6ln", "Gr\xC3\xBC\xC3\x9F"}}},
        {"936", {{"Gr\xA8\xB9?", "K?ln", "Gr\xA8\xB9?"}}},
    };
    for (const ReadCase& c : kCases)
        EXPECT_EQ(rows(connectTo("latin", c.client), "select v, c, u from words"), c.expected)
            << c.client;
    // The Unicode column holds what 1252 lacks; the char columns keep '?' in its place.
    HalCommand* wide = connectTo("latin", "65001");
    ASSERT_EQ(attempt(wide, "delete from words"), "");
    ASSERT_EQ(attempt(wide, "insert into words values ('汉字', '€1', '汉字')"), "");
    EXPECT_EQ(rows(wide, "select v, c, u from words"), (Rows{{"??", "€1", "汉字"}}));
    query(wide, "select u from words");
    int32_t fetched = 0;
    ASSERT_EQ(ct_fetch(wide, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &fetched), HAL_SUCCEED);
    char16_t units[4] = {};
    int32_t received = 0;
    ct_get_data(wide, 1, units, sizeof units, &received);
    EXPECT_EQ(std::u16string(units, static_cast<size_t>(received) / 2), u"汉字");
}

TEST_F(CharacterSetTest, DeclaredLengthsCountTheServersBytes) {
    struct LengthCase {
        const char* server;
        int32_t characterSet;
        const char* value;  // UTF-8
        bool fits;          // in varchar(5)
    };
    const LengthCase kCases[] = {
        {"latin", 1252, "Grüße", true},   {"latin", 1252, "Grüßen", false},
        {"unicode", 65001, "Grüx", true}, {"unicode", 65001, "Grüß", false},
        {"chinese", 936, "汉字a", true},  {"chinese", 936, "汉字汉", false},
    };
    for (const char* server : {"latin", "unicode", "chinese"}) {
        int32_t characterSet = std::string(server) == "latin"     ? 1252
                               : std::string(server) == "unicode" ? 65001
                                                                  : 936;
        makeServer(server, characterSet);
    }
    for (const LengthCase& c : kCases) {
        HalCommand* command = connectTo(c.server, "65001");
        std::string failed =
            attempt(command, std::string("insert into words (v) values ('") + c.value + "')");
        EXPECT_EQ(failed.empty(), c.fits) << c.server << " " << c.value << ": " << failed;
        attempt(command, "delete from words");
    }
}

TEST_F(CharacterSetTest, DescribedLengthsHoldWhatIsRead) {
    makeServer("latin", 1252);
    ASSERT_EQ(
        attempt(connectTo("latin", "65001"), "insert into words values ('€€€€€', 'üüüü', 'x')"),
        "");
    for (const char* client : {"1252", "65001", "936"}) {
        HalCommand* command = connectTo("latin", client);
        query(command, "select v, c, upper(v) from words");
        int32_t fetched = 0;
        ASSERT_EQ(ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &fetched), HAL_SUCCEED);
        for (int32_t column = 1; column <= 3; ++column) {
            HalDataFormat format{};
            ASSERT_EQ(ct_describe(command, column, &format), HAL_SUCCEED);
            std::vector<char> buffer(static_cast<size_t>(format.maxLength) + 16);
            int32_t received = 0;
            int32_t answer = ct_get_data(command, column, buffer.data(),
                                         static_cast<int32_t>(buffer.size()), &received);
            EXPECT_TRUE(answer == HAL_END_OF_COLUMN || answer == HAL_END_OF_DATA) << client;
            EXPECT_GT(received, 0) << client << " column " << column;
            EXPECT_LE(received, format.maxLength) << client << " column " << column;
        }
        if (std::string(client) == "65001") {
            HalDataFormat format{};
            ASSERT_EQ(ct_describe(command, 1, &format), HAL_SUCCEED);
            EXPECT_EQ(format.maxLength, 15);  // five 1252 bytes, three UTF-8 bytes each at most
        }
        ct_cancel(nullptr, command, HAL_CANCEL_ALL);
    }
}

TEST_F(CharacterSetTest, ConversionsReadAndWriteCharTypesInTheClientsCharacterSet) {
    n3vtest::ScopedVariable client("HALDEN_CLIENT_CHARSET", "1252");
    auto format = [](int32_t datatype, int32_t maxLength) {
        HalDataFormat made{};
        made.datatype = datatype;
        made.maxLength = maxLength;
        return made;
    };
    HalDataFormat narrowSource = format(HAL_DT_CHAR, 3), wideTarget = format(HAL_DT_UNICHAR, 16);
    char16_t units[8] = {};
    int32_t length = 0;
    ASSERT_EQ(cs_convert(context_, &narrowSource, "Gr\xFC", &wideTarget, units, &length),
              HAL_SUCCEED);
    EXPECT_EQ(std::u16string(units, static_cast<size_t>(length) / 2), u"Grü");
    HalDataFormat wideSource = format(HAL_DT_UNICHAR, 4), narrowTarget = format(HAL_DT_CHAR, 16);
    char bytes[16] = {};
    ASSERT_EQ(cs_convert(context_, &wideSource, u"汉ü", &narrowTarget, bytes, &length),
              HAL_SUCCEED);
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(length)), "?\xFC");
}

TEST_F(CharacterSetTest, UpperAndLowerFoldTheLettersOfTheServersCharacterSet) {
    makeServer("latin", 1252);
    makeServer("unicode", 65001);
    struct FoldCase {
        const char* server;
        const char* expression;
        const char* expected;
    };
    const FoldCase kCases[] = {
        {"latin", "upper('Grüner Straße')", "GRÜNER STRAßE"},
        {"latin", "lower('ÄÖÜ ŠŽ Ÿ')", "äöü šž ÿ"},
        // Micro's capital is a Greek letter, which 1252 lacks; UTF-8 has it.
        {"latin", "upper('µ')", "µ"},
        {"unicode", "upper('µ ё')", "Μ Ё"},
        {"latin", "ascii('ü')", "252"},
        {"latin", "char(252)", "ü"},
    };
    for (const FoldCase& c : kCases) {
        EXPECT_EQ(rows(connectTo(c.server, "65001"), std::string("select ") + c.expression),
                  (Rows{{c.expected}}))
            << c.server << " " << c.expression;
    }
}

}  // namespace
}  // namespace haldentest
