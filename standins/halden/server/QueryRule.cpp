// QueryRule.cpp - a recursive reader of SELECT, INSERT, UPDATE, DELETE and CREATE INDEX that
// copies their tokens, rewriting FROM lists, WHERE clauses and subqueries as it goes.
#include "QueryRule.h"

#include <strings.h>

#include "ExactNumbers.h"
#include "OuterJoins.h"
#include "QueryScope.h"
#include "ServerFunctions.h"
#include "Session.h"
#include "halden/client.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

// What an expression does with `*=`, `=*` and `*=*`. Refuse makes them a syntax error; AsEquality
// writes `=` and is used for the WHERE conditions that were not moved into a join.
enum class OuterJoinUse { Refuse, AsEquality };
// Whether the expression is a list of items that are grouped or made distinct: texts among them
// are, without their trailing blanks.
enum class Grouping { None, Items };

constexpr std::string_view kJoinWords[] = {"natural", "left",  "right", "full",
                                           "inner",   "cross", "outer", "join"};
// Words that follow a table or an expression without being its alias. Without them, `from t where`
// would name the table `where`, and the `end` of a CASE would become a column's alias.
constexpr std::string_view kNotAliases[] = {
    "where",     "group", "order", "having",   "union",      "join",   "left",  "right",
    "full",      "inner", "cross", "natural",  "on",         "using",  "limit", "except",
    "intersect", "set",   "outer", "holdlock", "noholdlock", "shared", "end",   "null",
    "and",       "or",    "not",   "from",     "as",         "asc",    "desc",  "is"};
constexpr std::string_view kTableHints[] = {"holdlock", "noholdlock", "shared"};

// One comma-separated entry of a FROM, already translated. Rebuilding the FROM for `*=` joins
// needs entries that are single tables, which is why `single` is recorded.
struct FromItem {
    TokenList tokens;
    bool single = true;  // one table reference, no JOIN
    size_t ref = 0;      // its index in the scope, for a single one
};

bool isSelectStart(const Token& token) {
    return token.isWord("select") || token.isWord("with");
}

// Whether a name right after this token can be an alias: it can after `price` or after the
// parenthesis of `count(*)`, but not after the operator in `a + b`.
bool endsExpression(const Token& token) {
    switch (token.kind) {
        case TokenKind::Word:
        case TokenKind::BracketedName:
        case TokenKind::Number:
        case TokenKind::String:
        case TokenKind::DoubleQuoted:
        case TokenKind::HexNumber:
        case TokenKind::Parameter:
            return true;
        default:
            return token.isPunctuation(')');
    }
}

// Reads `in_` by index and appends the translation to output lists, so the input never changes
// while it is read. Ranges are half open: `begin` belongs to them and `end` does not. The readers
// return false with `error_` set, and an object serves one statement.
class QueryTranslator {
  public:
    QueryTranslator(TranslationContext& context, ServerMessage& error)
        : context_(context), error_(error), in_(context.tokens) {}

    bool run() {
        TokenList out;
        if (!statement(out)) return false;
        // The tokens are replaced only after the whole statement is translated. Other parts of the
        // context, such as nullable tables and added parameters, may already have changed when a
        // translation fails.
        context_.tokens = std::move(out);
        return true;
    }

  private:
    TranslationContext& context_;
    ServerMessage& error_;
    // A copy of its own: token indexes and references into it stay valid through the whole run,
    // while the result is built elsewhere.
    const TokenList in_;
    // Names defined by WITH clauses, which resolveTableName needs to tell them from tables of the
    // catalog. They are kept until the statement ends.
    LocalNames local_;

    bool fail(const std::string& text) {
        error_ = translationError(text);
        return false;
    }
    bool syntaxError(size_t at) { return fail(syntaxErrorNear(in_, at)); }

    void copy(size_t begin, size_t end, TokenList& out) const {
        out.insert(out.end(), in_.begin() + static_cast<std::ptrdiff_t>(begin),
                   in_.begin() + static_cast<std::ptrdiff_t>(end));
    }

    bool statement(TokenList& out) {
        size_t end = in_.size();
        if (end == 0) return true;
        const Token& first = in_[0];
        // Only the outermost query is read with `hints` true, because its select list alone
        // describes the columns the client receives. Subqueries, WITH queries and the SELECT of an
        // INSERT pass false.
        if (first.isWord("select")) return select(0, end, out, true, nullptr);
        if (first.isWord("with")) return withQuery(0, end, out, true);
        if (first.isWord("insert")) return insert(out);
        if (first.isWord("update")) return update(out);
        if (first.isWord("delete")) return remove(out);
        if (first.isWord("create")) return createIndex(out);
        // Other statements still go through the expression rewriter, but without tables whose
        // column types it could look up.
        return expression(0, end, out, nullptr, OuterJoinUse::Refuse);
    }

