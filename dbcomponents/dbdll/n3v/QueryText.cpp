// QueryText.cpp - the two passes over the clause writers in their fixed order: select list, FROM
// list, links, selection, ORDER BY, GROUP BY, then the assembly.
#include "QueryText.h"

#include <new>
#include <utility>

#include "ClauseOutput.h"
#include "LegacyHeap.h"
#include "SelectionText.h"
#include "SqlClauses.h"

namespace {

// The clause outputs of one pass, in the writers' order.
struct PassOutputs {
    ClauseOutput select;
    ClauseOutput from;
    ClauseOutput links;
    ClauseOutput selection;
    ClauseOutput orderBy;
    ClauseOutput groupBy;

    // All six outputs of a pass share one mode, so runWriters serves both passes unchanged and the
    // writers need not know which one is running.
    explicit PassOutputs(bool measuring)
        : select(make(measuring)),
          from(make(measuring)),
          links(make(measuring)),
          selection(make(measuring)),
          orderBy(make(measuring)),
          groupBy(make(measuring)) {}

    static ClauseOutput make(bool measuring) {
        return measuring ? ClauseOutput::Measuring() : ClauseOutput::Writing();
    }
};

// The first failure stops the pass and is returned; the writers after it do not run and their
// outputs stay empty.
LegacyStatus runWriters(const QueryParts& query, PassOutputs& outputs) {
    LegacyStatus status = WriteSelectList(query, outputs.select);
    if (status == kLegacyOk) status = WriteFromList(query, outputs.from);
    if (status == kLegacyOk) status = WriteLinks(query, outputs.links);
    if (status == kLegacyOk) status = WriteSelection(query, outputs.selection);
    if (status == kLegacyOk) status = WriteOrderBy(query, outputs.orderBy);
    if (status == kLegacyOk) status = WriteGroupBy(query, outputs.groupBy);
    return status;
}

// A buffer for a text measured at `length`: room for twice as much and a terminator.
void reserveFor(ClauseOutput& output, size_t length) {
    // Only capacity is set aside and the text stays empty: a length of 100 reserves 201
    // characters.
    output.text().reserve(2 * length + 1);
}

// The display record's texts start empty, each where its clauses measured anything (the select
// and FROM lists always). False when one cannot be made; those made are released then.
bool makeEmptyRecordTexts(const QueryLengths& lengths, SqlTextRecord& record) {
    struct Text {
        SqlTextField field;
        bool wanted;
    };
    // Links and selection share the WHERE text, so either one is enough to want it. The order of
    // the entries matters as well: the cleanup below relies on it to know which fields came before
    // the failed one.
    const Text texts[] = {
        {kSelectListField, true},
        {kFromListField, true},
        {kWhereTextField, lengths.links != 0 || lengths.selection != 0},
        {kOrderByListField, lengths.orderBy != 0},
        {kGroupByListField, lengths.groupBy != 0},
    };
    for (const Text& text : texts) {
        if (!text.wanted) continue;
        char* empty = HeapCopyText("");
        if (empty != nullptr) {
            SetSqlText(record, text.field, empty);
            continue;
        }
        // Walks the same array again and stops at the field that failed, so that field and those
        // after it are not touched.
        for (const Text& made : texts) {
            if (made.field == text.field) break;
            HeapRelease(GetSqlText(record, made.field));
            SetSqlText(record, made.field, nullptr);
        }
        return false;
    }
    return true;
}

void clearRecordLists(SqlTextRecord& record) {
    // Only the pointers are set to null; nothing is released here.
    record.selectList = nullptr;
    record.fromList = nullptr;
    record.whereText = nullptr;
    record.orderByList = nullptr;
    record.groupByList = nullptr;
}

LegacyStatus buildTexts(const QueryParts& query, SqlTextRecord& record, QueryTexts& texts) {
    // The measuring pass runs before the record is touched, so a query that a writer refuses here
    // leaves the record as the caller gave it.
    PassOutputs measured(true);
    LegacyStatus status = runWriters(query, measured);
    if (status != kLegacyOk) return status;
    QueryLengths& lengths = texts.measured;
    lengths.select = measured.select.length();
    lengths.from = measured.from.length();
    lengths.links = measured.links.length();
    lengths.selection = measured.selection.length();
    lengths.orderBy = measured.orderBy.length();
    lengths.groupBy = measured.groupBy.length();
    // Measured from the layout, the additions and the options alone; the clause lengths are added
    // separately in the reserve below.
    lengths.assembly = MeasureAssembly(query.layout, query.additions, query.options);

    PassOutputs written(false);
    reserveFor(written.select, lengths.select);
    reserveFor(written.from, lengths.from);
    reserveFor(written.links, lengths.links);
    reserveFor(written.selection, lengths.selection);
    reserveFor(written.orderBy, lengths.orderBy);
    reserveFor(written.groupBy, lengths.groupBy);
    if (query.display()) {
        if (!makeEmptyRecordTexts(lengths, record)) return kLegacyOutOfMemory;
    } else {
        clearRecordLists(record);
        // One reservation for the whole statement, by the same rule as reserveFor: clause lengths
        // of 40, 20 and 15 with an assembly of 25 make 100, so 201 characters are reserved.
        texts.statement.text.reserve(2 * (lengths.select + lengths.from + lengths.links +
                                          lengths.selection + lengths.orderBy + lengths.groupBy +
                                          lengths.assembly) +
                                     1);
    }

    // From here on a failure leaves the display texts made above in the record, because
    // BuildQueryTexts releases only texts. SQLExecuteQuery frees them through
    // releaseTextsNotGiven.
    status = runWriters(query, written);
    if (status != kLegacyOk) return status;
    // The clauses are moved out of the pass outputs, which end with this function. They stay in
    // texts beside the statement because the execute entry hands them to EstimateRecordCount
    // afterwards.
    QueryClauses& clauses = texts.clauses;
    clauses.select = std::move(written.select.text());
    clauses.from = std::move(written.from.text());
    clauses.links = std::move(written.links.text());
    clauses.selection = std::move(written.selection.text());
    clauses.orderBy = std::move(written.orderBy.text());
    clauses.groupBy = std::move(written.groupBy.text());
    return AssembleStatement(clauses, query.additions, record, query.layout, query.options,
                             texts.statement);
}

}  // namespace

LegacyStatus BuildQueryTexts(const QueryParts& query, SqlTextRecord* record, QueryTexts& texts) {
    // Whatever texts held before is dropped first, even when the call is then refused. The record
    // is required in both layouts, since the executed one sets its list pointers to null.
    texts.release();
    if (record == nullptr) return kLegacyBadArgument;
    LegacyStatus status;
    // The strings grow while the clauses are reserved and written, so running out of memory shows
    // up as an exception and is turned into a status here. Other exceptions pass through.
    try {
        status = buildTexts(query, *record, texts);
    } catch (const std::bad_alloc&) {
        status = kLegacyOutOfMemory;
    }
    // A failure can come after some clauses are filled, so they are released and the caller gets
    // no partial result.
    if (status != kLegacyOk) texts.release();
    return status;
}
