// LinkConversion.h - a query's links between its tables as the legacy driver's LinkRecords: each
// link of the link tree with the field pairs of its condition, and the key columns the links
// read on their from sides.
#pragma once

#include <cstdint>
#include <vector>

#include "morlib/SWCharString.h"
#include "olddb/FieldList.h"
#include "olddb/LegacyTypes.h"
#include "olddb/QueryRecords.h"
#include "trdb_n3v/DbInterface.h"

// Join kinds: the code word of a link.
inline constexpr uint32_t kJoinInner = 1;
inline constexpr uint32_t kJoinLeftOuter = 2;
inline constexpr uint32_t kJoinRightOuter = 4;
inline constexpr uint32_t kJoinFullOuter = 8;

// Comparisons: the code word of a condition node. Codes above these up to kCompareLastOther are
// comparisons the legacy driver cannot write; every other code combines comparisons.
inline constexpr uint32_t kCompareEqual = 4;
inline constexpr uint32_t kCompareNotEqual = 8;
inline constexpr uint32_t kCompareLess = 16;
inline constexpr uint32_t kCompareLessOrEqual = 32;
inline constexpr uint32_t kCompareGreater = 64;
inline constexpr uint32_t kCompareGreaterOrEqual = 128;
inline constexpr uint32_t kCompareFirstOther = 256;
inline constexpr uint32_t kCompareLastOther = 4096;

// The statements of a query, one a table in table order: statement i reads `descriptions[i]` and
// its table carries `aliases[i]`. Column names are widened in `codePage`.
struct LinkStatements {
    FieldList** descriptions;
    const MorlibKQ500::SWCharString* aliases;
    uint16_t count;
    uint32_t codePage;
};

// Every link of `linkTree` (its inner nodes, in the order of the tree walk) with a condition
// becomes one LinkRecord: *links a new array (hostAlloc) of *linkCount records, released with
// FreeLinkArray; the statements of each link's two sides are appended to `fromStatements` and
// `toStatements` when given. *tooMany is set when a link has more than ten field pairs (its first
// ten are kept). Answers 0; 7 for a null tree or description array, a tree whose walk cannot
// start, or a link side that names no statement or column (nothing is then handed out); 8 for
// what the legacy driver cannot write; 2 or 10 when memory runs out.
LegacyStatus ConvertTablesAndLinks(QueryTreeNode* linkTree, FieldList** descriptions,
                                   uint16_t statementCount,
                                   const MorlibKQ500::SWCharString* aliases, LinkRecord*** links,
                                   uint16_t* linkCount, std::vector<uint32_t>* fromStatements,
                                   std::vector<uint32_t>* toStatements, uint16_t* tooMany);

// One link: *link a new LinkRecord (hostAlloc) with the pairs of its condition, or null for a
// link without a condition or without field pairs; its sides' statements in *fromStatement and
// *toStatement.
LegacyStatus ConvertTableLinks(QueryTreeNode* link, const LinkStatements& statements,
                               LinkRecord** record, uint32_t* fromStatement,
                               uint32_t* toStatement, uint16_t* tooMany);

// One comparison of a link of `joinKind`: adds its field pair to `record`. A combination of
// comparisons, and a comparison with a constant, add nothing; an eleventh pair sets *tooMany and
// is left out.
LegacyStatus ConvertLinkInfo(ExprTreeNode* comparison, uint32_t joinKind,
                             const LinkStatements& statements, LinkRecord* record,
                             uint32_t* fromStatement, uint32_t* toStatement, uint16_t* tooMany);

// Marks the from column of every pair as a key column of its FieldList, laid out one after
// another in the FieldList's key buffer by the column's row size (its buffer length, or its
// declared length when that is 0, and one more byte for a string), a column once however many
// links read it. Answers 0, or 8 when a key buffer would pass 65535 bytes.
LegacyStatus MarkLinkKeyFields(LinkRecord** links, uint16_t count);
