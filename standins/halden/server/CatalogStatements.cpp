// CatalogStatements.cpp - each catalog statement in one savepoint: the engine's own statement
// (the table, the view) and the catalog rows that describe it go in together or not at all.
#include "CatalogStatements.h"

#include "Catalog.h"
#include "DialectTokens.h"
#include "ExactNumbers.h"
#include "LiteralRule.h"
#include "ProcedureDefinition.h"
#include "ServerFunctions.h"
#include "Session.h"
#include "SqlTranslator.h"
#include "StoredValues.h"
#include "halden/client.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

// Carries out CREATE, DROP, GRANT and REVOKE on the session's SQLite connection and records the
// results in the catalog. run() picks a method by the first two words; table, view, procedure,
// drop and permission work goes through inSavepoint, where a method that returns false has its
// changes rolled back. The methods walk one shared token list by index: reading a name leaves its
// end position, where the next step goes on. Creating a table or view checks first, then changes
// the engine, then writes the object row, whose id the column rows need.
constexpr std::string_view kColumnConstraintWords[] = {
    "null", "not", "default", "primary", "unique", "check", "references", "constraint", "collate"};
constexpr std::string_view kTableConstraintWords[] = {"constraint", "primary", "unique", "foreign",
                                                      "check"};

class CatalogStatement {
  public:
    CatalogStatement(const TokenList& statement, Session& session, MessageSink& messages)
        : raw_(statement),
          tokens_(significantTokens(statement)),
          session_(session),
          messages_(messages),
          writes_(session) {}

    // Chooses by the first two significant words only; the chosen method checks the rest.
    // NotCatalogStatement is returned before anything has been executed or reported here, so the
    // caller can still treat the statement as an ordinary one.
    CatalogOutcome run() {
        // The tests below and refuse(1) read tokens 0 and 1, so a shorter statement has to leave
        // here.
        if (tokens_.size() < 2) return CatalogOutcome::NotCatalogStatement;
        const Token& verb = tokens_[0];
        const Token& noun = tokens_[1];
        if (verb.isWord("create")) {
            if (noun.isWord("table")) return inSavepoint([this] { return createTable(); });
            if (noun.isWord("view")) return inSavepoint([this] { return createView(); });
            if (noun.isWord("proc") || noun.isWord("procedure"))
                return inSavepoint([this] { return createProcedure(); });
            // No savepoint here: createDatabase works through the server object and executes
            // nothing itself on the session's connection, so a rollback on that connection would
            // have nothing of its own to undo.
            if (noun.isWord("database")) return finish(createDatabase());
            if (isOneOfWords(noun, {"trigger", "temp", "temporary", "virtual"}))
                return finish(refuse(1));
            // Other things to create, such as an index, are left to the caller, in contrast to the
            // kinds refused just above.
            return CatalogOutcome::NotCatalogStatement;
        }
        if (verb.isWord("drop") && isOneOfWords(noun, {"table", "view", "proc", "procedure"}))
            return inSavepoint([this] { return drop(); });
        if (verb.isWord("grant") || verb.isWord("revoke"))
            return inSavepoint([this] { return grantOrRevoke(); });
        if (verb.isWord("alter")) return finish(refuse(1));
        return CatalogOutcome::NotCatalogStatement;
    }

  private:
    // A reference to the caller's list, which must outlive this object. Only writtenText reads it;
    // parsing uses tokens_, whose indexes do not match positions in this list.
    const TokenList& raw_;
    TokenList tokens_;
    Session& session_;
    MessageSink& messages_;
    // No method touches this member: its lifetime is its use. It is held from the constructor
    // until the object goes away, so it spans the whole of run(), including the release or
    // rollback of the savepoint.
    Session::CatalogWrites writes_;

    // Returns false so that a caller can report and fail in one return statement. That false
    // travels up to inSavepoint or finish, which turn it into the Failed outcome without sending
    // another message.
    bool error(int32_t number, const std::string& text) {
        messages_.serverMessage(statementError(number, text));
        return false;
    }
    // The position may equal the token count, which is how callers report a statement that ends
    // too early.
    bool syntax(size_t at) {
        return error(message::kTranslationFailed, syntaxErrorNear(tokens_, at));
    }
    // The mask reduces an extended SQLite code to its primary one: 2067, a unique constraint
    // violation, becomes 19, the general constraint code. sqlite3_errcode tells of the latest call
    // on the connection, so call this before anything else uses the handle.
    bool engineFailed(const std::string& reason) {
        return error(message::kSqlErrorBase + (sqlite3_errcode(session_.handle()) & 0xFF), reason);
    }