    // WITH [RECURSIVE] name [(columns)] AS (select) [, ...] followed by a SELECT.
    bool withQuery(size_t at, size_t end, TokenList& out, bool hints) {
        size_t i = at + 1;
        if (i < end && in_[i].isWord("recursive")) ++i;
        // The names first: each query of the clause may read the others.
        for (size_t k = i; k < end; ++k) {
            if (isNameToken(in_[k]) && k + 1 < end &&
                (in_[k + 1].isWord("as") || in_[k + 1].isPunctuation('(')) &&
                (in_[k - 1].isWord("with") || in_[k - 1].isWord("recursive") ||
                 in_[k - 1].isPunctuation(',')))
                local_.insert(nameOf(in_[k]));
        }
        copy(at, i, out);
        while (i < end) {
            size_t as = i;
            while (as < end && !in_[as].isWord("as")) ++as;
            if (as + 1 >= end || !in_[as + 1].isPunctuation('(')) return syntaxError(as);
            // The name, its column list and `AS (` are copied as written; the query inside the
            // parentheses is translated as a SELECT of its own.
            copy(i, as + 2, out);
            size_t close = closingParenthesis(in_, as + 1, end);
            if (close == kNoToken) return syntaxError(as + 1);
            if (!select(as + 2, close, out, false, nullptr)) return false;
            out.push_back(in_[close]);
            i = close + 1;
            if (i < end && in_[i].isPunctuation(',')) {
                out.push_back(in_[i++]);
                continue;
            }
            break;
        }
        if (i >= end || !in_[i].isWord("select")) return syntaxError(i);
        return select(i, end, out, hints, nullptr);
    }

    // A SELECT with its UNION, INTERSECT and EXCEPT parts; the first part's columns are the
    // result's.
    bool select(size_t begin, size_t end, TokenList& out, bool hints, Scope* outer) {
        if (begin < end && in_[begin].isWord("with")) return withQuery(begin, end, out, hints);
        size_t part = begin;
        bool first = true;
        while (true) {
            // The search starts after the part's own SELECT and looks at the top level, so a UNION
            // inside a subquery does not split this query.
            size_t next = findTopLevelWord(in_, part + 1, end, {"union", "intersect", "except"});
            size_t partEnd = next == kNoToken ? end : next;
            if (!selectCore(part, partEnd, out, hints && first, outer)) return false;
            if (next == kNoToken) return true;
            size_t i = next;
            out.push_back(in_[i++]);
            if (i < end && in_[i].isWord("all")) out.push_back(in_[i++]);
            if (i >= end || !in_[i].isWord("select")) return syntaxError(i);
            part = i;
            first = false;
        }
    }

