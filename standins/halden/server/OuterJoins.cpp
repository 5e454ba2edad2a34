// OuterJoins.cpp - conjuncts, outer-join pairs and the FROM list that replaces them.
#include "OuterJoins.h"

#include <strings.h>

#include "SqlTranslator.h"

namespace halden {
namespace {

// Outer joins written as WHERE operators are turned into explicit LEFT or FULL OUTER JOIN text.
// The WHERE is cut into conjuncts, a conjunct with an outer-join operator is read into a pair of
// table keys and a condition, and the pairs then decide the order and the ON clauses of a new FROM
// list. Conjuncts are index ranges into the token list, so that list must stay unchanged while
// they are in use; pairs hold copies of their tokens. Nothing is kept between calls, and failures
// come back as false with a server message.
bool isOuterJoinOperator(const Token& token) {
    return token.kind == TokenKind::Operator &&
           (token.text == "*=" || token.text == "=*" || token.text == "*=*");
}

// Table keys match without regard to case, so `T1` in the WHERE finds `t1` in the FROM.
bool sameKey(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Appends the pieces in source order. `a = 1 AND (b = 2 AND c = 3)` gives three ranges, the inner
// two without their parentheses; `a = 1 AND (b = 2 OR c = 3)` gives two.
void splitConjuncts(const TokenList& tokens, size_t begin, size_t end,
                    std::vector<TokenRange>& out) {
    // AND binds closer than OR: with an OR at this level the whole is one conjunct.
    if (findTopLevelWord(tokens, begin, end, {"or"}) != kNoToken) {
        out.push_back({begin, end});
        return;
    }
    std::vector<TokenRange> pieces;
    int depth = 0, caseDepth = 0;
    bool between = false;
    size_t start = begin;
    for (size_t i = begin; i < end; ++i) {
        const Token& token = tokens[i];
        if (token.isPunctuation('(')) ++depth;
        if (token.isPunctuation(')')) --depth;
        // Words inside parentheses are passed over here; a group is looked at again by the
        // recursion below.
        if (depth != 0) continue;
        if (token.isWord("case")) ++caseDepth;
        // The test on caseDepth keeps an END without a CASE from pushing the count below zero.
        if (token.isWord("end") && caseDepth > 0) --caseDepth;
        if (token.isWord("between")) between = true;
        if (!token.isWord("and") || caseDepth > 0) continue;
        // In `x BETWEEN 1 AND 5 AND y = 2` the first AND clears the flag and the second one cuts.
        if (between) {
            between = false;
            continue;
        }
        pieces.push_back({start, i});
        start = i + 1;
    }
    pieces.push_back({start, end});
    for (const TokenRange& piece : pieces) {
        // The opening parenthesis must close at the very last token: `(a + 1) * (b)` also starts
        // with one but is no group. A group starting with SELECT stays whole too, since its ANDs
        // belong to the subquery.
        bool grouped = !piece.empty() && tokens[piece.begin].isPunctuation('(') &&
                       closingParenthesis(tokens, piece.begin, piece.end) == piece.end - 1;
        // A group whose own top level has an OR stays whole, parentheses and all.
        if (grouped && !(piece.begin + 1 < piece.end && tokens[piece.begin + 1].isWord("select")) &&
            findTopLevelWord(tokens, piece.begin + 1, piece.end - 1, {"or"}) == kNoToken) {
            splitConjuncts(tokens, piece.begin + 1, piece.end - 1, out);
            continue;
        }
        out.push_back(piece);
    }
}

}  // namespace

// An empty clause still gives one range, an empty one, so callers must be ready for it.
std::vector<TokenRange> whereConjuncts(const TokenList& tokens, size_t begin, size_t end) {
    std::vector<TokenRange> conjuncts;
    splitConjuncts(tokens, begin, end, conjuncts);
    return conjuncts;
}

// For `(a.x *= b.y)` a topLevel search finds nothing, while a search at any depth returns the
// operator's index. Depth counts from `begin`, so a range starting inside a group treats that
// group as top level.
size_t findOuterJoinOperator(const TokenList& tokens, size_t begin, size_t end, bool topLevel) {
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        if (tokens[i].isPunctuation('(')) ++depth;
        if (tokens[i].isPunctuation(')')) --depth;
        if ((depth == 0 || !topLevel) && isOuterJoinOperator(tokens[i])) return i;
    }
    return kNoToken;
}

// The conjunct must hold an operator outside parentheses, because tokens[op] is read even for the
// error text. On false the pair may be partly filled and is not to be used.
bool readOuterJoinPair(const TokenList& tokens, TokenRange conjunct, OuterJoinPair& pair,
                       ServerMessage& error) {
    size_t op = findOuterJoinOperator(tokens, conjunct.begin, conjunct.end, true);
    ObjectName left, right;
    // Both names must have exactly two parts and together fill the conjunct up to its ends, so `x
    // *= b.y` and `a.x *= b.y + 1` are refused.
    bool columns = readObjectName(tokens, conjunct.begin, op, left) && left.end == op &&
                   left.parts.size() == 2 && readObjectName(tokens, op + 1, conjunct.end, right) &&
                   right.end == conjunct.end && right.parts.size() == 2;
    if (!columns) {
        error = translationError("An outer join joins two columns: incorrect syntax near '" +
                                 tokens[op].text + "'.");
        return false;
    }
    const std::string& text = tokens[op].text;
    pair.full = text == "*=*";
    // `a.x *= b.y` preserves a and makes b inner; `a.x =* b.y` does the reverse. For `*=*` the
    // left table takes the preserved place, which then only decides the order of the tables, as a
    // full join keeps the rows of both.
    pair.preserved = text == "=*" ? right.parts[0] : left.parts[0];
    pair.inner = text == "=*" ? left.parts[0] : right.parts[0];
    pair.condition.assign(tokens.begin() + static_cast<std::ptrdiff_t>(left.begin),
                          tokens.begin() + static_cast<std::ptrdiff_t>(left.end));
    pair.condition.push_back(operatorToken("="));
    pair.condition.insert(pair.condition.end(),
                          tokens.begin() + static_cast<std::ptrdiff_t>(right.begin),
                          tokens.begin() + static_cast<std::ptrdiff_t>(right.end));
    // The condition will follow ON or AND, so its first token needs a space before it whatever the
    // source had.
    pair.condition.front().spaceBefore = true;
    if (sameKey(pair.preserved, pair.inner)) {
        error = translationError("An outer join joins two tables: incorrect syntax near '" + text +
                                 "'.");
        return false;
    }
    return true;
}

bool buildOuterJoinFrom(const std::vector<FromEntry>& entries,
                        const std::vector<OuterJoinPair>& pairs,
                        const InnerRestrictions& restrictions, TokenList& from, bool& reordered,
                        ServerMessage& error) {
    auto indexOf = [&](const std::string& key) -> size_t {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (sameKey(entries[i].key, key)) return i;
        }
        return kNoToken;
    };
    // What is gathered for a table on the right side of a join, indexed like `entries`. The
    // pointers lead into the caller's `pairs` and live only for this call.
    struct Inner {
        bool full = false;
        std::vector<size_t> needs;  // the tables its ON names besides itself
        std::vector<const OuterJoinPair*> pairs;
    };
    std::vector<Inner> inner(entries.size());
    std::vector<bool> isInner(entries.size(), false);
    for (const OuterJoinPair& pair : pairs) {
        size_t preserved = indexOf(pair.preserved), joined = indexOf(pair.inner);
        if (preserved == kNoToken || joined == kNoToken) {
            error = translationError("An outer join joins tables of its own FROM: '" +
                                     (preserved == kNoToken ? pair.preserved : pair.inner) +
                                     "' is none of them.");
            return false;
        }
        // A table is joined once, under a single LEFT or FULL keyword, so its pairs have to agree
        // on which.
        if (isInner[joined] && inner[joined].full != pair.full) {
            error = translationError("The outer joins of table '" + pair.inner +
                                     "' mix full and one-sided joins.");
            return false;
        }
        isInner[joined] = true;
        inner[joined].full = pair.full;
        inner[joined].needs.push_back(preserved);
        inner[joined].pairs.push_back(&pair);
    }
    std::vector<bool> placed(entries.size(), false);
    std::vector<size_t> order;
    // Tables that are inner in no pair go first. SQLite joins a FROM list from left to right, so
    // an ON can name any table before it.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (isInner[i]) continue;
        placed[i] = true;
        order.push_back(i);
    }
    size_t plainCount = order.size();
    // Each round places the first unplaced table whose needs are all met, or fails, so the loop
    // ends. With entries c, b, a and the pairs a *= b and b *= c, a is placed first, then b, then
    // c.
    while (order.size() < entries.size()) {
        size_t next = kNoToken;
        for (size_t i = 0; i < entries.size() && next == kNoToken; ++i) {
            if (placed[i]) continue;
            bool ready = true;
            for (size_t need : inner[i].needs) ready = ready && placed[need];
            if (ready) next = i;
        }
        // Pairs such as a *= b with b *= a wait for each other, so neither becomes ready; this can
        // also happen after other tables were placed.
        if (next == kNoToken || plainCount == 0) {
            error = translationError(
                "The query's outer joins form a circle: no table keeps "
                "all its rows.");
            return false;
        }
        placed[next] = true;
        order.push_back(next);
    }
    reordered = false;
    // A moved table matters to the caller because SELECT * lists columns in FROM order.
    for (size_t i = 0; i < order.size(); ++i) reordered = reordered || order[i] != i;
    // All failing returns lie above, so a refused query leaves `from` and `reordered` as they
    // were.
    from.clear();
    for (size_t position = 0; position < order.size(); ++position) {
        size_t i = order[position];
        // Plain tables all come before the inner ones, so a comma is only written between two
        // plain tables.
        if (position > 0 && !isInner[i]) from.push_back(punctuationToken(','));
        if (isInner[i]) {
            from.push_back(wordToken(inner[i].full ? "FULL" : "LEFT"));
            from.push_back(wordToken("OUTER"));
            from.push_back(wordToken("JOIN"));
        }
        size_t first = from.size();
        from.insert(from.end(), entries[i].tokens.begin(), entries[i].tokens.end());
        if (first < from.size()) from[first].spaceBefore = true;
        // Plain tables get no ON, so a restriction filed under a plain table's key is not written
        // anywhere in the list.
        if (!isInner[i]) continue;
        from.push_back(wordToken("ON"));
        for (size_t k = 0; k < inner[i].pairs.size(); ++k) {
            if (k > 0) from.push_back(wordToken("AND"));
            from.insert(from.end(), inner[i].pairs[k]->condition.begin(),
                        inner[i].pairs[k]->condition.end());
        }
        // The map orders its keys by case, so a lookup could miss a key written differently; the
        // scan with sameKey takes every spelling.
        for (const auto& [key, conditions] : restrictions) {
            if (!sameKey(key, entries[i].key)) continue;
            for (const TokenList& condition : conditions) {
                from.push_back(wordToken("AND"));
                // The parentheses keep an OR inside a restriction from splitting the ON: `a.x =
                // b.y AND (b.z = 1 OR b.z = 2)`.
                from.push_back(punctuationToken('('));
                from.insert(from.end(), condition.begin(), condition.end());
                from.push_back(punctuationToken(')'));
            }
        }
    }
    return true;
}

}  // namespace halden