    CatalogOutcome finish(bool succeeded) {
        return succeeded ? CatalogOutcome::Succeeded : CatalogOutcome::Failed;
    }

    // The work returns true to keep its changes and false, with its message already sent, to undo
    // them. Savepoints nest, so this works inside a transaction the session has open as well as
    // outside one; outside one, the release commits.
    template <typename Work>
    CatalogOutcome inSavepoint(Work work) {
        std::string reason;
        if (!executeStatements(session_.handle(), "SAVEPOINT catalog_statement", reason)) {
            engineFailed(reason);
            return CatalogOutcome::Failed;
        }
        bool succeeded = work();
        // ROLLBACK TO undoes the changes but leaves the savepoint itself on SQLite's stack, so a
        // RELEASE has to follow it.
        const char* end = succeeded ? "RELEASE catalog_statement"
                                    : "ROLLBACK TO catalog_statement; RELEASE catalog_statement";
        // A failing end is reported only if the work had succeeded; otherwise the client already
        // has the message that explains the failure. A release that fails turns success into
        // failure, because the changes were not kept.
        if (!executeStatements(session_.handle(), end, reason) && succeeded) {
            engineFailed(reason);
            succeeded = false;
        }
        return finish(succeeded);
    }

    // The position names the token quoted after the verb, so "alter table t" is refused as 'alter
    // table'. It must be a valid index; run() has made sure of index 1.
    bool refuse(size_t at) {
        return error(message::kTranslationFailed, "This server keeps its catalog itself: '" +
                                                      tokens_[0].text + " " + tokens_[at].text +
                                                      "' is not supported.");
    }

    // recordView passes the same schema name to declaredColumns, so the catalog rows and the
    // engine's own description come from one database.
    Catalog catalog() { return session_.catalog("main"); }

    // The text of the statement as sent, for syscomments.
    std::string writtenText() const {
        // Joins the raw tokens, so comments and inner line breaks survive, and trims only the
        // ends. For two blanks, "ab" and a blank, start is 2 and last is 3, giving a length of 2.
        // Text of nothing but blanks has no start and yields an empty string.
        std::string text = joinTokens(raw_);
        size_t start = text.find_first_not_of(" \t\r\n");
        size_t last = text.find_last_not_of(" \t\r\n");
        return start == std::string::npos ? "" : text.substr(start, last - start + 1);
    }

    // The name of a new object: in the current database, owned by the user creating it.
    bool newObjectName(size_t at, ObjectName& name) {
        // On success name.end is the index of the first token after the name, where the callers go
        // on parsing. A database or owner left out passes the checks below; one written out must
        // match the session.
        if (!readObjectName(tokens_, at, tokens_.size(), name)) return syntax(at);
        if (!name.database().empty() && name.database() != session_.currentDatabase())
            return error(message::kPermissionDenied,
                         "Objects are created in the current database; '" + name.written() +
                             "' is in another.");
        if (!name.owner().empty() && name.owner() != session_.user().name)
            return error(message::kPermissionDenied,
                         "Objects are created with their creator as owner; '" + name.written() +
                             "' names another.");
        std::string reason;
        // The lookup goes by name alone, without a type, so tables, views and procedures share one
        // set of names: a view cannot take the name of an existing table.
        if (catalog().findObject(name.object(), reason))
            return error(message::kObjectExists, "There is already an object named '" +
                                                     name.object() + "' in the database.");
        return true;
    }

    // For statements that return no rows: a single step must end in SQLITE_DONE, so a statement
    // that produced a row would count as failed. Only one statement may be passed at a time, since
    // SQLite prepares just the first of a text.
    bool execute(const TokenList& statement) {
        std::string reason;
        StatementHandle prepared =
            prepareStatement(session_.handle(), joinSignificant(statement), reason);
        if (prepared == nullptr) return engineFailed(reason);
        if (sqlite3_step(prepared.get()) != SQLITE_DONE)
            return engineFailed(sqlite3_errmsg(session_.handle()));
        return true;
    }

    // A literal of a definition as SQLite keeps it.
    Token definitionToken(const Token& token) {
        // SQLite takes double quotes as the mark of an identifier and 0x digits as an integer, so
        // both kinds of literal are rewritten before they reach it. Other tokens pass unchanged.
        if (token.kind == TokenKind::DoubleQuoted) return stringToken(doubleQuotedValue(token));
        if (token.kind == TokenKind::HexNumber) return engineBinaryLiteral(token.text);
        return token;
    }

