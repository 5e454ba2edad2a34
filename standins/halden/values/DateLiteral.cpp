// DateLiteral.cpp - a small scanner over the parts of a date-time text (numbers, words and the
// separators between them) and the orders of those parts the server accepts.
#include "DateLiteral.h"

#include <strings.h>

#include <cctype>
#include <string>
#include <vector>

#include "CivilCalendar.h"

namespace halden {
namespace {

constexpr std::string_view kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
constexpr std::string_view kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
constexpr int32_t kCenturyPivot = 50;  // two-digit years below it are 20xx

// One number, word or single separator character. Blanks leave no part behind.
struct Part {
    enum Kind { Number, Word, Separator } kind;
    std::string text;
};

// "Jan 5, 2020 10:30PM" becomes Jan, 5, ",", 2020, 10, ":", 30, PM. Digits and letters split
// without a blank between them, and any other character becomes a separator, left for readDate and
// readTime to accept or refuse.
std::vector<Part> splitParts(std::string_view text) {
    std::vector<Part> parts;
    size_t i = 0;
    while (i < text.size()) {
        // The character functions need an unsigned char value; a negative char would be undefined
        // behavior.
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t start = i;
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (std::isdigit(c)) {
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            parts.push_back({Part::Number, std::string(text.substr(start, i - start))});
        } else if (std::isalpha(c)) {
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
            parts.push_back({Part::Word, std::string(text.substr(start, i - start))});
        } else {
            parts.push_back({Part::Separator, std::string(1, text[i])});
            ++i;
        }
    }
    return parts;
}

// 1 to 12 for a month name or its first three letters, else 0.
int32_t monthOf(const std::string& word) {
    // Only the full name or exactly three letters match, in any case: "sep" gives 9, "Sept" gives
    // 0.
    for (int32_t m = 0; m < 12; ++m) {
        if (strcasecmp(word.c_str(), std::string(kMonths[m]).c_str()) == 0 ||
            (word.size() == 3 && strncasecmp(word.c_str(), kMonths[m].data(), 3) == 0))
            return m + 1;
    }
    return 0;
}

// Nine digits at most, so the value always fits an int32_t and std::stoi cannot throw.
bool toNumber(const std::string& digits, int32_t& out) {
    if (digits.empty() || digits.size() > 9) return false;
    out = std::stoi(digits);
    return true;
}

// Goes by the count of digits, not the value: "49" is 2049 and "50" is 1950, but "0049" stays 49.
int32_t fullYear(const std::string& digits, int32_t year) {
    if (digits.size() > 2) return year;
    return year < kCenturyPivot ? 2000 + year : 1900 + year;
}

// The time at parts[i..]: H[:MM[:SS[(.|:)fff]]] [AM|PM], or H AM|PM.
bool readTime(const std::vector<Part>& parts, size_t i, uint32_t& milliseconds) {
    int32_t hour = 0, minute = 0, second = 0, fraction = 0;
    if (i >= parts.size() || parts[i].kind != Part::Number || !toNumber(parts[i].text, hour))
        return false;
    ++i;
    int32_t* fields[] = {&minute, &second};
    // Stops at the first missing field and leaves it at zero, so "10:30" has no seconds.
    for (int32_t* field : fields) {
        if (i + 1 >= parts.size() || parts[i].text != ":" || parts[i + 1].kind != Part::Number)
            break;
        if (!toNumber(parts[i + 1].text, *field)) return false;
        i += 2;
    }
    // A ':' that gets here after the seconds starts the fraction, as in 10:30:15:123.
    if (i + 1 < parts.size() && (parts[i].text == "." || parts[i].text == ":") &&
        parts[i + 1].kind == Part::Number) {
        // Scales to milliseconds by padding or cutting: "5" is 500, "05" is 050 and "1234" is 123,
        // without rounding.
        std::string digits = parts[i + 1].text.substr(0, 3);
        while (digits.size() < 3) digits.push_back('0');
        fraction = std::stoi(digits);
        i += 2;
    }
    if (i < parts.size() && parts[i].kind == Part::Word) {
        bool pm = strcasecmp(parts[i].text.c_str(), "pm") == 0;
        if (!pm && strcasecmp(parts[i].text.c_str(), "am") != 0) return false;
        if (hour < 1 || hour > 12) return false;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM is hour 0, 12 PM is
        // 12, 3 PM is 15.
        hour = hour % 12 + (pm ? 12 : 0);
        ++i;
    }
    // Parts left over after the time make the whole text invalid.
    if (i != parts.size() || hour > 23 || minute > 59 || second > 59) return false;
    milliseconds = static_cast<uint32_t>(((hour * 60 + minute) * 60 + second) * 1000 + fraction);
    return true;
}

// The date made of parts[0..end), separators other than blanks and commas kept for the
// numeric forms.
bool readDate(const std::vector<Part>& parts, size_t end, CivilDate& date) {
    // These point into `parts`, which must stay unchanged while they are in use.
    std::vector<const Part*> fields;
    char separator = 0;
    for (size_t i = 0; i < end; ++i) {
        if (parts[i].kind != Part::Separator) {
            fields.push_back(&parts[i]);
            continue;
        }
        char c = parts[i].text[0];
        if (c == ',') continue;
        if (c != '/' && c != '-' && c != '.') return false;
        // The separators must agree, so 2020-01/05 is refused.
        if (separator != 0 && separator != c) return false;
        separator = c;
    }
    // Nothing before the time: `date` keeps the default that CivilDate gives it.
    if (fields.empty()) return true;  // 1900-01-01
    auto number = [](const Part* part, int32_t& out) {
        return part->kind == Part::Number && toNumber(part->text, out);
    };
    if (fields.size() == 1 && fields[0]->kind == Part::Number &&
        (fields[0]->text.size() == 8 || fields[0]->text.size() == 6)) {
        const std::string& digits = fields[0]->text;
        // The last four digits are month and day, the rest is the year: 20200105 and 200105 both
        // give 2020-01-05. The ranges are left to isValidCivilDate in the caller.
        size_t yearDigits = digits.size() - 4;
        date.year = fullYear(digits.substr(0, yearDigits), std::stoi(digits.substr(0, yearDigits)));
        date.month = std::stoi(digits.substr(yearDigits, 2));
        date.day = std::stoi(digits.substr(yearDigits + 2, 2));
        return true;
    }
    if (fields.size() != 3) return false;
    int32_t year = 0;
    if (fields[0]->kind == Part::Word) {  // Jan 5, 2020
        date.month = monthOf(fields[0]->text);
        if (date.month == 0 || !number(fields[1], date.day) || !number(fields[2], year))
            return false;
        date.year = fullYear(fields[2]->text, year);
        return true;
    }
    if (fields[1]->kind == Part::Word) {  // 5 Jan 2020
        date.month = monthOf(fields[1]->text);
        if (date.month == 0 || !number(fields[0], date.day) || !number(fields[2], year))
            return false;
        date.year = fullYear(fields[2]->text, year);
        return true;
    }
    int32_t a = 0, b = 0, c = 0;
    // Three bare numbers need a separator, so "1 5 2020" is refused.
    if (separator == 0 || !number(fields[0], a) || !number(fields[1], b) || !number(fields[2], c))
        return false;
    // Four digits in front mean year, month, day. Otherwise the year comes last, and 1/5/20 is
    // 2020-01-05.
    if (fields[0]->text.size() == 4) {  // 2020/01/05
        date = {a, b, c};
        return true;
    }
    date = {fullYear(fields[2]->text, c), a, b};  // month first
    return true;
}

}  // namespace

// Tries parseDateTimeText first and scans the parts only when it refuses the text. On this second
// way `out` is written after both date and time have been accepted, so a failure there leaves it
// alone.
bool parseDateLiteral(std::string_view text, StoredDateTime& out) {
    if (parseDateTimeText(text, out)) return true;
    std::vector<Part> parts = splitParts(text);
    if (parts.empty()) return false;
    // The time starts at the number before the first ':' or before AM/PM.
    size_t timeStart = parts.size();
    // Starts at 1 because each test looks at the part before.
    for (size_t i = 1; i < parts.size(); ++i) {
        bool colon = parts[i].text == ":" && parts[i - 1].kind == Part::Number;
        bool meridiem = parts[i].kind == Part::Word && parts[i - 1].kind == Part::Number &&
                        (strcasecmp(parts[i].text.c_str(), "am") == 0 ||
                         strcasecmp(parts[i].text.c_str(), "pm") == 0);
        if (colon || meridiem) {
            // In "Jan 5 2020 10:30PM" the ':' is part 4, so the time starts at part 3, the 10. The
            // loop must stop there, or the PM would move the start to the 30. In "3 PM" the start
            // is 0, which leaves no date parts.
            timeStart = i - 1;
            break;
        }
    }
    CivilDate date;
    uint32_t milliseconds = 0;
    // daysFromCivil does not check its date, so the check has to come first.
    if (!readDate(parts, timeStart, date) || !isValidCivilDate(date)) return false;
    // Without a time the value is midnight.
    if (timeStart < parts.size() && !readTime(parts, timeStart, milliseconds)) return false;
    out.days = daysFromCivil(date);
    out.milliseconds = milliseconds;
    return true;
}

// A month out of range gives an empty view rather than a read outside the table.
std::string_view monthName(int32_t month) {
    return month >= 1 && month <= 12 ? kMonths[month - 1] : std::string_view();
}

std::string_view monthShortName(int32_t month) {
    return month >= 1 && month <= 12 ? kShortMonths[month - 1] : std::string_view();
}

// Counts from 0 for Sunday, as dayOfWeek does; other values give an empty view.
std::string_view weekdayName(int32_t weekday) {
    return weekday >= 0 && weekday <= 6 ? kWeekdays[weekday] : std::string_view();
}

}  // namespace halden
