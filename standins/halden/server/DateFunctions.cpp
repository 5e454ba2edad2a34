// DateFunctions.cpp - getdate, datepart, dateadd, datediff and datename over the stored
// date-time text.
#include <strings.h>

#include <chrono>
#include <ctime>

#include "FunctionSupport.h"
#include "PosixCalls.h"
#include "ServerFunctions.h"
#include "values/CivilCalendar.h"
#include "values/DateLiteral.h"

namespace halden {
namespace {

// Answers the SQL date functions: takes a date-time apart, adds to it and counts the boundaries
// between two. A date-time is held as a day number and the milliseconds since midnight, and the
// calendar fields are worked out from the day number. The functions that take a part settle nulls
// first, then match the part's name against a table, then read their other arguments, and set a
// result or an error on the SQLite context. dateadd reduces its parts to months, days or
// milliseconds. Nothing is kept between calls, and only getdate reads the clock.
enum class DatePart {
    Year,
    Quarter,
    Month,
    Week,
    DayOfYear,
    Day,
    Weekday,
    Hour,
    Minute,
    Second,
    Millisecond
};

struct DatePartName {
    const char* name;
    DatePart part;
};

// Names match whole and without regard to case, so near ones stay apart: "y" is the day of the
// year but "yy" the year, "m" and "mm" are the month but "mi" and "n" the minute.
constexpr DatePartName kDateParts[] = {
    {"year", DatePart::Year},
    {"yy", DatePart::Year},
    {"yyyy", DatePart::Year},
    {"quarter", DatePart::Quarter},
    {"qq", DatePart::Quarter},
    {"q", DatePart::Quarter},
    {"month", DatePart::Month},
    {"mm", DatePart::Month},
    {"m", DatePart::Month},
    {"week", DatePart::Week},
    {"wk", DatePart::Week},
    {"ww", DatePart::Week},
    {"dayofyear", DatePart::DayOfYear},
    {"dy", DatePart::DayOfYear},
    {"y", DatePart::DayOfYear},
    {"day", DatePart::Day},
    {"dd", DatePart::Day},
    {"d", DatePart::Day},
    {"weekday", DatePart::Weekday},
    {"dw", DatePart::Weekday},
    {"hour", DatePart::Hour},
    {"hh", DatePart::Hour},
    {"minute", DatePart::Minute},
    {"mi", DatePart::Minute},
    {"n", DatePart::Minute},
    {"second", DatePart::Second},
    {"ss", DatePart::Second},
    {"s", DatePart::Second},
    {"millisecond", DatePart::Millisecond},
    {"ms", DatePart::Millisecond},
};

constexpr int64_t kMonthsPerYear = 12;
constexpr int64_t kMonthsPerQuarter = 3;
constexpr int64_t kDaysPerWeek = 7;
// dateadd reports this for a result outside the calendar and also for a count too large to
// multiply.
constexpr const char* kDateTimeOverflow =
    "Adding a value to a 'datetime' column caused an overflow.";

// Sets the error itself when the name is unknown, so callers only return on false. part is left
// unset in that case.
bool datePartArgument(sqlite3_context* context, sqlite3_value* value, DatePart& part) {
    std::string name = textOf(value);
    for (const DatePartName& known : kDateParts) {
        if (strcasecmp(name.c_str(), known.name) == 0) {
            part = known.part;
            return true;
        }
    }
    resultServerError(context, "'" + name + "' is not a recognized datepart option.");
    return false;
}

// Keeps the day number beside the calendar date, because weekdays, weeks and differences are
// reckoned from it.
struct Broken {
    CivilDate date;
    int64_t days;
    int64_t milliseconds;
};

Broken brokenDown(const StoredDateTime& value) {
    return {civilFromDays(value.days), value.days, value.milliseconds};
}

// Weeks start on Sunday; week 1 holds January 1.
int64_t weekOfYear(const Broken& value) {
    int64_t january1 = daysFromCivil({value.date.year, 1, 1});
    // Adding the weekday of January 1 lines the count up with Sundays. In 2020 that day was a
    // Wednesday, 3: the 4th gives (3 + 3) / 7 + 1 = 1, and Sunday the 5th gives (4 + 3) / 7 + 1 =
    // 2.
    return (value.days - january1 + dayOfWeek(january1)) / 7 + 1;
}

int64_t partOf(const Broken& value, DatePart part) {
    int64_t ms = value.milliseconds;
    switch (part) {
        case DatePart::Year:
            return value.date.year;
        case DatePart::Quarter:
            // Whole division groups the months by three: May gives 4 / 3 + 1 = 2.
            return (value.date.month - 1) / 3 + 1;
        case DatePart::Month:
            return value.date.month;
        case DatePart::Week:
            return weekOfYear(value);
        case DatePart::DayOfYear:
            return dayOfYear(value.date);
        case DatePart::Day:
            return value.date.day;
        case DatePart::Weekday:
            // Counts from 1 for Sunday to 7 for Saturday.
            return dayOfWeek(value.days) + 1;
        case DatePart::Hour:
            return ms / kMillisecondsPerHour;
        case DatePart::Minute:
            return ms / kMillisecondsPerMinute % 60;
        case DatePart::Second:
            return ms / kMillisecondsPerSecond % 60;
        case DatePart::Millisecond:
            return ms % kMillisecondsPerSecond;
    }
    return 0;
}

// The sums of dateadd: false when the result would fall outside the years 1 to 9999, or the
// count of parts does not fit a count of months, days or milliseconds.
bool addMonths(const StoredDateTime& value, int64_t count, int64_t monthsEach,
               StoredDateTime& out) {
    CivilDate date = civilFromDays(value.days);
    int64_t months = 0, total = 0;
    // Months are counted from year 0 with January as 0, so that division and remainder give the
    // year and month back. Both steps are checked, as the count comes straight from the query.
    if (__builtin_mul_overflow(count, monthsEach, &months) ||
        __builtin_add_overflow(date.year * kMonthsPerYear + (date.month - 1), months, &total))
        return false;
    // A total below 12 would fall in year 0, which is outside the calendar.
    if (total < kMonthsPerYear || total / kMonthsPerYear > 9999) return false;
    date.year = static_cast<int32_t>(total / kMonthsPerYear);
    date.month = static_cast<int32_t>(total % kMonthsPerYear) + 1;
    int32_t last = daysInMonth(date.year, date.month);
    // A day the new month does not have becomes its last day: January 31, 2020 plus one month is
    // February 29. The time of day is kept.
    if (date.day > last) date.day = last;
    out = {daysFromCivil(date), value.milliseconds};
    return true;
}

bool addDays(const StoredDateTime& value, int64_t count, int64_t daysEach, StoredDateTime& out) {
    int64_t days = 0;
    // The sum is written to out before its range is checked, so out may be used only when the
    // result is true.
    if (__builtin_mul_overflow(count, daysEach, &days) ||
        __builtin_add_overflow(value.days, days, &out.days) || !isValidDayCount(out.days))
        return false;
    out.milliseconds = value.milliseconds;
    return true;
}

bool addMilliseconds(const StoredDateTime& value, int64_t count, int64_t millisecondsEach,
                     StoredDateTime& out) {
    // A signed 64-bit copy, so that the division and remainder below keep the sign of a total
    // before day 0.
    constexpr int64_t kPerDay = kMillisecondsPerDay;
    int64_t milliseconds = 0, total = 0;
    if (__builtin_mul_overflow(count, millisecondsEach, &milliseconds) ||
        __builtin_add_overflow(value.days * kPerDay + value.milliseconds, milliseconds, &total))
        return false;
    int64_t days = total / kPerDay;
    int64_t rest = total % kPerDay;
    // Division rounds toward zero, so a negative total leaves a negative rest. One millisecond
    // before day 0 gives day 0 and rest -1, which is turned into day -1 and 86399999.
    if (rest < 0) {
        rest += kPerDay;
        --days;
    }
    if (!isValidDayCount(days)) return false;
    out = {days, static_cast<uint32_t>(rest)};
    return true;
}

void getDate(sqlite3_context* context, int, sqlite3_value**) {
    // The seconds and the milliseconds come from this one reading; two readings could fall in
    // different seconds.
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    StoredDateTime value;
    // tm_year counts from 1900 and tm_mon from 0. The fields are local time, so getdate follows
    // the time zone of the server process.
    value.days = daysFromCivil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    value.milliseconds = static_cast<uint32_t>(
        ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + milliseconds);
    resultDateTime(context, value);
}

void datePart(sqlite3_context* context, int, sqlite3_value** values) {
    // Null is settled before the part's name is looked at, so an unknown part with a null date
    // gives null and no error.
    if (isNullValue(values[1])) return sqlite3_result_null(context);
    DatePart part;
    StoredDateTime value;
    if (!datePartArgument(context, values[0], part) || !dateTimeArgument(context, values[1], value))
        return;
    sqlite3_result_int64(context, partOf(brokenDown(value), part));
}

void dateName(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[1])) return sqlite3_result_null(context);
    DatePart part;
    StoredDateTime value;
    if (!datePartArgument(context, values[0], part) || !dateTimeArgument(context, values[1], value))
        return;
    Broken broken = brokenDown(value);
    // Only the month and the weekday have names; the other parts are returned as the digits
    // datepart would give.
    if (part == DatePart::Month) return resultText(context, monthName(broken.date.month));
    if (part == DatePart::Weekday) return resultText(context, weekdayName(dayOfWeek(value.days)));
    resultText(context, std::to_string(partOf(broken, part)));
}