    // What columnDefinition learns about a column, kept until the table exists and its catalog
    // rows and triggers can be made. A column is nullable unless NOT NULL or PRIMARY is met.
    struct ColumnDefinition {
        std::string name;
        ColumnType type;
        bool nullable = true;
    };

    // One column's definition: its name, its type as written, and its constraints with
    // defaults that are no literal put in parentheses, as SQLite wants them.
    bool columnDefinition(const TokenRange& range, TokenList& out, ColumnDefinition& column) {
        // One index moves over the name, the type and then the constraints. readDeclaredType
        // advances it past the type, so typeStart up to i is then the type as written.
        size_t i = range.begin;
        if (!isNameToken(tokens_[i])) return syntax(i);
        column.name = nameOf(tokens_[i]);
        out.push_back(identifierToken(column.name));
        size_t typeStart = ++i;
        std::string written;
        if (!readDeclaredType(tokens_, i, range.end, column.type, written))
            return error(message::kUnknownType,
                         "Unknown datatype '" + written + "' of column '" + column.name + "'.");
        writeEngineType(typeStart, i, column.type, out);
        bool notNullWritten = false;
        while (i < range.end) {
            const Token& token = tokens_[i];
            // Refused before the table is created, so the engine never sees the word.
            if (token.isWord("identity"))
                return error(message::kTranslationFailed,
                             "Identity columns are not supported: near '" + token.text + "'.");
            // Only notes the fact. Neither this test nor the next one moves the index, so the
            // words themselves are still copied by the general step at the end of the loop.
            if (token.isWord("not") && i + 1 < range.end && tokens_[i + 1].isWord("null")) {
                column.nullable = false;
                notNullWritten = true;
            }
            // SQLite admits nulls in primary keys other than INTEGER PRIMARY KEY, so the key word
            // alone would not keep them out. With notNullWritten still false, "code char(4)
            // primary key" gets NOT NULL appended after the loop.
            if (token.isWord("primary")) column.nullable = false;
            // SQLite takes only a bare table name after REFERENCES, so a database or owner prefix
            // is dropped: dbo.orders(id) becomes orders, and the loop then copies (id) as ordinary
            // tokens.
            if (token.isWord("references")) {
                out.push_back(token);
                ObjectName target;
                if (!readObjectName(tokens_, i + 1, range.end, target)) return syntax(i + 1);
                out.push_back(identifierToken(target.object()));
                i = target.end;
                continue;
            }
            if (token.isWord("default")) {
                out.push_back(token);
                size_t valueEnd = i + 1;
                // The value has no closing mark of its own, so it is taken to run until a word
                // that starts another constraint or the end of the column.
                while (valueEnd < range.end &&
                       !isOneOfWords(tokens_[valueEnd], kColumnConstraintWords))
                    ++valueEnd;
                // One token that is no word counts as a literal and stays bare: in "default 0 not
                // null" the value ends at i + 2. A call such as getdate() spans several tokens and
                // is put in parentheses, without which SQLite would reject it.
                bool literal = valueEnd == i + 2 && tokens_[i + 1].kind != TokenKind::Word;
                if (!literal) out.push_back(punctuationToken('('));
                for (size_t k = i + 1; k < valueEnd; ++k)
                    out.push_back(definitionToken(tokens_[k]));
                if (!literal) out.push_back(punctuationToken(')'));
                i = valueEnd;
                continue;
            }
            out.push_back(definitionToken(token));
            ++i;
        }
        // A primary key holds no nulls; the engine is told so, since it describes the column.
        if (!column.nullable && !notNullWritten) {
            out.push_back(wordToken("NOT"));
            out.push_back(wordToken("NULL"));
        }
        return true;
    }

    // The column's type as the engine is told it: exact types with the word that keeps their
    // values as text and the exact collation, texts with the collation that passes over
    // trailing blanks.
    void writeEngineType(size_t begin, size_t end, const ColumnType& type, TokenList& out) {
        // Splits the type at its opening parenthesis, because SQLite wants all the words of a type
        // name before the arguments. If numeric(10,2) is an exact type, the storage word goes
        // between numeric and (10,2). Without arguments the split falls at the end and the word
        // comes last.
        size_t arguments = begin;
        while (arguments < end && !tokens_[arguments].isPunctuation('(')) ++arguments;
        for (size_t k = begin; k < arguments; ++k) out.push_back(tokens_[k]);
        if (isExactDatatype(type.datatype))
            out.push_back(wordToken(std::string(kExactStorageWord)));
        for (size_t k = arguments; k < end; ++k) out.push_back(tokens_[k]);
        // Types that are neither exact nor text get no COLLATE clause and so keep SQLite's default
        // comparison.
        const char* collation =
            isExactDatatype(type.datatype) ? kExactCollation
            : isCharacterDatatype(type.datatype) || isUnicodeDatatype(type.datatype)
                ? kTextCollation
                : nullptr;
        if (collation == nullptr) return;
        out.push_back(wordToken("COLLATE"));
        out.push_back(wordToken(collation));
    }