    bool selectCore(size_t begin, size_t end, TokenList& out, bool hints, Scope* outer) {
        if (begin >= end || !in_[begin].isWord("select")) return syntaxError(begin);
        // The array follows the order in which SQL writes these clauses. The check below relies on
        // that order, and later code relies on the positions: 0 is FROM, 1 is WHERE, and those
        // from 2 on are copied in a loop.
        size_t clauses[] = {
            findTopLevelWord(in_, begin + 1, end, {"from"}),
            findTopLevelWord(in_, begin + 1, end, {"where"}),
            findTopLevelWord(in_, begin + 1, end, {"group"}),
            findTopLevelWord(in_, begin + 1, end, {"having"}),
            findTopLevelWord(in_, begin + 1, end, {"order"}),
            findTopLevelWord(in_, begin + 1, end, {"limit"}),
        };
        // A clause ends where the nearest later clause starts, or at the end of the query. In
        // `select a from t order by a`, the FROM ends at `order`, since WHERE, GROUP and HAVING
        // are absent.
        auto clauseEnd = [&](size_t from) {
            size_t nearest = end;
            for (size_t position : clauses) {
                if (position != kNoToken && position > from && position < nearest)
                    nearest = position;
            }
            return nearest;
        };
        // The clauses in their one order: a clause out of it would be moved silently.
        size_t previous = begin;
        for (size_t position : clauses) {
            if (position == kNoToken) continue;
            if (position < previous) return syntaxError(position);
            previous = position;
        }
        size_t fromAt = clauses[0], whereAt = clauses[1];
        size_t listBegin = begin + 1;
        if (listBegin < end && (in_[listBegin].isWord("distinct") || in_[listBegin].isWord("all")))
            ++listBegin;
        size_t listEnd = clauseEnd(begin);

        Scope scope;
        // Links to the enclosing query, so that a correlated subquery can resolve the outer
        // query's columns.
        scope.outer = outer;
        std::vector<FromItem> items;
        // The FROM is read before the select list, although it is written after it: expanding a
        // star and inferring types need the tables in the scope.
        if (fromAt != kNoToken && !fromClause(fromAt + 1, clauseEnd(fromAt), scope, items))
            return false;

        std::vector<TokenRange> conjuncts;
        std::vector<OuterJoinPair> pairs;
        std::vector<bool> joined;
        if (whereAt != kNoToken) {
            conjuncts = whereConjuncts(in_, whereAt + 1, clauseEnd(whereAt));
            // `joined[k]` marks a condition that has moved into the FROM and must not appear in
            // the WHERE again. For `from a, b where a.x *= b.x and b.y = 1 and a.z = 2`, the first
            // becomes an outer-join pair, the second a restriction of that join, and only `a.z =
            // 2` stays.
            joined.assign(conjuncts.size(), false);
            for (size_t k = 0; k < conjuncts.size(); ++k) {
                if (findOuterJoinOperator(in_, conjuncts[k].begin, conjuncts[k].end, true) ==
                    kNoToken)
                    continue;
                OuterJoinPair pair;
                if (!readOuterJoinPair(in_, conjuncts[k], pair, error_)) return false;
                pairs.push_back(std::move(pair));
                joined[k] = true;
            }
        }
        // A restriction on one inner table alone is part of its join.
        InnerRestrictions restrictions;
        // Left in the WHERE, `b.y = 1` would remove the rows in which b has no match, since b.y is
        // null there, and so undo the outer join. As part of the join it merely limits which rows
        // of b match.
        for (size_t k = 0; k < conjuncts.size() && !pairs.empty(); ++k) {
            if (joined[k]) continue;
            std::optional<std::string> table = soleTableOf(conjuncts[k], scope);
            if (!table || !isInnerTable(*table, pairs)) continue;
            TokenList condition;
            if (!expression(conjuncts[k].begin, conjuncts[k].end, condition, &scope,
                            OuterJoinUse::Refuse))
                return false;
            restrictions[*table].push_back(std::move(condition));
            joined[k] = true;
        }
        TokenList from;
        // Set when the rebuilt FROM lists the tables in another order than written. A star must
        // then be spelled out, or its columns would follow the new order.
        bool reordered = false;
        if (!pairs.empty()) {
            std::vector<FromEntry> entries;
            for (const FromItem& item : items) {
                if (!item.single)
                    return fail("Outer joins of the WHERE cannot be mixed with JOIN in the FROM.");
                entries.push_back({scope.refs[item.ref].key, item.tokens});
            }
            if (!buildOuterJoinFrom(entries, pairs, restrictions, from, reordered, error_))
                return false;
            // The inner table may lack a row, so its columns can be null in the result. In a full
            // join this holds for the other table as well.
            for (const OuterJoinPair& pair : pairs) {
                markNullable(scope.find(pair.inner));
                if (pair.full) markNullable(scope.find(pair.preserved));
            }
        } else {
            for (size_t k = 0; k < items.size(); ++k) {
                if (k > 0) from.push_back(punctuationToken(','));
                from.insert(from.end(), items[k].tokens.begin(), items[k].tokens.end());
            }
        }

        copy(begin, listBegin, out);
        bool distinct = listBegin > begin + 1 && in_[begin + 1].isWord("distinct");
        if (!selectList(listBegin, listEnd, out, scope, hints, reordered, distinct)) return false;
        if (fromAt != kNoToken) {
            out.push_back(in_[fromAt]);
            out.insert(out.end(), from.begin(), from.end());
        }
        // The WHERE word is written only if a condition remains: `where a.x *= b.x` alone moves
        // into the FROM and leaves no WHERE at all.
        if (whereAt != kNoToken) {
            TokenList where;
            for (size_t k = 0; k < conjuncts.size(); ++k) {
                if (joined[k]) continue;
                if (!where.empty()) where.push_back(wordToken("AND"));
                if (!expression(conjuncts[k].begin, conjuncts[k].end, where, &scope,
                                OuterJoinUse::AsEquality))
                    return false;
            }
            if (!where.empty()) {
                out.push_back(in_[whereAt]);
                out.insert(out.end(), where.begin(), where.end());
            }
        }
        // GROUP, HAVING, ORDER and LIMIT. The BY of a GROUP is copied here so that the expression
        // starts at the first grouped item, where splitting at commas gives whole items.
        for (size_t c = 2; c < std::size(clauses); ++c) {
            size_t at = clauses[c];
            if (at == kNoToken) continue;
            out.push_back(in_[at]);
            size_t from = at + 1;
            bool groupBy = c == 2 && from < in_.size() && in_[from].isWord("by");
            if (groupBy) out.push_back(in_[from++]);
            if (!expression(from, clauseEnd(at), out, &scope, OuterJoinUse::Refuse,
                            groupBy ? Grouping::Items : Grouping::None))
                return false;
        }
        return true;
    }

    // Tables of full joins do not count: both of their sides keep unmatched rows, so a restriction
    // moved into the join would no longer remove any.
    static bool isInnerTable(const std::string& key, const std::vector<OuterJoinPair>& pairs) {
        for (const OuterJoinPair& pair : pairs) {
            if (!pair.full && strcasecmp(pair.inner.c_str(), key.c_str()) == 0) return true;
        }
        return false;
    }