void dateAdd(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[1]) || isNullValue(values[2])) return sqlite3_result_null(context);
    DatePart part;
    StoredDateTime value;
    // Arguments are checked from left to right, so with several bad ones the error is about the
    // first.
    if (!datePartArgument(context, values[0], part)) return;
    std::optional<int64_t> amount = integerOf(values[1]);
    if (!amount) return resultServerError(context, "dateadd needs a number to add.");
    if (!dateTimeArgument(context, values[2], value)) return;
    int64_t n = *amount;
    StoredDateTime sum;
    bool inRange = false;
    switch (part) {
        case DatePart::Year:
            // Years and quarters go through addMonths and so share its cut to the last day:
            // February 29, 2020 plus one year is February 28, 2021.
            inRange = addMonths(value, n, kMonthsPerYear, sum);
            break;
        case DatePart::Quarter:
            inRange = addMonths(value, n, kMonthsPerQuarter, sum);
            break;
        case DatePart::Month:
            inRange = addMonths(value, n, 1, sum);
            break;
        case DatePart::Week:
            inRange = addDays(value, n, kDaysPerWeek, sum);
            break;
        // These three parts all add single days; the weekday has no meaning of its own here.
        case DatePart::DayOfYear:
        case DatePart::Day:
        case DatePart::Weekday:
            inRange = addDays(value, n, 1, sum);
            break;
        case DatePart::Hour:
            inRange = addMilliseconds(value, n, kMillisecondsPerHour, sum);
            break;
        case DatePart::Minute:
            inRange = addMilliseconds(value, n, kMillisecondsPerMinute, sum);
            break;
        case DatePart::Second:
            inRange = addMilliseconds(value, n, kMillisecondsPerSecond, sum);
            break;
        case DatePart::Millisecond:
            inRange = addMilliseconds(value, n, 1, sum);
            break;
    }
    if (!inRange) return resultServerError(context, kDateTimeOverflow);
    resultDateTime(context, sum);
}