    // Every value written into a column its type checks goes through the store function:
    // after an insert and after an update of the column, a value that is not in its kept form
    // is put in it (or the statement fails with the store function's message).
    bool addStoreTriggers(const std::string& table, const ColumnDefinition& column) {
        if (!needsStoreTriggers(column.type)) return true;
        // The blank before the name is taken away so that the joined text reads as NEW, a dot and
        // the column without a gap.
        Token newValue = identifierToken(column.name);
        newValue.spaceBefore = false;
        TokenList written = {wordToken("NEW"), punctuationToken('.'), newValue};
        // The same call serves twice in each trigger: in WHEN, to see whether the value differs
        // from its kept form, and in SET, to write that form.
        TokenList kept = storeCall(column.type, column.name, written);
        for (bool onUpdate : {false, true}) {
            // A column price of table orders gets orders$price$insert and orders$price$update, so
            // the two triggers of a column never share a name.
            std::string triggerName =
                table + "$" + column.name + (onUpdate ? "$update" : "$insert");
            TokenList trigger = {wordToken("CREATE"), wordToken("TRIGGER"),
                                 identifierToken(triggerName), wordToken("AFTER")};
            if (onUpdate) {
                trigger.push_back(wordToken("UPDATE"));
                trigger.push_back(wordToken("OF"));
                trigger.push_back(identifierToken(column.name));
            } else {
                trigger.push_back(wordToken("INSERT"));
            }
            for (Token token : {wordToken("ON"), identifierToken(table), wordToken("FOR"),
                                wordToken("EACH"), wordToken("ROW"), wordToken("WHEN")})
                trigger.push_back(token);
            trigger.insert(trigger.end(), written.begin(), written.end());
            // IS NOT compares nulls as values, where a plain inequality would yield null and skip
            // the row. The condition also stops the repetition: the UPDATE in the body can fire
            // the column's update trigger, which does nothing once the value is in its kept form.
            trigger.push_back(wordToken("IS"));
            trigger.push_back(wordToken("NOT"));
            trigger.insert(trigger.end(), kept.begin(), kept.end());
            for (Token token : {wordToken("BEGIN"), wordToken("UPDATE"), identifierToken(table),
                                wordToken("SET"), identifierToken(column.name), operatorToken("=")})
                trigger.push_back(token);
            trigger.insert(trigger.end(), kept.begin(), kept.end());
            // Addresses exactly the row that fired the trigger. This needs a table with a rowid,
            // and createTable accepts nothing after the closing parenthesis, so WITHOUT ROWID
            // cannot be written.
            TokenList rest = {wordToken("WHERE"),    wordToken("rowid"),    operatorToken("="),
                              wordToken("NEW"),      punctuationToken('.'), wordToken("rowid"),
                              punctuationToken(';'), wordToken("END")};
            // Element 5 is the second rowid, the one after the dot; adding or removing tokens
            // before it means changing this index.
            rest[5].spaceBefore = false;
            trigger.insert(trigger.end(), rest.begin(), rest.end());
            if (!execute(trigger)) return false;
        }
        return true;
    }