    // The one table of the scope whose columns the conjunct reads, when it reads one table's
    // alone; nothing when it reads several, none, a subquery or a name it cannot place.
    std::optional<std::string> soleTableOf(TokenRange conjunct, Scope& scope) {
        // Words of a condition that are not columns; without this list each would be looked up as
        // one and the condition would count as unplaceable.
        constexpr std::string_view kWords[] = {"and",  "or",      "not",  "null",   "is",
                                               "like", "between", "in",   "escape", "case",
                                               "when", "then",    "else", "end"};
        std::optional<std::string> found;
        // Accepts the first table and any repetition of it, and returns false as soon as a second
        // table appears.
        auto note = [&](const std::string& key) {
            if (found && strcasecmp(found->c_str(), key.c_str()) != 0) return false;
            found = key;
            return true;
        };
        for (size_t i = conjunct.begin; i < conjunct.end; ++i) {
            const Token& token = in_[i];
            if (token.isPunctuation('(') && i + 1 < conjunct.end && isSelectStart(in_[i + 1]))
                return std::nullopt;
            if (!isNameToken(token) || isOneOfWords(token, kWords)) continue;
            ObjectName name;
            if (!readObjectName(in_, i, conjunct.end, name)) return std::nullopt;
            // readObjectName may take several tokens, as for `b.y`; the loop's own increment then
            // moves on to the token after the name.
            i = name.end - 1;
            // A function's name is passed over, but its arguments are still examined: `upper(b.y)
            // = 'X'` reads table b alone.
            if (name.end < conjunct.end && in_[name.end].isPunctuation('(')) continue;  // a call
            if (name.parts.size() > 2) return std::nullopt;
            std::optional<std::string> key;
            for (TableRef& ref : scope.refs) {
                // A name with a table part is matched against the tables' keys, and a bare one
                // against their columns. A bare name found in two tables is ambiguous, so the
                // condition stays in the WHERE.
                bool named = name.parts.size() == 2
                                 ? strcasecmp(ref.key.c_str(), name.parts[0].c_str()) == 0
                                 : hasColumn(ref, name.object());
                if (!named) continue;
                if (key) return std::nullopt;  // more than one table has it
                key = ref.key;
            }
            if (!key || !note(*key)) return std::nullopt;
        }
        return found;
    }

    bool hasColumn(TableRef& ref, const std::string& column) {
        for (const ColumnInfo& info : columnsOf(context_, ref)) {
            if (strcasecmp(info.name.c_str(), column.c_str()) == 0) return true;
        }
        return false;
    }

    void markNullable(const TableRef* ref) {
        // Accepts null, as the lookup of a table in the scope may find none. Derived tables are
        // passed over, since the set is keyed by schema and table name.
        if (ref != nullptr && !ref->derived)
            context_.nullableTables.insert(ref->schema + "." + ref->table);
    }

    bool fromClause(size_t begin, size_t end, Scope& scope, std::vector<FromItem>& items) {
        for (const TokenRange& range : splitAtCommas(in_, begin, end)) {
            FromItem item;
            size_t at = range.begin;
            // The index that the entry's first table will get. Tables joined to it follow
            // directly, so the entry owns the references from here to the end of the scope.
            item.ref = scope.refs.size();
            bool outerItem = false;
            if (!tableReference(at, range.end, scope, item.tokens)) return false;
            while (at < range.end) {
                size_t words = at;
                // Collects words such as `left outer join` up to and including JOIN. If there are
                // none, or the run ends without JOIN, the entry is not valid and the check below
                // refuses it.
                while (at < range.end && isOneOfWords(in_[at], kJoinWords)) {
                    bool join = in_[at].isWord("join");
                    item.tokens.push_back(in_[at++]);
                    if (join) break;
                }
                if (at == words || !item.tokens.back().isWord("join")) return syntaxError(at);
                item.single = false;
                // An outer join written in the FROM: every table of the item may lack a row.
                for (size_t w = words; w < at; ++w) {
                    if (isOneOfWords(in_[w], {"left", "right", "full"})) outerItem = true;
                }
                if (!tableReference(at, range.end, scope, item.tokens)) return false;
                if (at < range.end && in_[at].isWord("on")) {
                    item.tokens.push_back(in_[at++]);
                    size_t onEnd = at;
                    // The ON condition runs to the next join word outside parentheses.
                    // Parenthesized parts are stepped over whole, so a JOIN inside a subquery does
                    // not end it.
                    while (onEnd < range.end && !isOneOfWords(in_[onEnd], kJoinWords)) {
                        if (in_[onEnd].isPunctuation('(')) {
                            onEnd = closingParenthesis(in_, onEnd, range.end);
                            if (onEnd == kNoToken) return syntaxError(at);
                        }
                        ++onEnd;
                    }
                    // The scope already holds the table just joined and those before it, so the
                    // condition can use columns of both sides.
                    if (!expression(at, onEnd, item.tokens, &scope, OuterJoinUse::Refuse))
                        return false;
                    at = onEnd;
                } else if (at < range.end && in_[at].isWord("using")) {
                    size_t close =
                        at + 1 < range.end ? closingParenthesis(in_, at + 1, range.end) : kNoToken;
                    if (close == kNoToken) return syntaxError(at);
                    copy(at, close + 1, item.tokens);
                    at = close + 1;
                }
            }
            // An entry is placed after FROM or a comma, so its first token asks for a blank before
            // it.
            if (!item.tokens.empty()) item.tokens.front().spaceBefore = true;
            if (outerItem) {
                for (size_t k = item.ref; k < scope.refs.size(); ++k) markNullable(&scope.refs[k]);
            }
            items.push_back(std::move(item));
        }
        return true;
    }

