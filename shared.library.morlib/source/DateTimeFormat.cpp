// DateTimeFormat.cpp - the pattern formatter of dates and times: runs of pattern letters become
// the fields of the local wall time, quoted runs and other characters are copied.
#include <cstdlib>
#include <cstring>

#include "NarrowWalk.h"
#include "morlib/Assert.h"
#include "morlib/LocaleDateText.h"
#include "morlib/NumberStrings.h"
#include "morlib/NumberText.h"
#include "morlib/SDateTime.h"
#include "morlib/STimeZone.h"

namespace MorlibKQ500 {
namespace {

constexpr uint32_t kPatternSlack = 8;
constexpr int kHoursPerHalfDay = 12;

// How a number is written: as it is, in at least two digits, or in at least three.
enum class Digits { Plain = 1, Two = 2, Three = 3 };

// Numbers below 100 from the shared cached texts; others through the decimal conversion.
void appendNumber(SAnsiString& out, int value, Digits digits) {
    if (value < 0 || value >= kNumberStringCount) {
        out += IntToSAnsiString(value, 10);
        return;
    }
    if (digits == Digits::Three) out += value < kTwoDigitStringCount ? "00" : "0";
    if (digits == Digits::Two && value < kTwoDigitStringCount) {
        out += TwoDigitStrings(value);
        return;
    }
    out += NumberStrings(value);
}

// The parts of the instant that the letters read: the local wall time for the date and the
// hour and minute, the stored value for the era, the second and the milliseconds.
struct PatternFields {
    bool localDateValid;
    int year, month, day, dayOfWeek;
    bool localTimeValid;
    int hour, minute;
    SDate storedDate;
    bool storedTimeValid;
    int second, milliseconds;
};

PatternFields fieldsOf(const SDateTime& instant, const STimeZone& zone) {
    SDateTime local = instant - zone.getOffset(instant, true);
    PatternFields fields{};
    fields.localDateValid = local.getDate().isValid();
    if (fields.localDateValid) {
        local.getDate().getYMD(fields.year, fields.month, fields.day);
        fields.dayOfWeek = local.getDate().dayOfWeek();
    }
    fields.localTimeValid = local.getTime().isValid();
    if (fields.localTimeValid) {
        int32_t milliseconds = local.getTime().getMilliseconds();
        fields.hour = static_cast<int>(milliseconds / kMillisecondsPerHour);
        fields.minute =
            static_cast<int>(milliseconds % kMillisecondsPerHour / kMillisecondsPerMinute);
    }
    fields.storedDate = instant.getDate();
    fields.storedTimeValid = instant.getTime().isValid();
    if (fields.storedTimeValid) {
        fields.second = instant.getTime().second();
        fields.milliseconds = instant.getTime().milliseconds();
    }
    return fields;
}

bool isPatternLetter(char c) {
    return c != 0 && std::strchr("dMygHhmsSt", c) != nullptr;
}

Digits digitsOf(int runLength) {
    return runLength == 1 ? Digits::Plain : Digits::Two;
}

// The two-digit forms of a year: years before 1 AD show their count of years before it.
int yearOfCentury(int year) {
    return std::abs(year % 100);
}

void appendLetterRun(SAnsiString& out, char letter, int n, const PatternFields& f) {
    switch (letter) {
        case 'd':
            if (!f.localDateValid) return;
            if (n <= 2) return appendNumber(out, f.day, digitsOf(n));
            out += n == 3 ? weekdayAbbreviation(f.dayOfWeek) : weekdayName(f.dayOfWeek);
            return;
        case 'M':
            if (!f.localDateValid) return;
            if (n <= 2) return appendNumber(out, f.month, digitsOf(n));
            out += n == 3 ? monthAbbreviation(f.month) : monthName(f.month);
            return;
        case 'y':
            if (!f.localDateValid) return;
            if (n <= 2) return appendNumber(out, yearOfCentury(f.year), digitsOf(n));
            out += IntToSAnsiString(f.year, 10);
            return;
        case 'g':
            if (f.storedDate.isValid()) out += eraText(f.storedDate);
            return;
        case 'H':
            if (f.localTimeValid) appendNumber(out, f.hour, digitsOf(n));
            return;
        case 'h':
            if (!f.localTimeValid) return;
            appendNumber(
                out, f.hour % kHoursPerHalfDay == 0 ? kHoursPerHalfDay : f.hour % kHoursPerHalfDay,
                digitsOf(n));
            return;
        case 'm':
            if (f.localTimeValid) appendNumber(out, f.minute, digitsOf(n));
            return;
        case 's':
            if (f.storedTimeValid) appendNumber(out, f.second, digitsOf(n));
            return;
        case 'S':
            if (f.storedTimeValid)
                appendNumber(out, f.milliseconds, n == 1 ? Digits::Plain : Digits::Three);
            return;
        case 't':
            if (!f.localTimeValid) return;
            out += n == 1 ? amPmShortDesignator(f.hour < kHoursPerHalfDay)
                          : amPmDesignator(f.hour < kHoursPerHalfDay);
            return;
    }
}

}  // namespace

SAnsiString SDateTime::format(const SAnsiString& pattern, const STimeZone& zone) const {
    SAnsiString out;
    out.reserve(pattern.getLength() + kPatternSlack);
    PatternFields fields = fieldsOf(*this, zone);
    const char* at = pattern.c_str();
    while (*at != 0) {
        char c = *at;
        if (c == '\'' || c == '"') {
            // Quotes never occur inside a multibyte character, so a byte search finds the close.
            const char* close = std::strchr(at + 1, c);
            const char* end = close != nullptr ? close : at + 1 + std::strlen(at + 1);
            out.append(at + 1, static_cast<uint32_t>(end - at - 1));
            at = close != nullptr ? close + 1 : end;
            continue;
        }
        if (isPatternLetter(c)) {
            int n = 1;
            while (at[n] == c) ++n;
            appendLetterRun(out, c, n, fields);
            at += n;
            continue;
        }
        uint32_t bytes = internal::charBytesAt(at);
        out.append(at, bytes);
        at += bytes;
    }
    return out;
}

SAnsiString SDate::format(const SAnsiString& pattern) const {
    MORLIB_ASSERT(isValid());
    return SDateTime(*this, STime(0)).format(pattern, getUtcTimeZone());
}

SAnsiString STime::format(const SAnsiString& pattern, const STimeZone& zone) const {
    MORLIB_ASSERT(isValid());
    SDateTime current = SDateTime::now();
    SDateTime localToday = current - getLocalTimeZone().getOffset(current, true);
    return SDateTime(localToday.getDate(), *this).format(pattern, zone);
}

}  // namespace MorlibKQ500