    // Builds a rewritten CREATE TABLE token by token while collecting the columns, and executes it
    // only once the whole definition has been read. The catalog rows and the store triggers
    // follow, since the triggers need the table to exist.
    bool createTable() {
        ObjectName name;
        if (!newObjectName(2, name)) return false;
        size_t open = name.end;
        if (open >= tokens_.size() || !tokens_[open].isPunctuation('(')) return syntax(open);
        size_t close = closingParenthesis(tokens_, open, tokens_.size());
        if (close == kNoToken) return syntax(open);
        // The closing parenthesis must be the last token, so table options are a syntax error.
        if (close + 1 != tokens_.size()) return syntax(close + 1);
        TokenList create = {wordToken("CREATE"), wordToken("TABLE"), identifierToken(name.object()),
                            punctuationToken('(')};
        std::vector<ColumnDefinition> columns;
        std::vector<TokenRange> definitions = splitAtCommas(tokens_, open + 1, close);
        for (size_t k = 0; k < definitions.size(); ++k) {
            const TokenRange& range = definitions[k];
            // An empty definition, as between two commas in a row, is an error and is not skipped.
            if (range.empty()) return syntax(range.begin);
            if (k > 0) create.push_back(punctuationToken(','));
            // The first word decides: a definition that starts with one of these words is a table
            // constraint and adds no column, so it gets no syscolumns row.
            if (isOneOfWords(tokens_[range.begin], kTableConstraintWords)) {
                for (size_t i = range.begin; i < range.end; ++i) {
                    if (tokens_[i].isWord("references") && i + 1 < range.end) {
                        ObjectName target;
                        create.push_back(tokens_[i]);
                        if (!readObjectName(tokens_, i + 1, range.end, target))
                            return syntax(i + 1);
                        create.push_back(identifierToken(target.object()));
                        // One less than the end of the name, because the loop's own increment
                        // takes the last step.
                        i = target.end - 1;
                        continue;
                    }
                    create.push_back(definitionToken(tokens_[i]));
                }
                continue;
            }
            ColumnDefinition column;
            if (!columnDefinition(range, create, column)) return false;
            columns.push_back(std::move(column));
        }
        // A table made of constraints alone is refused here, before the engine is asked.
        if (columns.empty()) return syntax(close);
        create.push_back(punctuationToken(')'));
        // Comes before the catalog rows so that whatever the engine objects to ends the statement
        // first, with the engine's own reason.
        if (!execute(create)) return false;
        std::string reason;
        ObjectRecord object;
        Catalog tables = catalog();
        if (!tables.addObject(name.object(), session_.user().uid, "U", object, reason))
            return engineFailed(reason);
        for (size_t k = 0; k < columns.size(); ++k) {
            // Column numbers in the catalog start at 1, in the order written: the column at index
            // 0 is recorded as 1.
            if (!tables.addColumn(object.id, static_cast<int32_t>(k + 1), columns[k].name,
                                  columns[k].type, columns[k].nullable, reason))
                return engineFailed(reason);
            if (!addStoreTriggers(name.object(), columns[k])) return false;
        }
        return true;
    }

    // The view exists in two forms: SQLite gets the translated query, while the catalog keeps the
    // text as the client wrote it. Only a query that begins with SELECT is accepted.
    bool createView() {
        ObjectName name;
        if (!newObjectName(2, name)) return false;
        size_t i = name.end;
        TokenList create = {wordToken("CREATE"), wordToken("VIEW"), identifierToken(name.object())};
        // The column list is optional. Its names are written anew as identifiers, while the
        // parentheses and commas are copied as they are.
        if (i < tokens_.size() && tokens_[i].isPunctuation('(')) {
            size_t close = closingParenthesis(tokens_, i, tokens_.size());
            if (close == kNoToken) return syntax(i);
            for (size_t k = i; k <= close; ++k)
                create.push_back(isNameToken(tokens_[k]) ? identifierToken(nameOf(tokens_[k]))
                                                         : tokens_[k]);
            i = close + 1;
        }
        if (i >= tokens_.size() || !tokens_[i].isWord("as")) return syntax(i);
        TokenList query(tokens_.begin() + static_cast<std::ptrdiff_t>(i + 1), tokens_.end());
        if (query.empty() || !query[0].isWord("select")) return syntax(i + 1);
        TranslatedStatement translated;
        ServerMessage refusal;
        TranslationOptions options;
        // SQLite allows no bound parameters in a view, so the translator is asked to leave
        // literals in the text. The test for parameters after the translation refuses a query that
        // still has some.
        options.literalsInText = true;
        if (!sqlTranslator().translate(query, session_, messages_, translated, refusal, options)) {
            messages_.serverMessage(refusal);
            return false;
        }
        if (!translated.parameters.empty()) return syntax(i + 1);
        create.push_back(wordToken("AS"));
        // The translator returns text, so it is cut into tokens again to be joined with the
        // header. The first token is given a blank before it, or it would run into AS.
        TokenList body = significantTokens(tokenize(translated.sql));
        if (!body.empty()) body.front().spaceBefore = true;
        create.insert(create.end(), body.begin(), body.end());
        {
            std::string reason;
            StatementHandle prepared =
                prepareStatement(session_.handle(), joinSignificant(create), reason);
            if (prepared == nullptr || sqlite3_step(prepared.get()) != SQLITE_DONE)
                return engineFailed(prepared == nullptr ? reason
                                                        : sqlite3_errmsg(session_.handle()));
        }
        return recordView(name.object(), translated);
    }