    // One table of a FROM, with its alias: its tokens go to `out`, its reference to the scope.
    bool tableReference(size_t& at, size_t end, Scope& scope, TokenList& out) {
        TableRef ref;
        if (at >= end) return syntaxError(at);
        if (in_[at].isPunctuation('(')) {
            size_t close = closingParenthesis(in_, at, end);
            if (close == kNoToken || at + 1 >= close || !isSelectStart(in_[at + 1]))
                return syntaxError(at);
            ref.tokens.push_back(punctuationToken('('));
            ref.tokens.front().spaceBefore = true;
            // The subquery receives the scope around this query and not this query's own, so it
            // cannot see the tables next to it in the FROM.
            if (!select(at + 1, close, ref.tokens, false, scope.outer)) return false;
            ref.tokens.push_back(punctuationToken(')'));
            ref.derived = true;
            at = close + 1;
        } else {
            ObjectName name;
            if (!readObjectName(in_, at, end, name)) return syntaxError(at);
            // Table names are resolved here, with the names of WITH clauses taken into account.
            // The tokens of the resolved reference go to the output in place of the written name.
            if (!resolveTableName(context_, name, local_, ref, error_)) return false;
            at = name.end;
        }
        if (at < end && in_[at].isWord("as")) {
            // After AS an alias is required. The AS itself is not copied; the alias simply follows
            // the table.
            if (at + 1 >= end || !isNameToken(in_[at + 1])) return syntaxError(at + 1);
            ++at;
        }
        if (at < end && isNameToken(in_[at]) && !isOneOfWords(in_[at], kNotAliases)) {
            // With an alias the table is known by it alone: the key is what qualified columns and
            // `t.*` are compared with.
            ref.key = nameOf(in_[at]);
            ref.tokens.push_back(identifierToken(ref.key));
            ++at;
        }
        while (at < end && isOneOfWords(in_[at], kTableHints)) ++at;  // locking: the engine's own
        // The tokens must be copied before the reference is moved into the scope, because the move
        // leaves `ref` without them.
        out.insert(out.end(), ref.tokens.begin(), ref.tokens.end());
        scope.refs.push_back(std::move(ref));
        return true;
    }

    // One item of a select list, taken apart: `expression` is the range without the alias, and an
    // empty `starTable` with `star` set stands for all tables.
    struct SelectItem {
        TokenRange expression;
        std::optional<std::string> alias;
        bool star = false;
        std::string starTable;  // for table.*
    };

    SelectItem readSelectItem(TokenRange range) const {
        SelectItem item{range, std::nullopt, false, {}};
        size_t n = range.end - range.begin;
        // Reads the first token without a check, so the range must not be empty; selectList
        // refuses empty items before calling.
        const Token& first = in_[range.begin];
        if (n == 1 && first.kind == TokenKind::Operator && first.text == "*") {
            item.star = true;
            return item;
        }
        if (n == 3 && isNameToken(first) && in_[range.begin + 1].isPunctuation('.') &&
            in_[range.begin + 2].text == "*") {
            item.star = true;
            item.starTable = nameOf(first);
            return item;
        }
        // name = expression
        if (n > 2 && isNameToken(first) && in_[range.begin + 1].kind == TokenKind::Operator &&
            in_[range.begin + 1].text == "=") {
            // In `total = price * qty` the alias is `total` and the expression starts at the third
            // token. The item is later written in the form `price * qty AS total`.
            item.alias = nameOf(first);
            item.expression = {range.begin + 2, range.end};
            return item;
        }
        const Token& last = in_[range.end - 1];
        // Covers `price AS p` and `price p`. The second form needs a token before the name that
        // can end an expression: in `t.price` the point before `price` cannot, so nothing is taken
        // for an alias.
        if (n >= 2 && isNameToken(last) && !isOneOfWords(last, kNotAliases)) {
            const Token& before = in_[range.end - 2];
            if (before.isWord("as")) {
                item.alias = nameOf(last);
                item.expression = {range.begin, range.end - 2};
            } else if (endsExpression(before) && !before.isPunctuation('.') &&
                       !isOneOfWords(before, kNotAliases)) {
                item.alias = nameOf(last);
                item.expression = {range.begin, range.end - 1};
            }
        }
        return item;
    }

    bool isPlainColumn(TokenRange range) const {
        ObjectName name;
        // True for `price` and `t.price` when nothing else is in the range. NULL reads like a name
        // but is a literal, so it is excluded.
        return readObjectName(in_, range.begin, range.end, name) && name.end == range.end &&
               name.parts.size() <= 2 &&
               !(range.end - range.begin == 1 && in_[range.begin].isWord("null"));
    }

    // The columns a star stands for: all tables of the FROM, or the one named.
    bool starColumns(Scope& scope, const SelectItem& item,
                     std::vector<std::pair<const TableRef*, std::string>>& columns) {
        for (TableRef& ref : scope.refs) {
            if (!item.starTable.empty() && strcasecmp(ref.key.c_str(), item.starTable.c_str()) != 0)
                continue;
            // A subquery's columns are not listed here, so the star cannot be counted. `columns`
            // may already hold those of earlier tables when this returns false.
            if (ref.derived) return false;
            for (const ColumnInfo& column : columnsOf(context_, ref))
                columns.push_back({&ref, column.name});
        }
        return true;
    }

