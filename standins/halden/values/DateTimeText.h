// DateTimeText.h - the server's text form of date-times ("2003-07-04 13:05:09.123"), as SQLite
// keeps them and as char conversions give them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halden {

struct StoredDateTime {
    int64_t days = 0;           // since 1900-01-01
    uint32_t milliseconds = 0;  // since midnight
};

// "YYYY-MM-DD", optionally followed by a blank or "T" and "HH:MM", ":SS" and ".fff" (one to
// three digits, more are cut); blanks around it. False for anything else or an invalid date.
bool parseDateTimeText(std::string_view text, StoredDateTime& out);

// The value at the nearest whole minute (the next day after 23:59:30): what a small date-time
// keeps of it.
StoredDateTime roundedToMinute(const StoredDateTime& value);

// "YYYY-MM-DD HH:MM:SS.mmm"; with `withSeconds` false, "YYYY-MM-DD HH:MM".
std::string formatDateTimeText(const StoredDateTime& value, bool withSeconds = true);

}  // namespace halden