    // sysobjects, syscolumns (declared types, else the translator's, else text) and the text.
    bool recordView(const std::string& view, const TranslatedStatement& translated) {
        std::string reason;
        Catalog views = catalog();
        ObjectRecord object;
        // The object row goes first because it yields the id under which the text and the columns
        // are filed.
        if (!views.addObject(view, session_.user().uid, "V", object, reason) ||
            !views.addComment(object.id, writtenText(), reason))
            return engineFailed(reason);
        std::vector<DeclaredColumn> columns;
        if (!declaredColumns(session_.handle(), "main", view, columns, reason))
            return engineFailed(reason);
        int32_t colid = 0;
        for (const DeclaredColumn& column : columns) {
            std::optional<ColumnType> type = columnTypeFromDeclared(column.declaredType, 0);
            // colid is still the number of columns done, so it serves as a zero-based index here
            // and is raised before it is stored: the second column looks at translated.columns[1]
            // and is recorded as 2. The index is checked because the two lists may differ in
            // length.
            size_t index = static_cast<size_t>(colid);
            if (!type && index < translated.columns.size()) type = translated.columns[index].type;
            if (!type) type = columnTypeFromDeclared("varchar(255)", 0);
            if (!views.addColumn(object.id, ++colid, column.name, *type, true, reason))
                return engineFailed(reason);
        }
        return true;
    }

    // SQLite has no stored procedures, so nothing is created in the engine: a procedure is its
    // object row, its text and its parameters, the latter stored as columns numbered from 1. The
    // body is checked before the first row is written.
    bool createProcedure() {
        ObjectName name;
        if (!newObjectName(2, name)) return false;
        ProcedureDefinition definition;
        ServerMessage refusal;
        if (!parseProcedureDefinition(tokens_, definition, refusal)) {
            messages_.serverMessage(refusal);
            return false;
        }
        if (!checkProcedureBody(definition)) return false;
        std::string reason;
        Catalog procedures = catalog();
        ObjectRecord object;
        if (!procedures.addObject(name.object(), session_.user().uid, "P", object, reason) ||
            !procedures.addComment(object.id, writtenText(), reason))
            return engineFailed(reason);
        for (size_t k = 0; k < definition.parameters.size(); ++k) {
            const ProcedureParameter& parameter = definition.parameters[k];
            if (!procedures.addColumn(object.id, static_cast<int32_t>(k + 1), parameter.name,
                                      parameter.type, false, reason))
                return engineFailed(reason);
        }
        return true;
    }

    // Every statement of the body must be one the server can run: each is translated and
    // prepared with its parameters null.
    bool checkProcedureBody(const ProcedureDefinition& definition) {
        // The frame gives the translator the parameters' names and types; the null values are mere
        // placeholders, as nothing is run. The options hold a pointer to it, so it must live as
        // long as the loop.
        ProcedureFrame frame;
        frame.database = session_.currentDatabase();
        for (const ProcedureParameter& parameter : definition.parameters)
            frame.variables.push_back({parameter.name, Value::null(), parameter.type});
        TranslationOptions options;
        options.frame = &frame;
        // Taken by value, since a return statement is rewritten in place below.
        for (TokenList statement : splitStatements(definition.body)) {
            TokenList words = significantTokens(statement);
            // Calls of other procedures are passed over, so a procedure may be created before the
            // one it calls.
            if (words.empty() || isOneOfWords(words[0], {"exec", "execute"})) continue;
            // A return's status is checked as the query the procedure works it out with.
            if (words[0].isWord("return")) {
                if (words.size() == 1) continue;
                // Switches to the list without blanks and comments, where index 0 is certain to be
                // the word return. "return @n + 1" is thus checked as "select @n + 1"; a bare
                // return has nothing to check.
                statement = words;
                statement[0] = wordToken("select");
            }
            TranslatedStatement translated;
            ServerMessage refusal;
            if (!sqlTranslator().translate(statement, session_, messages_, translated, refusal,
                                           options)) {
                messages_.serverMessage(refusal);
                return false;
            }
            std::string reason;
            // Prepared but never stepped, so checking an INSERT or DELETE changes no data.
            // Preparing does resolve names, so a table the body uses must already exist.
            if (prepareStatement(session_.handle(), translated.sql, reason) == nullptr)
                return engineFailed(reason);
        }
        return true;
    }

