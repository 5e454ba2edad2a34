// LinkConversion.cpp - the link tree walked link by link, each link's condition walked comparison
// by comparison into the field pairs of one LinkRecord, and the key columns those pairs read.
#include "LinkConversion.h"

#include <limits>
#include <optional>
#include <string>

#include "ConvertShared.h"
#include "LegacyQueryRecords.h"
#include "olddb/ExportGuard.h"
#include "trdb_n3v/CurrentCodePage.h"
#include "trdb_n3v/TextConversion.h"

namespace {

using MorlibKQ500::SWCharString;

// Statement indexes come from a 16-bit count, so this value cannot be mistaken for one of them.
constexpr uint32_t kNoStatement = std::numeric_limits<uint32_t>::max();
// The key size and key offsets of a field list are kept in 16 bits.
constexpr uint32_t kMaxKeyBytes = std::numeric_limits<uint16_t>::max();

// What a comparison of a link becomes.
enum class PairVerdict { Add, NotSupported, Skip };

// Serves two tables: in the first below, code is a comparison; in the second, it is a join kind.
struct ComparisonRule {
    uint32_t code;
    uint16_t lookupType;
};

// The comparisons that are written only under an inner join.
constexpr ComparisonRule kInnerComparisons[] = {
    {kCompareNotEqual, kLookupNotEqual},       {kCompareLess, kLookupLessThan},
    {kCompareLessOrEqual, kLookupLessOrEqual}, {kCompareGreater, kLookupGreaterThan},
    {kCompareGreaterOrEqual, kLookupGreaterOrEqual},
};

// Equality is the one comparison that outer joins accept, and its lookup type carries the kind of
// join. The table also defines which join kinds are accepted at all, through isJoinKind.
constexpr ComparisonRule kEqualityByJoin[] = {
    {kJoinInner, kLookupEqual},
    {kJoinLeftOuter, kLookupLeftOuter},
    {kJoinRightOuter, kLookupRightOuter},
    {kJoinFullOuter, kLookupFullOuter},
};

bool isJoinKind(uint32_t joinKind) {
    for (const ComparisonRule& rule : kEqualityByJoin)
        if (rule.code == joinKind) return true;
    return false;
}

// The lookup type of a comparison under `joinKind`, or why it gives none.
PairVerdict judgeComparison(uint32_t code, uint32_t joinKind, uint16_t& lookupType) {
    if (code == kCompareEqual) {
        // Needs a join kind that isJoinKind has accepted; for another one lookupType would keep
        // the caller's value although the verdict is Add.
        for (const ComparisonRule& rule : kEqualityByJoin)
            if (rule.code == joinKind) lookupType = rule.lookupType;
        return PairVerdict::Add;
    }
    for (const ComparisonRule& rule : kInnerComparisons) {
        if (rule.code != code) continue;
        // The lookup types of these comparisons have no outer variant, so the join kind would be
        // lost in the record.
        if (joinKind != kJoinInner) return PairVerdict::NotSupported;
        lookupType = rule.lookupType;
        return PairVerdict::Add;
    }
    // These codes are stepped through by doubling, one bit at a time. A code that matches none of
    // them gives Skip: the comparison adds no pair, but the link is still converted.
    for (uint32_t other = kCompareFirstOther; other <= kCompareLastOther; other *= 2)
        if (code == other) return PairVerdict::NotSupported;
    return PairVerdict::Skip;
}

// The condition a link's pairs are expected to share, as the fault report names it.
const char* expectedLookupText(uint16_t lookupType) {
    // Called with the lookup type the record already has, not with that of the pair that fails to
    // match. The outer lookups have no text of their own.
    switch (lookupType) {
        case kLookupEqual: return "linkInfo->lookupType == OLD_DB::lookupEqual";
        case kLookupGreaterThan: return "linkInfo->lookupType == OLD_DB::lookupGreaterThan";
        case kLookupLessThan: return "linkInfo->lookupType == OLD_DB::lookupLessThan";
        case kLookupGreaterOrEqual: return "linkInfo->lookupType == OLD_DB::lookupGreaterOrEqual";
        case kLookupLessOrEqual: return "linkInfo->lookupType == OLD_DB::lookupLessOrEqual";
        case kLookupNotEqual: return "linkInfo->lookupType == OLD_DB::lookupNotEqual";
        default: return "FALSE";
    }
}

// The field a leaf of a comparison refers to, or the status of what it is instead (0: a
// constant, which gives no pair).
LegacyStatus leafField(const PropertyValue* value, const FieldInfo*& field) {
    // Cleared first, so that a null value or a constant leaves no field from an earlier call
    // behind.
    field = nullptr;
    if (value == nullptr) {
        ReportConvertFault("FALSE");
        return kLegacyBadArgument;
    }
    // A constant is reported but still answers 0. The caller therefore has to look at the kind
    // again to tell it from a field.
    if (value->kind != kValueField) {
        ReportConvertFault("FALSE");
        return kLegacyOk;
    }
    field = static_cast<const FieldInfo*>(value->data);
    return kLegacyOk;
}

// The first statement whose table carries the field's alias, by collation.
uint32_t statementOf(const FieldInfo& field, const LinkStatements& statements) {
    if (field.table == nullptr) return kNoStatement;
    const SWCharString alias(field.table->alias);
    // If two aliases collate equal, the earlier statement wins. The index also selects the
    // description, so both arrays must be in the same order.
    for (uint16_t i = 0; i < statements.count; ++i)
        if (statements.aliases[i].collate(alias) == 0) return i;
    return kNoStatement;
}

// The position of the first column whose name, widened, collates equal to the field's name.
std::optional<uint16_t> columnOf(const FieldInfo& field, const FieldList* description,
                                 uint32_t codePage) {
    if (description == nullptr || description->fields == nullptr) return std::nullopt;
    const SWCharString name(field.name);
    for (uint16_t i = 0; i < description->fieldCount; ++i) {
        // The description holds narrow names, the field a wide one. A column name that cannot be
        // widened is passed over and the search goes on.
        std::optional<std::u16string> column = WideText(description->fields[i].name, codePage);
        if (column && SWCharString(column->c_str()).collate(name) == 0) return i;
    }
    return std::nullopt;
}

// The statement of one side of a pair: found, and the one the link's earlier pairs name.
LegacyStatus placeSide(const FieldInfo& field, const LinkStatements& statements,
                       uint32_t* linkStatement, const char* sameTableText, uint32_t& statement) {
    statement = statementOf(field, statements);
    if (statement == kNoStatement) {
        ReportConvertFault("FALSE");
        return kLegacyBadArgument;
    }
    // The first pair of a link finds kNoStatement and may name any statement. Later ones must name
    // the same: after A.x = B.y, a pair C.x = B.y is refused, because one LinkRecord has room for
    // just one table on either side.
    if (*linkStatement != kNoStatement && *linkStatement != statement) {
        ReportConvertFault(sameTableText);
        return kLegacyBadArgument;
    }
    return kLegacyOk;
}

// The bytes a key column takes in the key buffer: what the key reader writes for it.
uint32_t keySlotBytes(const FieldDescription& column) {
    // The buffer length wins over the declared one when it is set. A string takes one byte more
    // for its terminator: length 20 needs 21 bytes, an integer of 4 needs 4.
    const uint32_t length = column.bufferLength != 0 ? column.bufferLength : column.declaredLength;
    return column.valueType == kLegacyString ? length + 1 : length;
}

// Marks columns on the from side only; the to table is not changed.
LegacyStatus markPairKeys(const LinkRecord& link) {
    FieldList* from = link.fromTable;
    if (from == nullptr || from->fields == nullptr) {
        ReportConvertFault("FALSE");
        return kLegacyOk;
    }
    // Bounded by the size of the position arrays as well as by the record's own count.
    for (uint16_t pair = 0; pair < link.pairCount && pair < kMaxLinkFieldPairs; ++pair) {
        const uint16_t position = link.fromFields[pair];
        // A position outside the description is reported and passed over; the remaining pairs
        // still get their keys.
        if (position >= from->fieldCount) {
            ReportConvertFault("FALSE");
            continue;
        }
        FieldDescription& column = from->fields[position];
        // Several pairs or links may read the same column. It keeps its first offset, as counting
        // it again would reserve its bytes twice.
        if (column.keyField != 0) continue;
        // Summed in 32 bits so that an overflow shows: 65530 + 10 gives 65540 and is refused,
        // where 16 bits would have wrapped to 4. Columns marked before the refusal stay marked.
        const uint32_t keySize = uint32_t{from->keySize} + keySlotBytes(column);
        if (keySize > kMaxKeyBytes) return kLegacyNotSupported;
        column.keyField = 1;
        // The offset is the key size before this column is added: columns of 4 and 21 bytes lie at
        // 0 and 4, and the key size ends at 25.
        column.keyOffset = from->keySize;
        from->keySize = static_cast<uint16_t>(keySize);
        from->keyFieldCount = static_cast<uint16_t>(from->keyFieldCount + 1);
    }
    return kLegacyOk;
}

// The links made so far, released unless handed out.
struct LinkCollection {
    // Owns its records until the vector is cleared, so an early return or an exception during the
    // conversion releases what has been collected.
    std::vector<LinkRecord*> records;
    ~LinkCollection() {
        for (LinkRecord* record : records) hostFree(record);
    }
};

LegacyStatus collectLinks(QueryTreeNode* linkTree, const LinkStatements& statements,
                          LinkCollection& collected, std::vector<uint32_t>* fromStatements,
                          std::vector<uint32_t>* toStatements, uint16_t* tooMany) {
    QueryTreeNode* link = nullptr;
    // A tree that yields no first link is a bad argument, unlike a tree whose links all give no
    // record, which succeeds with nothing.
    if (linkTree->firstNode(link) != kDbOk) return kLegacyBadArgument;
    do {
        LinkRecord* record = nullptr;
        // Reset for each link, because ConvertLinkInfo takes a set value as the table its earlier
        // pairs have fixed.
        uint32_t fromStatement = kNoStatement;
        uint32_t toStatement = kNoStatement;
        const LegacyStatus status =
            ConvertTableLinks(link, statements, &record, &fromStatement, &toStatement, tooMany);
        if (status != kLegacyOk) return status;
        // In a do-while loop this goes to the condition below, so the walk still moves on to the
        // next link.
        if (record == nullptr) continue;
        collected.records.push_back(record);
        // Appended together with the record, so for vectors that start empty entry i belongs to
        // link i. They are not cut back when a later link fails.
        if (fromStatements != nullptr) fromStatements->push_back(fromStatement);
        if (toStatements != nullptr) toStatements->push_back(toStatement);
    } while (linkTree->nextNode(link) == kDbOk);
    return kLegacyOk;
}

}  // namespace

