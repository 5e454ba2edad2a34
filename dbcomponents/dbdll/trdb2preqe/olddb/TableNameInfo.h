// TableNameInfo.h - a table, view or procedure name taken apart: the table part, the whole name,
// its qualifiers (database, owner) and the kind the qualified lookup found it as. Packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What marks a stored procedure's name, "database.owner.Proc(name)": the host and the driver
// interface wrap a name in it, the legacy driver strips it again. ASCII only.
inline constexpr std::string_view kProcWrapperPrefix = "Proc(";

// The kind word of a name that was split without a lookup.
inline constexpr uint16_t kNameKindNotLookedUp = 100;
// Found only by the second lookup: a stored procedure; only by the third: some other kind.
inline constexpr uint16_t kNameKindProcedure = 2;
inline constexpr uint16_t kNameKindAnyOther = 1;

#pragma pack(push, 1)
struct TableNameInfo {
    uint32_t size = sizeof(TableNameInfo);
    char* tablePart = nullptr;  // after the last point; the whole name when it has none
    uint32_t unused = 0;
    char* wholeName = nullptr;  // the name as given
    uint16_t kindFound = kNameKindNotLookedUp;
    uint32_t qualifierCount = 0;  // 0, 1 (owner) or 2 (database, owner)
    char** qualifiers = nullptr;  // in name order
};
#pragma pack(pop)

static_assert(sizeof(TableNameInfo) == 26);
static_assert(offsetof(TableNameInfo, size) == 0);
static_assert(offsetof(TableNameInfo, tablePart) == 4);
static_assert(offsetof(TableNameInfo, unused) == 8);
static_assert(offsetof(TableNameInfo, wholeName) == 12);
static_assert(offsetof(TableNameInfo, kindFound) == 16);
static_assert(offsetof(TableNameInfo, qualifierCount) == 18);
static_assert(offsetof(TableNameInfo, qualifiers) == 22);
