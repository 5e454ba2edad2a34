// DateTimeText.h - a date-time of the tests written out by the tests' own means, so that the
// date arithmetic is checked without the library's formatter.
#pragma once

#include <iomanip>
#include <sstream>
#include <string>

#include "morlib/SDateTime.h"

// "yyyy-mm-dd hh:mm:ss.mmm" of the stored (UTC) parts; "invalid" for an invalid part.
inline std::string utcText(const MorlibKQ500::SDateTime& instant) {
    std::ostringstream text;
    text << std::setfill('0');
    if (instant.getDate().isValid()) {
        int year, month, day;
        MorlibKQ500::ymdFromJulianDay(instant.getDate().getDayNumber(), year, month, day);
        text << std::setw(4) << year << '-' << std::setw(2) << month << '-' << std::setw(2) << day;
    } else {
        text << "invalid";
    }
    text << ' ';
    if (instant.getTime().isValid()) {
        int32_t ms = instant.getTime().getMilliseconds();
        text << std::setw(2) << ms / 3600000 << ':' << std::setw(2) << ms / 60000 % 60 << ':'
             << std::setw(2) << ms / 1000 % 60 << '.' << std::setw(3) << ms % 1000;
    } else {
        text << "invalid";
    }
    return text.str();
}