LegacyStatus ConvertTablesAndLinks(QueryTreeNode* linkTree, FieldList** descriptions,
                                   uint16_t statementCount, const SWCharString* aliases,
                                   LinkRecord*** links, uint16_t* linkCount,
                                   std::vector<uint32_t>* fromStatements,
                                   std::vector<uint32_t>* toStatements, uint16_t* tooMany) {
    *tooMany = 0;
    *links = nullptr;
    *linkCount = 0;
    if (linkTree == nullptr || descriptions == nullptr || (aliases == nullptr && statementCount > 0)) {
        ReportConvertFault("FALSE");
        return kLegacyBadArgument;
    }
    // The vectors and strings made from here on can throw, so this work runs inside the guard,
    // which is given the statuses to answer with.
    return GuardExport<LegacyStatus>(kConvertOutOfMemory, kConvertBadInput, [&] {
        const LinkStatements statements{descriptions, aliases, statementCount,
                                        GetCurrentCodePage()};
        LinkCollection collected;
        const LegacyStatus status =
            collectLinks(linkTree, statements, collected, fromStatements, toStatements, tooMany);
        // Links that give no record are no error: the outputs then stay null and 0.
        if (status != kLegacyOk || collected.records.empty()) return status;
        // The count is handed out in 16 bits; more links than that are refused, not cut off.
        if (collected.records.size() > std::numeric_limits<uint16_t>::max())
            return kLegacyNotSupported;
        LinkRecord** array = NewPointerArray<LinkRecord>(collected.records.size());
        if (array == nullptr) return kConvertOutOfMemory;
        for (size_t i = 0; i < collected.records.size(); ++i) array[i] = collected.records[i];
        *links = array;
        *linkCount = static_cast<uint16_t>(collected.records.size());
        // The records now belong to the caller's array. Without this, the destructor would free
        // them while *links still points at them.
        collected.records.clear();
        return kLegacyOk;
    });
}

