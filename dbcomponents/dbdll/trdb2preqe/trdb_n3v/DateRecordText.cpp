// DateRecordText.cpp - the texts of dates and times: the user's locale's short date and medium
// time from the support library, widened in the ANSI code page. Values the support library's
// date and time cannot hold are refused rather than printed as some other day or time.
#include <limits>

#include "ValueConverters.h"
#include "morlib/DayNumber.h"
#include "morlib/LocaleDateText.h"
#include "morlib/LocaleNames.h"
#include "morlib/SDate.h"
#include "morlib/STime.h"
#include "morlib/STimeZone.h"
#include "platform/CodePage.h"

namespace {

constexpr DbError kConverted = kDbOk;
constexpr DbError kNotConverted = kDbConversionNotSupported;

constexpr int32_t kSecondsPerDay = 86400;
constexpr uint32_t kNanosecondsPerSecond = 1000000000;
constexpr uint32_t kNanosecondsPerMillisecond = 1000000;

std::u16string widened(const MorlibKQ500::SAnsiString& text) {
    return platform::narrowToWide(platform::kAnsiCodePage, std::string(text.c_str()));
}

// A date's year must fit the support library's 16-bit year.
DbError dateText(int32_t day, std::u16string& out) {
    int year = 0, month = 0, dayOfMonth = 0;
    MorlibKQ500::ymdFromJulianDay(day, year, month, dayOfMonth);
    if (year < std::numeric_limits<int16_t>::min() || year > std::numeric_limits<int16_t>::max())
        return kNotConverted;
    MorlibKQ500::SAnsiString text;
    MorlibKQ500::formatDate(
        text, MorlibKQ500::kUserDefaultLcid,
        MorlibKQ500::SDate(static_cast<int16_t>(year), static_cast<uint8_t>(month),
                           static_cast<uint8_t>(dayOfMonth)));
    out = widened(text);
    return kConverted;
}

// A time of day in the local zone; no time reads as midnight.
DbError timeText(int32_t seconds, uint32_t nanoseconds, std::u16string& out) {
    if (seconds == kNoTime) {
        seconds = 0;
        nanoseconds = 0;
    }
    if (seconds < 0 || seconds >= kSecondsPerDay || nanoseconds >= kNanosecondsPerSecond)
        return kNotConverted;
    const auto word = static_cast<uint32_t>(seconds);
    const MorlibKQ500::STimeZone& zone = MorlibKQ500::getLocalTimeZone();
    MorlibKQ500::STime time(word / 3600, word / 60 % 60, word % 60,
                            nanoseconds / kNanosecondsPerMillisecond, zone);
    MorlibKQ500::SAnsiString text;
    MorlibKQ500::formatTime(text, MorlibKQ500::kUserDefaultLcid, time, zone);
    out = widened(text);
    return kConverted;
}

}  // namespace

DbError DateRecordText(const DateRecord& record, DbValueType type, std::u16string& out) {
    out.clear();
    if (type == kDbTypeTime) return timeText(record.seconds, record.nanoseconds, out);
    std::u16string date;
    if (record.day != kNoDay) {
        if (DbError code = dateText(record.day, date); code != kConverted) return code;
    }
    if (type == kDbTypeDate) {
        out = date;
        return kConverted;
    }
    std::u16string time;
    if (DbError code = timeText(record.seconds, record.nanoseconds, time); code != kConverted)
        return code;
    out = date.empty() ? time : date + u" " + time;
    return kConverted;
}