    bool selectList(size_t begin, size_t end, TokenList& out, Scope& scope, bool hints,
                    bool expandStars, bool distinct) {
        std::vector<ResultColumnHint> columns;
        // Hints belong to columns by position, so they are of use only while the position of each
        // column is known.
        bool known = hints;
        std::vector<TokenRange> ranges = splitAtCommas(in_, begin, end);
        for (size_t k = 0; k < ranges.size(); ++k) {
            if (ranges[k].empty()) return syntaxError(ranges[k].begin);
            if (k > 0) out.push_back(punctuationToken(','));
            SelectItem item = readSelectItem(ranges[k]);
            if (item.star) {
                std::vector<std::pair<const TableRef*, std::string>> stars;
                bool counted = starColumns(scope, item, stars);
                if (expandStars) {
                    if (!counted) return fail("'*' cannot be expanded over a subquery here.");
                    for (size_t s = 0; s < stars.size(); ++s) {
                        if (s > 0) out.push_back(punctuationToken(','));
                        // Each column is written with its table's key: a star over a(x, y) and
                        // b(x) becomes `a.x, a.y, b.x`, which also keeps the two x columns apart.
                        out.push_back(identifierToken(stars[s].first->key));
                        out.push_back(punctuationToken('.'));
                        out.push_back(identifierToken(stars[s].second));
                        out.back().spaceBefore = false;
                    }
                } else {
                    copy(item.expression.begin, item.expression.end, out);
                }
                // After a star that cannot be counted, the positions of later columns are unknown,
                // and the hints for the whole list are given up.
                known = known && counted;
                // The columns of a star get empty hints, as plain columns do; they just keep the
                // later hints in place.
                columns.resize(columns.size() + stars.size());
                continue;
            }
            if (!expression(item.expression.begin, item.expression.end, out, &scope,
                            OuterJoinUse::Refuse, distinct ? Grouping::Items : Grouping::None))
                return false;
            if (item.alias) {
                out.push_back(wordToken("AS"));
                out.push_back(identifierToken(*item.alias));
            }
            ResultColumnHint hint;
            // A plain column keeps an empty hint. For a computed one the hint carries the alias,
            // or an empty name when there is none, and the inferred type.
            if (!isPlainColumn(item.expression)) {
                hint.name = item.alias.value_or("");
                if (known)
                    hint.type = inferExpressionType(context_, in_, item.expression.begin,
                                                    item.expression.end, scope);
            }
            columns.push_back(std::move(hint));
        }
        if (known) context_.columns = std::move(columns);
        return true;
    }

    // Copies an expression, translating its subqueries and the outer-join operators an OR
    // holds, giving convert the declared type of a date-time value, putting the exact forms in
    // place of arithmetic and sums of exact numbers, and giving comparisons (and grouped items)
    // the types of their operands.
    bool expression(size_t begin, size_t end, TokenList& out, Scope* scope, OuterJoinUse use,
                    Grouping grouping = Grouping::None) {
        // An empty scope stands in for a missing one, so type lookups always have something to
        // search. Subqueries still receive the original pointer, which may be null.
        Scope empty;
        Scope& types = scope != nullptr ? *scope : empty;
        ExpressionEdits edits;
        // The edits are worked out over the whole range before anything is copied. They are keyed
        // by the index of the input token, so output that grows or shrinks does not disturb them.
        findConcatenations(context_, in_, begin, end, types, edits.concatenations);
        findExactArithmetic(context_, in_, begin, end, types, edits.exact);
        if (!editTypedComparisons(context_, in_, begin, end, types, edits.exact, error_))
            return false;
        if (grouping == Grouping::Items) {
            // Each item is handled by itself, because grouping and DISTINCT compare item by item
            // and the commas belong to none of them.
            for (const TokenRange& item : splitAtCommas(in_, begin, end))
                editTextCollation(context_, in_, item.begin, item.end, types, edits.exact);
        }
        auto emit = [&out](const std::map<size_t, TokenList>& at, size_t i) {
            auto found = at.find(i);
            if (found != at.end())
                out.insert(out.end(), found->second.begin(), found->second.end());
        };
        // copyUnit may move `i` to the end of a longer unit. For a subquery at tokens 5 to 9, the
        // edits before token 5 are written first and those after token 9 last, so they enclose the
        // whole unit.
        for (size_t i = begin; i < end; ++i) {
            emit(edits.exact.before, i);
            if (!copyUnit(i, begin, end, out, scope, types, use, edits)) return false;
            emit(edits.exact.after, i);
        }
        return true;
    }

    struct ExpressionEdits {
        std::set<size_t> concatenations;
        TokenEdits exact;
    };