LegacyStatus ConvertTableLinks(QueryTreeNode* link, const LinkStatements& statements,
                               LinkRecord** record, uint32_t* fromStatement,
                               uint32_t* toStatement, uint16_t* tooMany) {
    *record = nullptr;
    if (link == nullptr || statements.descriptions == nullptr) {
        ReportConvertFault("FALSE");
        return kLegacyBadArgument;
    }
    ExprTreeNode* condition = link->condition;
    // A link without a condition succeeds with a null record, which collectLinks leaves out.
    if (condition == nullptr) return kLegacyOk;
    const uint32_t joinKind = link->codeWord;

    LinkRecord* made = NewRecordWithDefaults<LinkRecord>();
    if (made == nullptr) return kLegacyOutOfMemory;
    ExprTreeNode* comparison = nullptr;
    // Takes the comparisons in the order of the walk and collects them all in one record. Any
    // answer but kDbOk ends it, so a condition without a first node gives no pairs and no record.
    for (DbError walk = condition->firstNode(comparison); walk == kDbOk;
         walk = condition->nextNode(comparison)) {
        const LegacyStatus status = ConvertLinkInfo(comparison, joinKind, statements, made,
                                                    fromStatement, toStatement, tooMany);
        if (status != kLegacyOk) {
            // A refused comparison drops the whole link, including the pairs already made.
            hostFree(made);
            return status;
        }
        // The record is full. It is still handed out with the pairs it has and with a good status,
        // so callers must look at *tooMany as well.
        if (*tooMany != 0) break;
    }
    // A condition of constants only joins nothing: the link gives no record.
    if (made->pairCount == 0) {
        hostFree(made);
        return kLegacyOk;
    }
    *record = made;
    return kLegacyOk;
}