int64_t floorDivide(int64_t a, int64_t b) {
    // Rounds down where C++ division rounds toward zero: -1 by 7 gives -1, not 0, while -7 by 7
    // stays -1. Without this the units on both sides of zero would fall together.
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The number of the part's boundaries crossed from the first date-time to the second.
void dateDiff(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[1]) || isNullValue(values[2])) return sqlite3_result_null(context);
    DatePart part;
    StoredDateTime first, second;
    if (!datePartArgument(context, values[0], part) ||
        !dateTimeArgument(context, values[1], first) ||
        !dateTimeArgument(context, values[2], second))
        return;
    Broken a = brokenDown(first), b = brokenDown(second);
    // Widened before multiplying, because milliseconds over many days pass 32 bits: 20000 days are
    // 1728000000000.
    int64_t msA = a.days * static_cast<int64_t>(kMillisecondsPerDay) + a.milliseconds;
    int64_t msB = b.days * static_cast<int64_t>(kMillisecondsPerDay) + b.milliseconds;
    int64_t result = 0;
    switch (part) {
        case DatePart::Year:
            // Only the year fields count, so December 31 to January 1 is one year. A second
            // date-time earlier than the first gives a negative result, here and in the other
            // parts.
            result = b.date.year - a.date.year;
            break;
        case DatePart::Quarter:
            // Quarters are numbered through from year 0: the last of 2019 is 8079 and the first of
            // 2020 is 8080, one apart.
            result = (b.date.year * 4 + (b.date.month - 1) / 3) -
                     (a.date.year * 4 + (a.date.month - 1) / 3);
            break;
        case DatePart::Month:
            result = (b.date.year * 12 + b.date.month) - (a.date.year * 12 + a.date.month);
            break;
        case DatePart::Week:
            // Each day is moved back to the Sunday of its week, so the difference counts the
            // Sundays passed: Friday to Monday is 1, Sunday to the Saturday after it 0.
            result = floorDivide(b.days - dayOfWeek(b.days), 7) -
                     floorDivide(a.days - dayOfWeek(a.days), 7);
            break;
        case DatePart::DayOfYear:
        case DatePart::Day:
        case DatePart::Weekday:
            result = b.days - a.days;
            break;
        case DatePart::Hour:
            result =
                floorDivide(msB, kMillisecondsPerHour) - floorDivide(msA, kMillisecondsPerHour);
            break;
        case DatePart::Minute:
            result =
                floorDivide(msB, kMillisecondsPerMinute) - floorDivide(msA, kMillisecondsPerMinute);
            break;
        case DatePart::Second:
            result =
                floorDivide(msB, kMillisecondsPerSecond) - floorDivide(msA, kMillisecondsPerSecond);
            break;
        case DatePart::Millisecond:
            result = msB - msA;
            break;
    }
    sqlite3_result_int64(context, result);
}

// Each function has one fixed number of arguments, so the callbacks read values by position and
// ignore the count.
constexpr FunctionEntry kDateFunctions[] = {
    {"getdate", 0, false, getDate},  {"datepart", 2, true, datePart},
    {"datename", 2, true, dateName}, {"dateadd", 3, true, dateAdd},
    {"datediff", 3, true, dateDiff},
};

}  // namespace

void registerDateFunctions(sqlite3* database, Session& session) {
    registerFunctions(database, session, kDateFunctions);
}

}  // namespace halden
