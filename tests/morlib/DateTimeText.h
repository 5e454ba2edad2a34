// DateTimeText.h - date-times of the tests: made from UTC parts, and written out by the tests' own
// means, so that the date arithmetic is checked without the library's formatter.
#pragma once

#include <iomanip>
#include <sstream>
#include <string>

#include "morlib/SDateTime.h"
#include "morlib/STimeZone.h"

// The UTC instant of these parts.
inline MorlibKQ500::SDateTime utc(int year, int month, int day, int hour, int minute,
                                  int second = 0, int ms = 0) {
    return MorlibKQ500::SDateTime(static_cast<int16_t>(year), static_cast<uint8_t>(month),
                                  static_cast<uint8_t>(day), hour, minute, second, ms,
                                  MorlibKQ500::getUtcTimeZone());
}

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