LegacyStatus ConvertLinkInfo(ExprTreeNode* comparison, uint32_t joinKind,
                             const LinkStatements& statements, LinkRecord* record,
                             uint32_t* fromStatement, uint32_t* toStatement, uint16_t* tooMany) {
    // What follows up to the writes at the end only reads or tests. A comparison that is refused
    // or skipped therefore leaves the record and the two remembered statements as they were.
    if (comparison == nullptr || statements.descriptions == nullptr || record == nullptr) {
        ReportConvertFault("FALSE");
        return kLegacyBadArgument;
    }
    // Comes before the comparison is judged, since the judging of an equality counts on a known
    // join kind.
    if (!isJoinKind(joinKind)) return kLegacyNotSupported;
    uint16_t lookupType = 0;
    const PairVerdict verdict = judgeComparison(comparison->codeWord, joinKind, lookupType);
    if (verdict == PairVerdict::NotSupported) return kLegacyNotSupported;
    if (verdict == PairVerdict::Skip) return kLegacyOk;

    PropertyValue* leftValue = nullptr;
    PropertyValue* rightValue = nullptr;
    if (comparison->getLeftLeafValue(leftValue) != kDbOk ||
        comparison->getRightLeafValue(rightValue) != kDbOk) {
        ReportConvertFault("FALSE");
        return kLegacyBadArgument;
    }
    const FieldInfo* fromField = nullptr;
    const FieldInfo* toField = nullptr;
    LegacyStatus status = leafField(leftValue, fromField);
    if (status == kLegacyOk) status = leafField(rightValue, toField);
    if (status != kLegacyOk) return status;
    // A constant on either side adds no pair and is no error: with A.x = B.x and A.y = 5, the link
    // keeps just the first.
    if (leftValue->kind != kValueField || rightValue->kind != kValueField) return kLegacyOk;
    // Reached when a value says it is a field but carries no field pointer.
    if (fromField == nullptr || toField == nullptr) {
        ReportConvertFault("fromField != NULL && toField != NULL");
        return kLegacyBadArgument;
    }
    // Both sides must be real columns, because columnOf finds them by name in the descriptions of
    // their tables.
    if (IsExpressionField(*fromField) || IsExpressionField(*toField)) return kLegacyNotSupported;

    uint32_t from = kNoStatement;
    uint32_t to = kNoStatement;
    // The sides keep the order of the comparison: the left leaf is placed as from, the right one
    // as to. The statements go to locals until the pair is accepted.
    status = placeSide(*fromField, statements, fromStatement, "linkInfo->fromFile == fileInfo[i]",
                       from);
    if (status == kLegacyOk)
        status = placeSide(*toField, statements, toStatement, "linkInfo->toFile == fileInfo[i]", to);
    if (status != kLegacyOk) return status;
    FieldList* fromTable = statements.descriptions[from];
    FieldList* toTable = statements.descriptions[to];
    const std::optional<uint16_t> fromColumn = columnOf(*fromField, fromTable, statements.codePage);
    const std::optional<uint16_t> toColumn = columnOf(*toField, toTable, statements.codePage);
    if (!fromColumn || !toColumn) {
        ReportConvertFault("FALSE");
        return kLegacyBadArgument;
    }
    // One lookup type is written between every pair of a link: pairs that compare differently
    // cannot share one.
    const uint16_t pairs = record->pairCount;
    // The first pair sets the type. Under an inner join, A.x = B.x followed by A.y < B.y is
    // refused here, since equal and less-than differ.
    if (pairs > 0 && record->lookupType != lookupType) {
        ReportConvertFault(expectedLookupText(record->lookupType));
        return kLegacyNotSupported;
    }
    // Stops before the arrays would be overrun. The flag tells of the lost pair; the status stays
    // good and the record unchanged.
    if (pairs >= kMaxLinkFieldPairs) {
        ReportConvertFault("FALSE");
        *tooMany = 1;
        return kLegacyOk;
    }

    // All checks have passed. Later pairs write the same tables and lookup type again, as the
    // tests above made sure they agree.
    record->fromTable = fromTable;
    record->toTable = toTable;
    record->fromFields[pairs] = *fromColumn;
    record->toFields[pairs] = *toColumn;
    record->pairCount = static_cast<uint16_t>(pairs + 1);
    record->lookupType = lookupType;
    *fromStatement = from;
    *toStatement = to;
    return kLegacyOk;
}

// Needs finished links, as it reads their pairs. Key offsets follow the order of the links and of
// their pairs. Columns already marked are passed over, so going over the same links again adds
// nothing.
LegacyStatus MarkLinkKeyFields(LinkRecord** links, uint16_t count) {
    if (links == nullptr) return kLegacyOk;
    for (uint16_t i = 0; i < count; ++i) {
        // A null link is reported and the rest are still marked, whereas a key that grows too long
        // ends the marking at once.
        if (links[i] == nullptr) {
            ReportConvertFault("FALSE");
            continue;
        }
        const LegacyStatus status = markPairKeys(*links[i]);
        if (status != kLegacyOk) return status;
    }
    return kLegacyOk;
}
