// QueryScope.h - what the query rule knows while it rewrites one SELECT: the tables of its FROM
// (with the names the rest of the query calls them by, and their columns), and the enclosing
// query's scope for correlated names.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ColumnType.h"
#include "DialectTokens.h"
#include "SqlTranslator.h"

namespace halden {

struct ColumnInfo {
    std::string name;
    std::optional<ColumnType> type;
};

struct TableRef {
    std::string key;       // the alias, or the object's name: what column names are qualified by
    bool derived = false;  // a subquery or a WITH name: no catalog columns
    std::string schema;    // of a table or view
    std::string table;
    TokenList tokens;  // the reference as SQLite reads it, alias included
    std::optional<std::vector<ColumnInfo>> columns;
};

struct Scope {
    std::vector<TableRef> refs;
    Scope* outer = nullptr;

    const TableRef* find(const std::string& key) const;
};

// Names the statement's WITH clauses define; they are no catalog objects.
using LocalNames = std::set<std::string>;

// Tokens no additive expression runs across: commas, comparisons, logical and clause words.
bool endsAdditiveRun(const Token& token);

// Resolves a table name of a FROM: checks the object exists in its database with the owner
// written (or one the user may omit: its own or dbo's), and gives the tokens SQLite reads
// (the bare name in the current database, schema.name in an attached one).
bool resolveTableName(TranslationContext& context, const ObjectName& name,
                      const LocalNames& localNames, TableRef& ref, ServerMessage& error);

// The columns of a table or view, with their declared types (loaded once).
const std::vector<ColumnInfo>& columnsOf(TranslationContext& context, TableRef& ref);

// The type of the expression [begin, end), when it can be known before the statement runs.
std::optional<ColumnType> inferExpressionType(TranslationContext& context, const TokenList& tokens,
                                              size_t begin, size_t end, Scope& scope);

// Changes to an expression's tokens, by the index of the token they go before, in place of or
// after. The exact forms of arithmetic put their function's name before an operation's first
// token, make its operator a comma and close it (after the quotient's scale) after its last
// token; a comparison of texts puts its right operand in parentheses with the text collation.
struct TokenEdits {
    std::map<size_t, TokenList> before;    // emitted before the token
    std::map<size_t, TokenList> replaced;  // emitted in place of the operator token
    std::map<size_t, TokenList> after;     // emitted after the token
};

// The operations of [begin, end) whose operands are exact numbers (numeric, decimal, money) and
// whose result is one, at every depth but subqueries'.
void findExactArithmetic(TranslationContext& context, const TokenList& tokens, size_t begin,
                         size_t end, Scope& scope, TokenEdits& rewrites);

// The comparisons of [begin, end) (=, <>, <, >, <= and >=, BETWEEN and IN) at every depth but
// subqueries': a text literal compared with a date-time becomes the date-time's stored text
// (false with the server's conversion message when it is no date of that type), and texts
// compare without their trailing blanks.
bool editTypedComparisons(TranslationContext& context, const TokenList& tokens, size_t begin,
                          size_t end, Scope& scope, TokenEdits& edits, ServerMessage& error);

// A text expression (not a plain column, whose collation does it) in parentheses with the text
// collation: grouped or made distinct without its trailing blanks.
void editTextCollation(TranslationContext& context, const TokenList& tokens, size_t begin,
                       size_t end, Scope& scope, TokenEdits& edits);

// The '+' operators of [begin, end) that join texts (the server's concatenation, which SQLite
// writes '||'): those with a text on either side, within every parenthesized part but
// subqueries, which have their own.
void findConcatenations(TranslationContext& context, const TokenList& tokens, size_t begin,
                        size_t end, Scope& scope, std::set<size_t>& operators);

}  // namespace halden