    // Copies the token at `i`, or the unit that starts there (a subquery, a convert call),
    // leaving `i` at the unit's last token.
    bool copyUnit(size_t& i, size_t begin, size_t end, TokenList& out, Scope* scope, Scope& types,
                  OuterJoinUse use, const ExpressionEdits& edits) {
        const Token& token = in_[i];
        // The found concatenations are written with `||`, the engine's operator for joining texts;
        // its `+` adds numbers. Since this test comes first, a concatenation wins over other edits
        // of the same token.
        if (edits.concatenations.count(i) > 0) {
            out.push_back(operatorToken("||"));
            return true;
        }
        if (auto replaced = edits.exact.replaced.find(i); replaced != edits.exact.replaced.end()) {
            out.insert(out.end(), replaced->second.begin(), replaced->second.end());
            return true;
        }
        // The subquery is translated as a SELECT of its own, with the current scope as its outer
        // one. `i` ends on the closing parenthesis, so the loop does not copy the inside again.
        if (token.isPunctuation('(') && i + 1 < end && isSelectStart(in_[i + 1])) {
            size_t close = closingParenthesis(in_, i, end);
            if (close == kNoToken) return syntaxError(i);
            out.push_back(token);
            if (!select(i + 1, close, out, false, scope)) return false;
            out.push_back(in_[close]);
            i = close;
            return true;
        }
        if (token.kind == TokenKind::Operator &&
            (token.text == "*=" || token.text == "=*" || token.text == "*=*")) {
            if (use == OuterJoinUse::Refuse) return syntaxError(i);
            out.push_back(operatorToken("="));
            return true;
        }
        // A name is taken for a function when a parenthesis follows and no point stands before it.
        bool call = i + 1 < end && in_[i + 1].isPunctuation('(') &&
                    !(i > begin && in_[i - 1].isPunctuation('.'));
        if (call && token.isWord("convert")) return convertCall(i, end, out, scope, types, use);
        if (call && token.isWord("object_id")) attachNamedDatabase(i + 2, end);
        // This and the next line replace the function's name alone. The parenthesis and the
        // arguments are copied by the following steps of the loop, with their own edits.
        if (call && exactSummary(i, end, types, out)) return true;
        if (call && renameCall(token, out)) return true;
        out.push_back(token);
        return true;
    }

    // sum and avg of exact numbers are the exact aggregates.
    bool exactSummary(size_t i, size_t end, Scope& types, TokenList& out) {
        bool sum = in_[i].isWord("sum");
        if (!sum && !in_[i].isWord("avg")) return false;
        size_t close = closingParenthesis(in_, i + 1, end);
        if (close == kNoToken) return false;
        size_t first = i + 2;
        if (first < close && (in_[first].isWord("distinct") || in_[first].isWord("all"))) ++first;
        // The type is inferred from the argument without its DISTINCT or ALL. If it is unknown or
        // not exact, the call keeps the engine's own sum or avg.
        std::optional<ColumnType> operand = inferExpressionType(context_, in_, first, close, types);
        if (!operand || !isExactDatatype(operand->datatype)) return false;
        out.push_back(wordToken(sum ? kExactSum : kExactAverage));
        out.back().spaceBefore = in_[i].spaceBefore;
        return true;
    }

    bool renameCall(const Token& token, TokenList& out) const {
        for (const RenamedFunction& renamed : kRenamedFunctions) {
            if (!token.isWord(renamed.name)) continue;
            out.push_back(wordToken(renamed.engineName));
            out.back().spaceBefore = token.spaceBefore;
            return true;
        }
        return false;
    }

    bool convertCall(size_t& i, size_t end, TokenList& out, Scope* scope, Scope& types,
                     OuterJoinUse use) {
        size_t close = closingParenthesis(in_, i + 1, end);
        if (close == kNoToken) return syntaxError(i + 1);
        std::vector<TokenRange> args = splitAtCommas(in_, i + 2, close);
        out.push_back(in_[i]);
        out.push_back(in_[i + 1]);
        for (size_t k = 0; k < args.size(); ++k) {
            if (k > 0) out.push_back(punctuationToken(','));
            // Each argument is translated as an expression of its own and finds its own edits,
            // because the caller's loop skips the inside of this call.
            if (!expression(args[k].begin, args[k].end, out, scope, use)) return false;
        }
        if (args.size() == 2 || args.size() == 3) {
            std::optional<ColumnType> source =
                inferExpressionType(context_, in_, args[1].begin, args[1].end, types);
            bool date = source && (source->datatype == HAL_DT_DATETIME ||
                                   source->datatype == HAL_DT_SMALLDATETIME);
            if (date) {
                // The type's name must come fourth. `convert(varchar(30), d)` has no style, so
                // NULL takes the third place; `convert(varchar(30), d, 101)` gets just the name
                // added. Both date types are passed as `datetime`.
                if (args.size() == 2) {
                    out.push_back(punctuationToken(','));
                    out.push_back(wordToken("NULL"));
                }
                out.push_back(punctuationToken(','));
                out.push_back(
                    context_.options.literalsInText
                        ? stringToken("datetime")
                        : parameterToken(context_.addParameter(Value::ofText("datetime"))));
            }
        }
        out.push_back(in_[close]);
        i = close;
        return true;
    }

    // object_id('db.owner.name') reads another database's catalog while the statement runs,
    // when nothing can be attached any more: attach it now.
    void attachNamedDatabase(size_t at, size_t end) {
        if (at >= end || in_[at].kind != TokenKind::Parameter) return;
        // The parameter's token is one character followed by a number counted from 1, so the third
        // parameter is at index 2.
        const Value& value = context_.parameters[std::stoul(in_[at].text.substr(1)) - 1];
        size_t point = value.bytes.find('.');
        // Two points are needed for a database part: `db.owner.name` and `db..name` have one,
        // `owner.name` does not. Messages from attaching are dropped, so a failure here does not
        // refuse the statement.
        if (point == std::string::npos || value.bytes.find('.', point + 1) == std::string::npos)
            return;
        CollectedMessages ignored;
        context_.session.schemaFor(value.bytes.substr(0, point), ignored);
    }

