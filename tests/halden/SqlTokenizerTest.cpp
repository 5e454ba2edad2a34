// SqlTokenizerTest.cpp - the tokens the translation step works on: the dialect's literals and
// operators come out whole, and the tokens give back the text exactly.
#include <gtest/gtest.h>

#include "server/SqlTokenizer.h"

namespace halden {
namespace {

struct TokenCase {
    const char* text;
    TokenKind kind;
};

const TokenCase kSingleTokens[] = {
    {"orders", TokenKind::Word},
    {"[order details]", TokenKind::BracketedName},
    {"\"Jan 5, 2020\"", TokenKind::DoubleQuoted},
    {"'O''Brien'", TokenKind::String},
    {"100.", TokenKind::Number},
    {"5.e-002", TokenKind::Number},
    {".5", TokenKind::Number},
    {"12", TokenKind::Number},
    {"0x0A1B", TokenKind::HexNumber},
    {"@custid", TokenKind::Variable},
    {"@@rowcount", TokenKind::Variable},
    {"*=", TokenKind::Operator},
    {"=*", TokenKind::Operator},
    {"*=*", TokenKind::Operator},
    {"!=", TokenKind::Operator},
    {"<>", TokenKind::Operator},
    {">=", TokenKind::Operator},
    {"-- to the end", TokenKind::Comment},
    {"/* a\nb */", TokenKind::Comment},
    {"'unterminated", TokenKind::Unknown},
    {"?", TokenKind::Parameter},
};

TEST(SqlTokenizer, DialectFormsAreSingleTokens) {
    for (const TokenCase& c : kSingleTokens) {
        TokenList tokens = tokenize(c.text);
        ASSERT_EQ(tokens.size(), 1u) << c.text;
        EXPECT_EQ(tokens[0].kind, c.kind) << c.text;
        EXPECT_EQ(tokens[0].text, c.text);
    }
}

TEST(SqlTokenizer, TokensJoinBackToTheStatement) {
    const char* statement =
        "SELECT a.name, user_name (a.uid) FROM sales.dbo.orders a WHERE b.id=*a.id AND x*=y AND "
        "amount >= 100. AND d = \"Jan 5 2020 10:00\" AND n LIKE 'AB%C_' -- done\n";
    TokenList tokens = tokenize(statement);
    EXPECT_EQ(joinTokens(tokens), statement);
    TokenList words = significantTokens(tokens);
    ASSERT_GE(words.size(), 14u);
    EXPECT_TRUE(words[0].isWord("select"));
    EXPECT_EQ(words[12].text, "sales");
    EXPECT_TRUE(words[13].isPunctuation('.'));
}

TEST(SqlTokenizer, UnquotedTextUndoublesQuotes) {
    EXPECT_EQ(unquotedText(tokenize("'O''Brien'")[0]), "O'Brien");
    EXPECT_EQ(unquotedText(tokenize("\"say \"\"hi\"\"\"")[0]), "say \"hi\"");
    EXPECT_EQ(unquotedText(tokenize("[order details]")[0]), "order details");
}

TEST(SqlTokenizer, BatchesSplitAtTopLevelSemicolons) {
    std::vector<TokenList> statements =
        splitStatements(tokenize("select 1; select ';' ; ;  -- c\n; insert x"));
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(joinTokens(statements[0]), "select 1");
    EXPECT_EQ(joinTokens(statements[1]), " select ';' ");
    EXPECT_EQ(joinTokens(statements[2]), " insert x");
}

}  // namespace
}  // namespace halden
