// DateLiteral.h - the date and time texts the server reads as date-times: the stored form, the
// month-name forms the client writes ("Jan 5, 2020", "Jan 5 2020 10:00:00"), numeric dates and
// times with AM or PM.
#pragma once

#include <string_view>

#include "DateTimeText.h"

namespace halden {

// Reads a date, a time, or a date followed by a time:
//   dates  "2020-01-05", "20200105", "Jan 5, 2020", "January 5 2020", "5 Jan 2020",
//          "01/05/2020", "1-5-20" (month first; two-digit years below 50 are 20xx)
//   times  "10:00", "10:00:30", "10:00:30.125", "10:00:30:125", "10AM", "10:00 pm"
// A time alone is on 1900-01-01, a date alone at midnight. False for anything else and for
// dates that do not exist.
bool parseDateLiteral(std::string_view text, StoredDateTime& out);

// "January" to "December", "Sunday" to "Saturday", and the three-letter month names.
std::string_view monthName(int32_t month);  // 1 to 12
std::string_view monthShortName(int32_t month);
std::string_view weekdayName(int32_t weekday);  // 0 Sunday to 6 Saturday

}  // namespace halden