    // INSERT [INTO] table [(columns)] VALUES ... | SELECT ...
    bool insert(TokenList& out) {
        size_t end = in_.size();
        size_t i = 1;
        out.push_back(in_[0]);
        // The output always has INTO, whether or not the statement wrote it.
        if (i < end && in_[i].isWord("into"))
            out.push_back(in_[i++]);
        else
            out.push_back(wordToken("INTO"));
        Scope scope;
        if (!targetTable(i, end, scope, out)) return false;
        if (i < end && in_[i].isPunctuation('(')) {
            size_t close = closingParenthesis(in_, i, end);
            if (close == kNoToken) return syntaxError(i);
            // The column list is copied unchanged, since it holds names of the target's columns
            // and nothing to translate.
            copy(i, close + 1, out);
            i = close + 1;
        }
        if (i < end && isSelectStart(in_[i])) return select(i, end, out, false, nullptr);
        // VALUES and its rows go through the expression rewriter with the target table in the
        // scope.
        return expression(i, end, out, &scope, OuterJoinUse::Refuse);
    }

    // Resolves the table that is changed, writes its mapped name and puts it first in the scope.
    // No alias is read, so `i` ends right after the name.
    bool targetTable(size_t& i, size_t end, Scope& scope, TokenList& out) {
        ObjectName name;
        if (!readObjectName(in_, i, end, name)) return syntaxError(i);
        TableRef ref;
        if (!resolveTableName(context_, name, local_, ref, error_)) return false;
        i = name.end;
        out.insert(out.end(), ref.tokens.begin(), ref.tokens.end());
        scope.refs.push_back(std::move(ref));
        return true;
    }

    // UPDATE table SET ... [FROM ...] [WHERE ...]
    bool update(TokenList& out) {
        size_t end = in_.size();
        size_t i = 1;
        out.push_back(in_[0]);
        Scope scope;
        if (!targetTable(i, end, scope, out)) return false;
        if (i >= end || !in_[i].isWord("set")) return syntaxError(i);
        size_t fromAt = findTopLevelWord(in_, i, end, {"from"});
        size_t whereAt = findTopLevelWord(in_, i, end, {"where"});
        // The SET list ends at FROM when there is one, else at WHERE, else at the end of the
        // statement.
        size_t setEnd = fromAt != kNoToken ? fromAt : whereAt != kNoToken ? whereAt : end;
        out.push_back(in_[i]);
        // The scope holds just the target table while the SET list is translated; the tables of
        // the FROM are added below, before the WHERE.
        if (!expression(i + 1, setEnd, out, &scope, OuterJoinUse::Refuse)) return false;
        if (fromAt != kNoToken) {
            std::vector<FromItem> items;
            size_t fromEnd = whereAt != kNoToken ? whereAt : end;
            if (!fromClause(fromAt + 1, fromEnd, scope, items)) return false;
            out.push_back(in_[fromAt]);
            for (size_t k = 0; k < items.size(); ++k) {
                if (k > 0) out.push_back(punctuationToken(','));
                out.insert(out.end(), items[k].tokens.begin(), items[k].tokens.end());
            }
        }
        if (whereAt == kNoToken) return true;
        out.push_back(in_[whereAt]);
        // The outer-join operators are refused here: the conversion into joins is done for the
        // WHERE of a SELECT only.
        return expression(whereAt + 1, end, out, &scope, OuterJoinUse::Refuse);
    }

    // DELETE [FROM] table [WHERE ...]
    bool remove(TokenList& out) {
        size_t end = in_.size();
        size_t i = 1;
        out.push_back(in_[0]);
        // As with INTO above, the output always has FROM, so `delete t` becomes `DELETE FROM t`
        // with the table's name mapped.
        if (i < end && in_[i].isWord("from"))
            out.push_back(in_[i++]);
        else
            out.push_back(wordToken("FROM"));
        Scope scope;
        if (!targetTable(i, end, scope, out)) return false;
        // What follows the table, normally the WHERE, is translated as one expression over the
        // target's columns.
        return expression(i, end, out, &scope, OuterJoinUse::Refuse);
    }

    // CREATE [UNIQUE] INDEX name ON table (columns): the table's name is mapped.
    bool createIndex(TokenList& out) {
        size_t end = in_.size();
        size_t on = findTopLevelWord(in_, 1, end, {"on"});
        bool index = (in_.size() > 1 && in_[1].isWord("index")) ||
                     (in_.size() > 2 && in_[1].isWord("unique") && in_[2].isWord("index"));
        // Other CREATE statements also arrive here. They have no index table to map and pass
        // through the expression rewriter without a scope.
        if (!index || on == kNoToken) return expression(0, end, out, nullptr, OuterJoinUse::Refuse);
        copy(0, on + 1, out);
        size_t i = on + 1;
        Scope scope;
        if (!targetTable(i, end, scope, out)) return false;
        // The column list after the table is copied as it is.
        copy(i, end, out);
        return true;
    }
};

}  // namespace

bool QueryRule::apply(TranslationContext& context, ServerMessage& error) const {
    // A new translator for each statement, so WITH names and positions do not carry over from one
    // to the next.
    return QueryTranslator(context, error).run();
}

}  // namespace halden
