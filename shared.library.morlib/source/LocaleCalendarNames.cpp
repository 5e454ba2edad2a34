// LocaleCalendarNames.cpp - weekday, month, era and AM/PM names of the calling thread's locale,
// from ICU's date-format symbols of that locale.
#include <unicode/dtfmtsym.h>
#include <unicode/ucal.h>
#include <unicode/utf16.h>

#include "IcuText.h"
#include "morlib/LocaleDateText.h"
#include "platform/Locale.h"

namespace MorlibKQ500 {
namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kMonthsPerYear = 12;
constexpr int kEraBeforeChrist = 0;
constexpr int kEraOfChrist = 1;
constexpr int kAm = 0;
constexpr int kPm = 1;

using NameList = const icu::UnicodeString* (icu::DateFormatSymbols::*)(int32_t&) const;

// Entry `index` of one of the thread locale's name lists; the empty text when ICU has no
// symbols for the locale or the list is shorter.
icu::UnicodeString threadLocaleSymbol(NameList list, int index) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(internal::icuLocaleOf(platform::threadLocale()), status);
    if (U_FAILURE(status)) return icu::UnicodeString();
    int32_t count = 0;
    const icu::UnicodeString* names = (symbols.*list)(count);
    if (names == nullptr || index < 0 || index >= count) return icu::UnicodeString();
    return names[index];
}

SAnsiString threadLocaleName(NameList list, int index) {
    return internal::narrowIcuText(threadLocaleSymbol(list, index));
}

// ICU's weekday lists start at UCAL_SUNDAY (1).
SAnsiString weekday(NameList list, int dayOfWeek) {
    if (dayOfWeek < 0 || dayOfWeek >= kDaysPerWeek) return SAnsiString();
    return threadLocaleName(list, UCAL_SUNDAY + dayOfWeek);
}

SAnsiString month(NameList list, int month) {
    if (month < 1 || month > kMonthsPerYear) return SAnsiString();
    return threadLocaleName(list, month - 1);
}

}  // namespace

SAnsiString weekdayName(int dayOfWeek) {
    return weekday(&icu::DateFormatSymbols::getWeekdays, dayOfWeek);
}

SAnsiString weekdayAbbreviation(int dayOfWeek) {
    return weekday(&icu::DateFormatSymbols::getShortWeekdays, dayOfWeek);
}

SAnsiString monthName(int month) {
    return MorlibKQ500::month(&icu::DateFormatSymbols::getMonths, month);
}

SAnsiString monthAbbreviation(int month) {
    return MorlibKQ500::month(&icu::DateFormatSymbols::getShortMonths, month);
}

SAnsiString eraText(const SDate& date) {
    if (!date.isValid()) return SAnsiString();
    int era = date.year() >= 1 ? kEraOfChrist : kEraBeforeChrist;
    return threadLocaleName(&icu::DateFormatSymbols::getEras, era);
}

SAnsiString amPmDesignator(bool am) {
    return threadLocaleName(&icu::DateFormatSymbols::getAmPmStrings, am ? kAm : kPm);
}

SAnsiString amPmShortDesignator(bool am) {
    icu::UnicodeString full =
        threadLocaleSymbol(&icu::DateFormatSymbols::getAmPmStrings, am ? kAm : kPm);
    if (full.isEmpty()) return SAnsiString();
    return internal::narrowIcuText(full.tempSubString(0, U16_LENGTH(full.char32At(0))));
}

}  // namespace MorlibKQ500
