// ServerFunctions.h - the server's built-in functions, registered on every session's handle with
// the server's meaning: the catalog functions (user_name, object_id, db_name and the others),
// the date functions, the string, number and conversion functions, and LIKE's patterns.
#pragma once

#include <sqlite3.h>

namespace halden {

class Session;

void registerServerFunctions(sqlite3* database, Session& session);

// Text columns compare, group and sort without their trailing blanks, as the server's texts do:
// the engine's own collation that passes over them.
inline constexpr const char* kTextCollation = "RTRIM";

// Server functions whose names the engine reads as keywords: registered under other names, and
// the translator renames their calls.
struct RenamedFunction {
    const char* name;
    const char* engineName;
};
inline constexpr RenamedFunction kRenamedFunctions[] = {{"isnull", "halden_isnull"},
                                                        {"right", "halden_right"}};

}  // namespace halden
