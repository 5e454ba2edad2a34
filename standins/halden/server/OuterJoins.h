// OuterJoins.h - the server's outer joins written in a WHERE (a.x *= b.y, a.x =* b.y,
// a.x *=* b.y) as SQLite's joins: each pair in a top-level conjunct makes its inner table an
// outer join's right side, all pairs of one inner table share its ON, and the tables no pair
// makes inner stay as they were written.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DialectTokens.h"
#include "ServerMessage.h"

namespace halden {

// The conjuncts of a WHERE clause: split at its top-level ANDs (not the AND of a BETWEEN, nor
// one inside CASE), parenthesized groups without a top-level OR split further.
std::vector<TokenRange> whereConjuncts(const TokenList& tokens, size_t begin, size_t end);

// Where the first outer-join operator of [begin, end) is, outside parentheses only or at any
// depth; kNoToken when none.
size_t findOuterJoinOperator(const TokenList& tokens, size_t begin, size_t end, bool topLevel);

struct OuterJoinPair {
    std::string preserved;  // the key of the table whose rows all stay
    std::string inner;      // the key of the table joined to it
    bool full = false;
    TokenList condition;  // left = right
};

// A conjunct "alias.column op alias.column" with an outer-join operator; false with a server
// message for an operator in any other form.
bool readOuterJoinPair(const TokenList& tokens, TokenRange conjunct, OuterJoinPair& pair,
                       ServerMessage& error);

struct FromEntry {
    std::string key;
    TokenList tokens;  // the table reference as SQLite reads it
};

// The restrictions of the WHERE on an inner table alone, by the table's key: they belong to its
// join (its rows that fail them are no match, and the preserved rows stay), as an outer join's
// meaning requires; already translated.
using InnerRestrictions = std::map<std::string, std::vector<TokenList>>;

// The FROM list that makes the pairs joins: the tables no pair joins in their order, then each
// inner table once every table its ON names is there, its ON holding its pairs' conditions and
// its restrictions. `reordered` says whether a table moved.
bool buildOuterJoinFrom(const std::vector<FromEntry>& entries,
                        const std::vector<OuterJoinPair>& pairs,
                        const InnerRestrictions& restrictions, TokenList& from, bool& reordered,
                        ServerMessage& error);

}  // namespace halden
