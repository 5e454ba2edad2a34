// DateFunctions.cpp - getdate, datepart, dateadd, datediff and datename over the stored
// date-time text, and the normaliser the datetime columns' triggers call.
#include <strings.h>

#include <chrono>
#include <ctime>

#include "FunctionSupport.h"
#include "ServerFunctions.h"
#include "values/CivilCalendar.h"
#include "values/DateLiteral.h"

namespace halden {
namespace {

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

constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr int64_t kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
constexpr int64_t kMillisecondsPerHour = 60 * kMillisecondsPerMinute;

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
    return (value.days - january1 + dayOfWeek(january1)) / 7 + 1;
}

int64_t partOf(const Broken& value, DatePart part) {
    int64_t ms = value.milliseconds;
    switch (part) {
        case DatePart::Year:
            return value.date.year;
        case DatePart::Quarter:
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

int32_t daysInMonth(int32_t year, int32_t month) {
    CivilDate next = month == 12 ? CivilDate{year + 1, 1, 1} : CivilDate{year, month + 1, 1};
    return static_cast<int32_t>(daysFromCivil(next) - daysFromCivil({year, month, 1}));
}

StoredDateTime addMonths(const StoredDateTime& value, int64_t months) {
    CivilDate date = civilFromDays(value.days);
    int64_t total = static_cast<int64_t>(date.year) * 12 + (date.month - 1) + months;
    date.year = static_cast<int32_t>(total / 12);
    date.month = static_cast<int32_t>(total % 12) + 1;
    int32_t last = daysInMonth(date.year, date.month);
    if (date.day > last) date.day = last;
    return {daysFromCivil(date), value.milliseconds};
}

StoredDateTime addMilliseconds(const StoredDateTime& value, int64_t milliseconds) {
    int64_t total = value.days * static_cast<int64_t>(kMillisecondsPerDay) +
                    static_cast<int64_t>(value.milliseconds) + milliseconds;
    int64_t days = total / static_cast<int64_t>(kMillisecondsPerDay);
    int64_t rest = total % static_cast<int64_t>(kMillisecondsPerDay);
    if (rest < 0) {
        rest += kMillisecondsPerDay;
        --days;
    }
    return {days, static_cast<uint32_t>(rest)};
}

void getDate(sqlite3_context* context, int, sqlite3_value**) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    StoredDateTime value;
    value.days = daysFromCivil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    value.milliseconds = static_cast<uint32_t>(
        ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + milliseconds);
    resultDateTime(context, value);
}

void datePart(sqlite3_context* context, int, sqlite3_value** values) {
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
    if (part == DatePart::Month) return resultText(context, monthName(broken.date.month));
    if (part == DatePart::Weekday) return resultText(context, weekdayName(dayOfWeek(value.days)));
    resultText(context, std::to_string(partOf(broken, part)));
}

void dateAdd(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[1]) || isNullValue(values[2])) return sqlite3_result_null(context);
    DatePart part;
    StoredDateTime value;
    if (!datePartArgument(context, values[0], part)) return;
    std::optional<int64_t> amount = integerOf(values[1]);
    if (!amount) return resultServerError(context, "dateadd needs a number to add.");
    if (!dateTimeArgument(context, values[2], value)) return;
    int64_t n = *amount;
    switch (part) {
        case DatePart::Year:
            return resultDateTime(context, addMonths(value, n * 12));
        case DatePart::Quarter:
            return resultDateTime(context, addMonths(value, n * 3));
        case DatePart::Month:
            return resultDateTime(context, addMonths(value, n));
        case DatePart::Week:
            return resultDateTime(context, {value.days + n * 7, value.milliseconds});
        case DatePart::DayOfYear:
        case DatePart::Day:
        case DatePart::Weekday:
            return resultDateTime(context, {value.days + n, value.milliseconds});
        case DatePart::Hour:
            return resultDateTime(context, addMilliseconds(value, n * kMillisecondsPerHour));
        case DatePart::Minute:
            return resultDateTime(context, addMilliseconds(value, n * kMillisecondsPerMinute));
        case DatePart::Second:
            return resultDateTime(context, addMilliseconds(value, n * kMillisecondsPerSecond));
        case DatePart::Millisecond:
            return resultDateTime(context, addMilliseconds(value, n));
    }
}

int64_t floorDivide(int64_t a, int64_t b) {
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
    int64_t msA = a.days * static_cast<int64_t>(kMillisecondsPerDay) + a.milliseconds;
    int64_t msB = b.days * static_cast<int64_t>(kMillisecondsPerDay) + b.milliseconds;
    int64_t result = 0;
    switch (part) {
        case DatePart::Year:
            result = b.date.year - a.date.year;
            break;
        case DatePart::Quarter:
            result = (b.date.year * 4 + (b.date.month - 1) / 3) -
                     (a.date.year * 4 + (a.date.month - 1) / 3);
            break;
        case DatePart::Month:
            result = (b.date.year * 12 + b.date.month) - (a.date.year * 12 + a.date.month);
            break;
        case DatePart::Week:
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

// Keeps date-time columns in the one stored text form, so that they compare as date-times. A
// text of digits ("20200106") reaches it as the integer the column's affinity made of it.
void normaliseDateTime(sqlite3_context* context, int, sqlite3_value** values) {
    StoredDateTime value;
    int type = sqlite3_value_type(values[0]);
    if ((type != SQLITE_TEXT && type != SQLITE_INTEGER) ||
        !parseDateLiteral(textOf(values[0]), value))
        return sqlite3_result_value(context, values[0]);
    if (sqlite3_value_int(values[1]) != 0) {
        value = addMilliseconds(value, kMillisecondsPerMinute / 2);
        value.milliseconds -= value.milliseconds % kMillisecondsPerMinute;
    }
    resultDateTime(context, value);
}

constexpr FunctionEntry kDateFunctions[] = {
    {"getdate", 0, false, getDate},  {"datepart", 2, true, datePart},
    {"datename", 2, true, dateName}, {"dateadd", 3, true, dateAdd},
    {"datediff", 3, true, dateDiff}, {kNormaliseDateTimeFunction, 2, true, normaliseDateTime},
};

}  // namespace

void registerDateFunctions(sqlite3* database, Session& session) {
    registerFunctions(database, session, kDateFunctions);
}

}  // namespace halden