    bool createDatabase() {
        if (!session_.isSystemAdministrator())
            return error(message::kPermissionDenied,
                         "CREATE DATABASE permission denied: only the system administrator "
                         "creates databases.");
        // Exactly three tokens are allowed. With more, the error points at the first extra one,
        // index 3; with a missing or unsuitable name it points at index 2.
        if (tokens_.size() != 3 || !isNameToken(tokens_[2]))
            return syntax(tokens_.size() > 3 ? 3 : 2);
        std::string name = nameOf(tokens_[2]);
        DatabaseRecord existing;
        if (session_.server().findDatabase(name, existing))
            return error(message::kObjectExists, "Database '" + name + "' already exists.");
        std::string reason;
        // A failure carries the server's own reason and does not go through engineFailed, which
        // would read the error code of this session's connection.
        if (!session_.server().createDatabase(name, reason, session_.login().suid))
            return error(message::kDatabaseUnavailable, "CREATE DATABASE failed: " + reason);
        return true;
    }

    // The object of DROP, GRANT and REVOKE in the current database, with the user's right to
    // change it: its owner's or dbo's.
    bool ownedObject(size_t at, ObjectName& name, ObjectRecord& object) {
        // Takes in one name and leaves its end in name.end; the callers check what follows it. The
        // object is filled in only on success.
        if (!readObjectName(tokens_, at, tokens_.size(), name)) return syntax(at);
        std::string reason;
        Catalog objects = catalog();
        std::optional<ObjectRecord> found;
        // A name in another database is not looked up at all and ends in the same message as an
        // object that does not exist.
        if (name.database().empty() || name.database() == session_.currentDatabase())
            found = objects.findObject(name.object(), reason);
        // An owner that was written out must be a known user and own the object found; otherwise
        // the object counts as not found, so the right name under the wrong owner is an invalid
        // name.
        if (found && !name.owner().empty()) {
            std::optional<UserRecord> owner = objects.findUser(name.owner(), reason);
            if (!owner || owner->uid != found->uid) found.reset();
        }
        if (!found)
            return error(message::kInvalidObject, "Invalid object name '" + name.written() + "'.");
        if (found->uid != session_.user().uid && session_.user().uid != UserRecord::kDboUid)
            return error(message::kPermissionDenied,
                         "Only the owner of '" + name.written() + "' may change it.");
        object = *found;
        return true;
    }

    bool drop() {
        const Token& noun = tokens_[1];
        // run() lets only table, view, proc and procedure through, so what is neither table nor
        // view is a procedure.
        std::string wanted = noun.isWord("table") ? "U" : noun.isWord("view") ? "V" : "P";
        // Several objects may be named, and they are dropped one after another. In "drop table a,
        // b" a failure at b also brings a back, because the list shares one savepoint.
        for (const TokenRange& range : splitAtCommas(tokens_, 2, tokens_.size())) {
            ObjectName name;
            ObjectRecord object;
            if (range.empty()) return syntax(range.begin);
            if (!ownedObject(range.begin, name, object)) return false;
            // ownedObject reads without knowing where this list entry ends, so stray words after
            // the name are caught here.
            if (name.end != range.end) return syntax(name.end);
            if (object.type == "S")
                return error(message::kPermissionDenied,
                             "'" + name.written() + "' is a catalog table and cannot be dropped.");
            if (object.type != wanted)
                return error(message::kInvalidObject,
                             "'" + name.written() + "' is no " + noun.text + ".");
            // Procedures exist only in the catalog and skip this step. SQLite removes a table's
            // triggers along with the table, so the store triggers need no statement of their own.
            if (wanted != "P") {
                TokenList statement = {wordToken("DROP"),
                                       wordToken(wanted == "U" ? "TABLE" : "VIEW"),
                                       identifierToken(object.name)};
                if (!execute(statement)) return false;
            }
            std::string reason;
            if (!catalog().dropObject(object.id, reason)) return engineFailed(reason);
        }
        return true;
    }

