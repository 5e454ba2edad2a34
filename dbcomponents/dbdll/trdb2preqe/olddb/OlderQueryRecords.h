// OlderQueryRecords.h - the shorter clause additions and display record of the older execute
// entry: the first 36 bytes of SqlClauseAdditions and of SqlTextRecord, without the GROUP BY
// texts. Packed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "olddb/QueryRecords.h"

#pragma pack(push, 1)

// Has no groupBy, so code handed this form must stop at byte 36: in SqlClauseAdditions that member
// starts exactly there.
struct OlderClauseAdditions {
    // The default differs from the 46 of the newer record, though the word lies at the same place
    // in both.
    uint16_t size = 36;
    uint32_t notRead = 0;
    ClauseAddition from;
    ClauseAddition where;
    ClauseAddition orderBy;
};

// Unlike the clause additions it carries no size word, so its length must be known from the call.
// Storing a whole 48-byte SqlTextRecord here would overrun it by 12 bytes, and
// kGroupByKeywordField (40) and kGroupByListField (44) lie outside it.
struct OlderSqlTextRecord {
    char* selectKeyword = nullptr;
    char* selectList = nullptr;
    // These two bytes put fromKeyword at offset 10, off a 4-byte boundary, as are the pointers
    // after it.
    uint16_t reserved8 = 0;
    char* fromKeyword = nullptr;
    char* fromList = nullptr;
    char* whereKeyword = nullptr;
    char* whereText = nullptr;
    char* orderByKeyword = nullptr;
    char* orderByList = nullptr;
    uint16_t procedureFlag = 0;
};

#pragma pack(pop)

// Each is the beginning of its newer record, byte for byte.
static_assert(sizeof(OlderClauseAdditions) == 36);
// Offsets are compared, not types: a same-sized type change in one record passes unnoticed.
static_assert(offsetof(OlderClauseAdditions, from) == offsetof(SqlClauseAdditions, from));
static_assert(offsetof(OlderClauseAdditions, where) == offsetof(SqlClauseAdditions, where));
static_assert(offsetof(OlderClauseAdditions, orderBy) == offsetof(SqlClauseAdditions, orderBy));
static_assert(sizeof(OlderClauseAdditions) == offsetof(SqlClauseAdditions, groupBy));

// Eight 4-byte pointers and two 2-byte words; a build with 64-bit pointers stops here.
static_assert(sizeof(OlderSqlTextRecord) == 36);
static_assert(offsetof(OlderSqlTextRecord, selectList) == offsetof(SqlTextRecord, selectList));
static_assert(offsetof(OlderSqlTextRecord, fromKeyword) == offsetof(SqlTextRecord, fromKeyword));
static_assert(offsetof(OlderSqlTextRecord, fromList) == offsetof(SqlTextRecord, fromList));
static_assert(offsetof(OlderSqlTextRecord, whereKeyword) == offsetof(SqlTextRecord, whereKeyword));
static_assert(offsetof(OlderSqlTextRecord, whereText) == offsetof(SqlTextRecord, whereText));
static_assert(offsetof(OlderSqlTextRecord, orderByKeyword) ==
              offsetof(SqlTextRecord, orderByKeyword));
static_assert(offsetof(OlderSqlTextRecord, orderByList) == offsetof(SqlTextRecord, orderByList));
static_assert(offsetof(OlderSqlTextRecord, procedureFlag) == offsetof(SqlTextRecord, procedureFlag));
static_assert(sizeof(OlderSqlTextRecord) == offsetof(SqlTextRecord, reserved36));
