// ColumnReaderTest.cpp - the column readers over values the Halden stand-in stores and delivers
// itself: numbers in hundredths, integers, dates as day numbers and as text, texts, binary as
// hexadecimal, UTF-16 narrowed in the language's code page, long values in pieces, and nulls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LegacyServerFixture.h"
#include "n3v/LanguageStore.h"

namespace legacytest {
namespace {

// The piece of a long value the row reader asks for, in a buffer two bytes longer.
constexpr uint32_t kLongPiece = 4098;

class ColumnReaderTest : public LegacyServerTest {
  protected:
    // Connects, runs the query and fetches its first row.
    void selectRow(const std::string& sql) {
        connection_ = connect();
        ASSERT_NE(connection_, nullptr);
        ASSERT_EQ(connection_->ExecuteSql(sql.c_str(), error_, 0), kLegacyOk) << utf8(takeError());
        uint16_t rows = 0;
        ASSERT_EQ(connection_->FetchRowOrError(&rows, error_), kLegacyOk) << utf8(takeError());
        ASSERT_EQ(rows, 1);
    }
    CommandRecord& command() { return connection_->Command(); }

    std::unique_ptr<ConnectionRecord> connection_;
};

TEST_F(ColumnReaderTest, NumbersArriveInHundredths) {
    runSql(
        "create table amounts (t tinyint, s smallint, i int, r real, f float, m money, "
        "sm smallmoney, n numeric(10,3), d decimal(12,2));"
        "insert into amounts values (7, -12, 123456, 0.1, 2.5, 12.34, -5.5, 12.345, 1234567.89)");
    selectRow("select t, s, i, r, f, m, sm, n, d from amounts");
    struct NumberCase {
        uint16_t datatype;
        double expected;
    };
    // A real is multiplied in single precision: 0.1f times 100 is exactly 10 there.
    const NumberCase cases[] = {
        {HAL_DT_TINYINT, 700.0},     {HAL_DT_SMALLINT, -1200.0}, {HAL_DT_INT, 12345600.0},
        {HAL_DT_REAL, 10.0},         {HAL_DT_FLOAT, 250.0},      {HAL_DT_MONEY, 1234.0},
        {HAL_DT_SMALLMONEY, -550.0}, {HAL_DT_NUMERIC, 1234.5},   {HAL_DT_DECIMAL, 123456789.0},
    };
    uint16_t column = 0;
    for (const auto& c : cases) {
        double value = -1.0;
        EXPECT_EQ(command().ReadNumberColumn(++column, c.datatype, &value, 0), 1) << c.datatype;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.datatype;
    }
    EXPECT_EQ(command().ReadNumberColumn(1, HAL_DT_REAL, nullptr, 0), 0);
}

// Both paths give the value exactly, so the test also tells them apart by the conversion the
// reader asks the library for: to text with the setting, to an 8-byte float without it.
TEST_F(ColumnReaderTest, NumericValuesGoThroughTheirTextWhenTheSettingSaysSo) {
    runSql(
        "create table prices (n numeric(10,3), p numeric(38,30));"
        "insert into prices values (12.345, 1234567.123456789012345678901234567891)");
    for (const char* setting : {"yes", "NO"}) {
        const std::string hive = scratch_.write(
            "user.reg",
            std::string("[Software\\Tarsel Decisions\\10.0\\Tarsel Zuzeriz\\Database\\HALDEN]\n"
                        "\"OverrideNumericConversion\"=\"") +
                setting + "\"\n");
        n3vtest::ScopedVariable userHive("N3V_REGISTRY_USER", hive.c_str());
        selectRow("select n, p from prices");
        const bool throughText = setting[0] == 'y';
        EXPECT_EQ(command().numericText(), throughText ? 1 : 0) << setting;
        const int32_t toText = hal_ctl_conversion_count(HAL_DT_CHAR);
        const int32_t toFloats = hal_ctl_conversion_count(HAL_DT_FLOAT);
        double value = 0.0;
        EXPECT_EQ(command().ReadNumberColumn(1, HAL_DT_NUMERIC, &value, 0), 1) << setting;
        EXPECT_DOUBLE_EQ(value, 1234.5) << setting;
        double precise = 0.0;
        EXPECT_EQ(command().ReadNumberColumn(2, HAL_DT_NUMERIC, &precise, 0), 1) << setting;
        EXPECT_EQ(precise, 1234567.123456789012345678901234567891 * 100.0) << setting;
        EXPECT_EQ(hal_ctl_conversion_count(HAL_DT_CHAR) - toText, throughText ? 2 : 0) << setting;
        EXPECT_EQ(hal_ctl_conversion_count(HAL_DT_FLOAT) - toFloats, throughText ? 0 : 2)
            << setting;
    }
}

TEST_F(ColumnReaderTest, AnUnknownNumberDatatypeReadsNothing) {
    selectRow("select 5");
    double value = -1.0;
    EXPECT_EQ(command().ReadNumberColumn(1, HAL_DT_DATETIME, &value, 0), 0);
    EXPECT_EQ(value, 0.0);
    // The value was not consumed by the refusal.
    int32_t integer = 0;
    EXPECT_EQ(command().ReadFourByteColumn(1, &integer), 1);
    EXPECT_EQ(integer, 5);
}

TEST_F(ColumnReaderTest, IntegersArriveInTheirOwnWidth) {
    runSql(
        "create table counts (b bit, s smallint, i int, big bigint, ubig unsigned bigint);"
        "insert into counts values (1, 300, -70000, 5000000000, 18000000000000000000)");
    selectRow("select b, s, i, big, ubig from counts");
    uint8_t bit = 0;
    int16_t small = 0;
    int32_t integer = 0;
    int64_t big = 0;
    uint64_t unsignedBig = 0;
    EXPECT_EQ(command().ReadOneByteColumn(1, &bit), 1);
    EXPECT_EQ(command().ReadTwoByteColumn(2, &small), 1);
    EXPECT_EQ(command().ReadFourByteColumn(3, &integer), 1);
    EXPECT_EQ(command().ReadBigIntColumn(4, &big), 1);
    EXPECT_EQ(command().ReadUBigIntColumn(5, &unsignedBig), 1);
    EXPECT_EQ(bit, 1);
    EXPECT_EQ(small, 300);
    EXPECT_EQ(integer, -70000);
    EXPECT_EQ(big, 5000000000);
    EXPECT_EQ(unsignedBig, 18000000000000000000ull);
}

TEST_F(ColumnReaderTest, DatesArriveAsDayNumbersAndAsText) {
    runSql(
        "create table events (a datetime, b datetime, c smalldatetime, d datetime);"
        "insert into events values ('2000-01-01', '2003-07-04 13:05:09', '2003-07-04 13:05', "
        "'1753-01-01 00:00:01')");
    selectRow("select a, b, c, d from events");
    uint32_t day = 0;
    HalDateRecord date{};
    EXPECT_EQ(command().ReadDateColumn(1, HAL_DT_DATETIME, &day, &date), 1);
    EXPECT_EQ(day, 2451544u);
    EXPECT_EQ(date.year, 2000);
    EXPECT_EQ(date.month, 0);
    EXPECT_EQ(date.dayOfMonth, 1);

    uint32_t dayAndSeconds[2] = {};
    EXPECT_EQ(command().ReadDateTimeColumn(2, HAL_DT_DATETIME, dayAndSeconds, nullptr), 1);
    EXPECT_EQ(dayAndSeconds[0], 2452824u);
    EXPECT_EQ(dayAndSeconds[1], 13u * 3600 + 5 * 60 + 9);

    // As text under date option 1: storage 23 holds the 19 characters.
    char text[23];
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(command().GetTextColumn(text, 3, HAL_DT_SMALLDATETIME, sizeof text), 1);
    EXPECT_STREQ(text, "2003/07/04 13:05:00");
    EXPECT_EQ(command().GetTextColumn(text, 4, HAL_DT_DATETIME, sizeof text), 1);
    EXPECT_STREQ(text, "1753/01/01 00:00:01");
}

TEST_F(ColumnReaderTest, TextsAndBinaryArriveTerminatedInsideTheirStorage) {
    runSql(
        "create table labels (name varchar(20), code binary(4), blank varchar(5));"
        "insert into labels values ('bolt', x'01ABCDEF', '')");
    selectRow("select name, code, blank from labels");
    char name[21];
    EXPECT_EQ(command().GetTextColumn(name, 1, HAL_DT_VARCHAR, sizeof name), 1);
    EXPECT_STREQ(name, "bolt");
    char hex[9];
    EXPECT_EQ(command().GetTextColumn(hex, 2, HAL_DT_BINARY, sizeof hex), 1);
    EXPECT_STREQ(hex, "01ABCDEF");
    // An empty text arrives as one blank, a value (a text of no bytes would be none).
    char blank[6] = "#####";
    EXPECT_EQ(command().GetTextColumn(blank, 3, HAL_DT_VARCHAR, sizeof blank), 1);
    EXPECT_STREQ(blank, " ");
}

TEST_F(ColumnReaderTest, ATextReadAsksForNoMoreThanItsLength) {
    runSql("create table words (w varchar(20)); insert into words values ('abcdefghij')");
    selectRow("select w from words");
    char text[4] = "###";
    EXPECT_EQ(command().GetTextColumn(text, 1, HAL_DT_VARCHAR, sizeof text), 1);
    EXPECT_STREQ(text, "abc");
    // The library kept what was not asked for.
    char rest[16] = {};
    int32_t received = 0;
    EXPECT_EQ(ct_get_data(command().handle(), 1, rest, sizeof rest, &received), HAL_END_OF_DATA);
    EXPECT_EQ(std::string(rest, static_cast<size_t>(received)), "efghij");
}

TEST_F(ColumnReaderTest, Utf16TextIsNarrowedInTheCodePageOfTheLanguage) {
    runSql(
        "create table names (u univarchar(10), w univarchar(10));"
        "insert into names values ('汉字', '一二三四五六七八九十')");
    g_languageStore.SetLanguage("ZH_CN");
    selectRow("select u, w from names");
    // Storage of univarchar(10): its 20 bytes.
    char text[20];
    EXPECT_EQ(command().GetTextColumn(text, 1, HAL_DT_UNICHAR, sizeof text), 1);
    EXPECT_EQ(std::string(text), inCodePage(936, u"汉字"));
    // Twenty bytes of two-byte characters do not fit with a terminator: nine of them do.
    EXPECT_EQ(command().GetTextColumn(text, 2, HAL_DT_UNICHAR, sizeof text), 1);
    EXPECT_EQ(std::string(text), inCodePage(936, u"一二三四五六七八九"));
}

TEST_F(ColumnReaderTest, Utf16TextStaysAsItCameWithoutAnOwnerToken) {
    runSql("create table names (u univarchar(10)); insert into names values ('ab')");
    auto connection = std::make_unique<ConnectionRecord>(nullptr);
    ASSERT_EQ(connection->AllocConnection(), 1);
    ASSERT_EQ(connection->SetLogonStrings(kServer, kDatabase, kUser, kPassword), kLegacyOk);
    ASSERT_EQ(connection->ConnectServer(connection->LogonStrings(), error_), kLegacyOk);
    ASSERT_EQ(connection->ExecuteSql("select u from names", error_, 0), kLegacyOk);
    uint16_t rows = 0;
    ASSERT_EQ(connection->FetchRowOrError(&rows, error_), kLegacyOk);
    char text[20];
    // The bytes as narrow text: "a", then the high byte of the first character ends it.
    EXPECT_EQ(connection->Command().GetTextColumn(text, 1, HAL_DT_UNICHAR, sizeof text), 1);
    EXPECT_STREQ(text, "a");
}

TEST_F(ColumnReaderTest, LongValuesArriveInPieces) {
    runSql(
        "create table memos (body text, wide unitext);"
        "insert into memos values (replace(hex(zeroblob(2500)), '00', 'xy'), "
        "'汉字汉字')");
    g_languageStore.SetLanguage("ZH_CN");
    selectRow("select body, wide from memos");
    std::string body;
    std::vector<uint32_t> pieces;
    for (int guard = 0; guard < 10; ++guard) {
        char buffer[kLongPiece + 2];
        uint32_t received = 0;
        EXPECT_EQ(command().ReadLongChunk(1, HAL_DT_TEXT, buffer, &received, kLongPiece), 1);
        EXPECT_EQ(buffer[received], '\0');
        pieces.push_back(received);
        body.append(buffer, received);
        if (received < kLongPiece) break;
    }
    EXPECT_EQ(pieces, (std::vector<uint32_t>{4098, 902}));
    std::string expected;
    for (int i = 0; i < 2500; ++i) expected += "xy";
    EXPECT_EQ(body, expected);

    char wide[kLongPiece + 2];
    uint32_t received = 0;
    EXPECT_EQ(command().ReadLongChunk(2, HAL_DT_UNITEXT, wide, &received, kLongPiece), 1);
    // The length received is in UTF-16 units; the narrow text is twice as long in 936.
    EXPECT_EQ(received, 4u);
    EXPECT_EQ(command().LongChunkBytes(), 8u);
    EXPECT_EQ(std::string(wide), inCodePage(936, u"汉字汉字"));
}

// A UTF-16 long value read as the record reader reads it: pieces of the buffer the reader offers,
// each appended with the bytes it left, until twice a piece's units fall below the bytes asked.
struct Utf16Pieces {
    std::string text;
    std::vector<uint32_t> units;  // received, piece by piece
    std::vector<uint32_t> asked;  // bytes asked of the library, piece by piece
};

Utf16Pieces readUtf16Value(CommandRecord& command, uint16_t column) {
    Utf16Pieces pieces;
    for (int guard = 0; guard < 20; ++guard) {
        char buffer[kLongPiece + 2];
        std::memset(buffer, '#', sizeof buffer);
        uint32_t received = 0;
        EXPECT_EQ(command.ReadLongChunk(column, HAL_DT_UNITEXT, buffer, &received, kLongPiece), 1);
        const uint32_t bytes = command.LongChunkBytes();
        EXPECT_LE(bytes, kLongPiece);
        EXPECT_EQ(buffer[bytes], '\0');
        pieces.text.append(buffer, bytes);
        pieces.units.push_back(received);
        pieces.asked.push_back(command.LongChunkAsked());
        if (received * 2 < command.LongChunkAsked()) break;
    }
    return pieces;
}

TEST_F(ColumnReaderTest, LongUtf16TextArrivesWholeInTheLanguagesCodePage) {
    // 3000 characters of three bytes each in UTF-8 and two in 936; characters outside 1252; a
    // pair cut by the end of the first UTF-8 piece (1366 units), and one by the end of the first
    // 1252 piece (2049 units).
    runSql(
        "create table wide (han unitext, mixed unitext, cut unitext, cut1252 unitext);"
        "insert into wide values (replace(hex(zeroblob(3000)), '00', '汉'),"
        " replace(hex(zeroblob(1500)), '00', 'é€汉'),"
        " replace(hex(zeroblob(1365)), '00', 'a') || '😀' || 'bcd',"
        " replace(hex(zeroblob(2048)), '00', 'a') || '😀' || 'bcd')");
    std::u16string han(3000, u'汉');
    std::u16string mixed;
    for (int i = 0; i < 1500; ++i) mixed += u"é€汉";
    const std::u16string cut = std::u16string(1365, u'a') + u"😀bcd";
    const std::u16string cut1252 = std::u16string(2048, u'a') + u"😀bcd";
    struct Case {
        const char* language;
        uint32_t codePage;
        uint16_t column;
        const std::u16string& value;
        std::vector<uint32_t> units;
        std::vector<uint32_t> asked;
    };
    const Case cases[] = {
        {"ZH", 65001, 1, han, {1366, 1366, 268}, {2732, 2732, 2732}},
        {"ZH_CN", 936, 1, han, {2049, 951}, {4098, 4098}},
        {"EN", 1252, 2, mixed, {2049, 2049, 402}, {4098, 4098, 4098}},
        // The half of the pair held back takes the room of one unit in the next UTF-8 piece.
        {"ZH", 65001, 3, cut, {1366, 4}, {2732, 2730}},
        {"EN", 1252, 4, cut1252, {2049, 4}, {4098, 4098}},
    };
    for (const auto& c : cases) {
        g_languageStore.SetLanguage(c.language);
        selectRow("select han, mixed, cut, cut1252 from wide");
        const Utf16Pieces pieces = readUtf16Value(command(), c.column);
        EXPECT_EQ(pieces.text, inCodePage(c.codePage, c.value)) << c.language << " " << c.column;
        EXPECT_EQ(pieces.units, c.units) << c.language << " " << c.column;
        EXPECT_EQ(pieces.asked, c.asked) << c.language << " " << c.column;
    }
}

TEST_F(ColumnReaderTest, NullsAreNoValues) {
    runSql(
        "create table empty (i int, f float, m money, n numeric(5,1), d datetime, s smalldatetime,"
        " t varchar(5), b binary(2), l text, big bigint);"
        "insert into empty values (null, null, null, null, null, null, null, null, null, null)");
    selectRow("select i, f, m, n, d, s, t, b, l, big from empty");
    int32_t integer = 9;
    double number = 9.0;
    uint32_t day = 9;
    uint32_t dayAndSeconds[2] = {9, 9};
    char text[8] = "#######";
    char piece[kLongPiece + 2];
    uint32_t received = 9;
    int64_t big = 9;
    EXPECT_EQ(command().ReadFourByteColumn(1, &integer), 0);
    EXPECT_EQ(command().ReadNumberColumn(2, HAL_DT_FLOAT, &number, 0), 0);
    EXPECT_EQ(number, 0.0);
    EXPECT_EQ(command().ReadNumberColumn(3, HAL_DT_MONEY, &number, 0), 0);
    EXPECT_EQ(command().ReadNumberColumn(4, HAL_DT_NUMERIC, &number, 0), 0);
    EXPECT_EQ(command().ReadDateColumn(5, HAL_DT_DATETIME, &day, nullptr), 0);
    EXPECT_EQ(day, 9u);
    EXPECT_EQ(command().ReadDateTimeColumn(6, HAL_DT_SMALLDATETIME, dayAndSeconds, nullptr), 0);
    EXPECT_EQ(command().GetTextColumn(text, 7, HAL_DT_VARCHAR, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(command().GetTextColumn(text, 8, HAL_DT_BINARY, 5), 0);
    EXPECT_STREQ(text, "");
    command().ReadLongChunk(9, HAL_DT_TEXT, piece, &received, kLongPiece);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(command().ReadBigIntColumn(10, &big), 0);
}

}  // namespace
}  // namespace legacytest
