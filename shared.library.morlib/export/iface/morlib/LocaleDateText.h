// LocaleDateText.h - the locale-dependent texts of dates and times: a locale's short date and
// medium time through ICU (with fixed patterns when ICU cannot make them), and the weekday,
// month, era and AM/PM names of the calling thread's locale.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"
#include "morlib/SDate.h"
#include "morlib/STime.h"
#include "morlib/STimeZone.h"

namespace MorlibKQ500 {

// Styles of formatWithIcu.
inline constexpr int kShortDateMediumTimeStyle = 0;
inline constexpr int kShortDateStyle = 1;
inline constexpr int kMediumTimeStyle = 2;
inline constexpr int kNoFormatStyle = 3;  // no format: formatWithIcu answers false

// The patterns used when ICU gives no text.
inline constexpr const char* kFallbackDatePattern = "yyyy/M/d";
inline constexpr const char* kFallbackTimePattern = "HH:mm:ss";

// The locale's short date of `date` (kUserDefaultLcid: the user's), else the fallback pattern.
void formatDate(SAnsiString& out, uint32_t lcid, const SDate& date);

// The locale's medium time of the time's local hour, minute and second in `zone`, else the
// fallback pattern in the zone.
void formatTime(SAnsiString& out, uint32_t lcid, const STime& time, const STimeZone& zone);

// The fields as they stand (no zone) in the locale's format of `style`, in the current code page
// (ICU's no-break spaces become plain spaces). False, with `out` unchanged, when ICU makes no
// calendar or no format.
bool formatWithIcu(uint32_t lcid, int year, int month, int day, int hour, int minute, int second,
                   int style, SAnsiString& out);

// Names in the calling thread's locale, in the current code page; the empty text for a day of
// the week outside 0-6 (0 Sunday) or a month outside 1-12.
SAnsiString weekdayName(int dayOfWeek);
SAnsiString weekdayAbbreviation(int dayOfWeek);
SAnsiString monthName(int month);
SAnsiString monthAbbreviation(int month);
// The abbreviated era of the date ("AD", "BC"); empty for the invalid date.
SAnsiString eraText(const SDate& date);
// The AM or PM designator, whole or its first character.
SAnsiString amPmDesignator(bool am);
SAnsiString amPmShortDesignator(bool am);

namespace testhooks {

// While set, ICU date formats are refused as if ICU could not make them.
void RefuseDateFormats(bool refuse);

}  // namespace testhooks

}  // namespace MorlibKQ500