    // GRANT actions ON object TO names [WITH GRANT OPTION];
    // REVOKE [GRANT OPTION FOR] actions ON object FROM names [CASCADE].
    bool grantOrRevoke() {
        bool grant = tokens_[0].isWord("grant");
        size_t i = 1;
        if (!grant && i + 2 < tokens_.size() && tokens_[i].isWord("grant") &&
            tokens_[i + 1].isWord("option") && tokens_[i + 2].isWord("for"))
            i += 3;
        // Splits the statement: the actions lie between i and this word, the object follows it. In
        // "grant select, insert on t to bob" i is 1 and on is 4, so the actions are tokens 1 to 3.
        size_t on = findTopLevelWord(tokens_, i, tokens_.size(), {"on"});
        if (on == kNoToken) return syntax(tokens_.size());
        ObjectName name;
        ObjectRecord object;
        if (!ownedObject(on + 1, name, object)) return false;
        size_t to = name.end;
        if (to >= tokens_.size() || !tokens_[to].isWord(grant ? "to" : "from")) return syntax(to);
        std::vector<int32_t> actions;
        // Read after the object although written before it, because which actions are allowed
        // depends on the object's type.
        if (!readActions(i, on, object, actions)) return false;
        size_t end = tokens_.size();
        int32_t protectType = protection::kGrant;
        // Looked for from the end of the statement, and cut off so that the last grantee's range
        // holds nothing but its name.
        if (grant && end >= 3 && tokens_[end - 3].isWord("with") &&
            tokens_[end - 2].isWord("grant") && tokens_[end - 1].isWord("option")) {
            protectType = protection::kGrantWithGrantOption;
            end -= 3;
        }
        if (!grant && end > to + 1 && tokens_[end - 1].isWord("cascade")) --end;
        std::string reason;
        Catalog objects = catalog();
        for (const TokenRange& range : splitAtCommas(tokens_, to + 1, end)) {
            if (range.end != range.begin + 1 || !isNameToken(tokens_[range.begin]))
                return syntax(range.begin);
            std::string grantee = nameOf(tokens_[range.begin]);
            // Grantees are resolved one by one as the rows are written. An unknown name late in
            // the list fails the statement, and the savepoint takes back what the earlier names
            // received.
            std::optional<UserRecord> user = objects.findUser(grantee, reason);
            if (!user)
                return error(message::kUnknownUser,
                             "'" + grantee + "' is no user or group of this database.");
            for (int32_t action : actions) {
                bool done = grant ? objects.setProtection(object.id, user->uid, action, protectType,
                                                          session_.user().uid, reason)
                                  : revoke(objects, object.id, user->uid, action, reason);
                if (!done) return engineFailed(reason);
            }
        }
        return true;
    }

    // A grantee that holds the permission through public or its group keeps a revocation of
    // its own, which outweighs those grants; otherwise revoking takes the grant away.
    bool revoke(Catalog& objects, int32_t id, int32_t uid, int32_t action, std::string& reason) {
        // The grantee's own row goes first in either case. If bob's group still holds select, a
        // revocation row is then written for bob; if no broader grant is left, removing his row
        // was enough. Public is spared the question, as nothing is broader than it.
        if (!objects.removeProtection(id, uid, action, reason)) return false;
        if (uid == UserRecord::kPublicUid || !objects.hasBroaderGrant(id, uid, action, reason))
            return true;
        return objects.setProtection(id, uid, action, protection::kRevoke, session_.user().uid,
                                     reason);
    }

    // Appends the actions in the order written and checks them against the object's type: execute
    // is for procedures, the other four for tables and views.
    bool readActions(size_t begin, size_t end, const ObjectRecord& object,
                     std::vector<int32_t>& actions) {
        bool procedure = object.type == "P";
        for (const TokenRange& range : splitAtCommas(tokens_, begin, end)) {
            if (range.empty()) return syntax(range.begin);
            const Token& word = tokens_[range.begin];
            // Stands for whatever suits the object: execute on a procedure, the four data actions
            // otherwise. The rest of the entry is not looked at, so "all privileges" means the
            // same.
            if (word.isWord("all")) {
                if (procedure)
                    actions.push_back(protection::kExecute);
                else
                    actions.insert(actions.end(), {protection::kSelect, protection::kInsert,
                                                   protection::kDelete, protection::kUpdate});
                continue;
            }
            int32_t action = word.isWord("select")                           ? protection::kSelect
                             : word.isWord("insert")                         ? protection::kInsert
                             : word.isWord("delete")                         ? protection::kDelete
                             : word.isWord("update")                         ? protection::kUpdate
                             : word.isWord("execute") || word.isWord("exec") ? protection::kExecute
                                                                             : 0;
            // Zero marks a word that is no action. An entry of more than one token, such as select
            // with a column list, is refused as well.
            if (action == 0 || range.end != range.begin + 1) return syntax(range.begin);
            // Refuses both mismatches with one comparison: execute on a table gives true against
            // false, select on a procedure false against true.
            if ((action == protection::kExecute) != procedure)
                return error(message::kPermissionDenied,
                             "'" + word.text + "' cannot be granted on '" + object.name + "'.");
            actions.push_back(action);
        }
        return true;
    }
};

}  // namespace

// The temporary object lasts exactly as long as this call, and with it the token copy and the
// CatalogWrites member.
CatalogOutcome runCatalogStatement(const TokenList& statement, Session& session,
                                   MessageSink& messages) {
    return CatalogStatement(statement, session, messages).run();
}

}  // namespace halden
