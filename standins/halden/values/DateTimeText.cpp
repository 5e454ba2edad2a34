// DateTimeText.cpp - reads and writes the ISO-like date-time text of the server: the form SQLite
// keeps date-times in and the form char conversions give.
#include "DateTimeText.h"

#include <cctype>
#include <cstdio>

#include "CivilCalendar.h"

namespace halden {
namespace {

// Reads exactly `count` digits at `i`.
bool readDigits(std::string_view text, size_t& i, size_t count, int32_t& out) {
    // Both `i` and `out` change only after all the digits have passed, so a failed read leaves
    // them as they were.
    if (i + count > text.size()) return false;
    int32_t value = 0;
    for (size_t k = 0; k < count; ++k) {
        char c = text[i + k];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    i += count;
    out = value;
    return true;
}

bool expect(std::string_view text, size_t& i, char c) {
    if (i >= text.size() || text[i] != c) return false;
    ++i;
    return true;
}

}  // namespace

bool parseDateTimeText(std::string_view text, StoredDateTime& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // One cursor walks the text, and the chain of tests stops at the first part that does not fit;
    // the date is checked as a whole once its three fields are read.
    size_t i = 0;
    CivilDate date;
    if (!readDigits(text, i, 4, date.year) || !expect(text, i, '-') ||
        !readDigits(text, i, 2, date.month) || !expect(text, i, '-') ||
        !readDigits(text, i, 2, date.day) || !isValidCivilDate(date))
        return false;
    // A date alone leaves these at zero, which is midnight.
    int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
    if (i < text.size()) {
        if (text[i] != ' ' && text[i] != 'T') return false;
        ++i;
        if (!readDigits(text, i, 2, hour) || !expect(text, i, ':') ||
            !readDigits(text, i, 2, minute))
            return false;
        if (i < text.size() && text[i] == ':') {
            ++i;
            if (!readDigits(text, i, 2, second)) return false;
            if (i < text.size() && text[i] == '.') {
                ++i;
                // The weight of the next fraction digit in milliseconds: 100, 10, 1, then 0. ".5"
                // gives 500 and ".1239" gives 123, the later digits being read but not counted.
                int32_t scale = 100;
                size_t start = i;
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                    if (scale > 0) millisecond += (text[i] - '0') * scale;
                    scale /= 10;
                    ++i;
                }
                if (i == start) return false;
            }
        }
        // Text left over after the last part read fails here, as do hour 24 and second 60. `out`
        // is written only below, so it keeps its value on every false return.
        if (i != text.size() || hour > 23 || minute > 59 || second > 59) return false;
    }
    out.days = daysFromCivil(date);
    // 13:05:09.123 becomes (785 * 60 + 9) * 1000 + 123 = 47109123.
    out.milliseconds =
        static_cast<uint32_t>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond);
    return true;
}

StoredDateTime roundedToMinute(const StoredDateTime& value) {
    // Adding half a minute before the truncating division rounds to the nearest: 29999 ms gives
    // minute 0, 30000 ms gives minute 1.
    uint32_t minutes = (value.milliseconds + kMillisecondsPerMinute / 2) / kMillisecondsPerMinute;
    StoredDateTime rounded{value.days, minutes * kMillisecondsPerMinute};
    // From 23:59:30 on, the rounding reaches a full day, which is carried into the day count so
    // that the milliseconds stay below one day.
    if (rounded.milliseconds >= kMillisecondsPerDay) {
        rounded.milliseconds -= kMillisecondsPerDay;
        ++rounded.days;
    }
    return rounded;
}

std::string formatDateTimeText(const StoredDateTime& value, bool withSeconds) {
    CivilDate date = civilFromDays(value.days);
    uint32_t ms = value.milliseconds % kMillisecondsPerDay;
    char text[40];
    if (withSeconds) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02u:%02u:%02u.%03u", date.year,
                      date.month, date.day, ms / kMillisecondsPerHour, ms / kMillisecondsPerMinute % 60u,
                      ms / kMillisecondsPerSecond % 60u, ms % kMillisecondsPerSecond);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02u:%02u", date.year, date.month,
                      date.day, ms / kMillisecondsPerHour, ms / kMillisecondsPerMinute % 60u);
    }
    return text;
}

}  // namespace halden
