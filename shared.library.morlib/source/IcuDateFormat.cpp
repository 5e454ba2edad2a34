// IcuDateFormat.cpp - ICU date formats of a locale, made one per call under a spin lock, and
// the fields of a date and time written through them.
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

#include <atomic>
#include <memory>

#include "IcuText.h"
#include "morlib/Assert.h"
#include "morlib/LocaleDateText.h"
#include "morlib/LocaleNames.h"
#include "morlib/SpinLock.h"

namespace MorlibKQ500 {
namespace {

constexpr uint32_t kCountryOffset = 3;  // "en-US": the country starts at the fourth character
constexpr uint32_t kLanguageLength = 2;
constexpr char16_t kNoBreakSpace = 0x00A0;
constexpr char16_t kNarrowNoBreakSpace = 0x202F;

std::atomic<bool>& formatsRefused() {
    static std::atomic<bool> refused{false};
    return refused;
}

CSpinLock& dateFormatLock() {
    static CSpinLock lock;
    return lock;
}

icu::DateFormat* createDateFormat(uint32_t lcid, int style) {
    if (formatsRefused().load()) return nullptr;
    icu::Locale locale = internal::icuLocaleOf(lcid);
    icu::DateFormat* format = nullptr;
    switch (style) {
        case kShortDateMediumTimeStyle:
            format = icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort,
                                                             icu::DateFormat::kMedium, locale);
            break;
        case kShortDateStyle:
            format = icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale);
            break;
        case kMediumTimeStyle:
            format = icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale);
            break;
        default:
            return nullptr;
    }
    if (format != nullptr &&
        format->getDynamicClassID() != icu::SimpleDateFormat::getStaticClassID()) {
        MORLIB_ASSERT_TEXT(false, "FALSE");
        delete format;
        return nullptr;
    }
    return format;
}

}  // namespace

namespace internal {

icu::Locale icuLocaleOf(uint32_t lcid) {
    SAnsiString name = lcidToLocaleName(lcid, 0);
    SAnsiString language;
    SAnsiString country;
    language.fromASCII(name.left(kLanguageLength).c_str());
    country.fromASCII(name.getLength() > kCountryOffset ? name.mid(kCountryOffset).c_str()
                                                        : language.c_str());
    return icu::Locale(language.c_str(), country.c_str());
}

SAnsiString narrowIcuText(const icu::UnicodeString& text) {
    icu::UnicodeString plain(text);
    plain.findAndReplace(icu::UnicodeString(kNoBreakSpace), icu::UnicodeString(u' '));
    plain.findAndReplace(icu::UnicodeString(kNarrowNoBreakSpace), icu::UnicodeString(u' '));
    SAnsiString narrow;
    narrow.fromUnicodeBuffer(plain.getBuffer(),
                             static_cast<uint32_t>(plain.length()) * sizeof(char16_t));
    return narrow;
}

icu::DateFormat* getDateFormat(uint32_t lcid, int style) {
    if (style > kNoFormatStyle) {
        MORLIB_ASSERT_TEXT(false, "FALSE");
        return nullptr;
    }
    CSpinLock& lock = dateFormatLock();
    lock.lock();
    CSpinLockGuard hold(&lock);
    return createDateFormat(lcid, style);
}

}  // namespace internal

bool formatWithIcu(uint32_t lcid, int year, int month, int day, int hour, int minute, int second,
                   int style, SAnsiString& out) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU's own operator new answers null when memory runs out.
    std::unique_ptr<icu::GregorianCalendar> calendar(
        new icu::GregorianCalendar(year, month - 1, day, hour, minute, second, status));
    if (calendar == nullptr || U_FAILURE(status)) {
        MORLIB_ASSERT_TEXT(false, "FALSE");
        return false;
    }
    std::unique_ptr<icu::DateFormat> format(internal::getDateFormat(lcid, style));
    if (format == nullptr) {
        MORLIB_ASSERT_TEXT(false, "FALSE");
        return false;
    }
    // The fields were set in no zone; shown in GMT they come out as they were given.
    calendar->setTimeZone(*icu::TimeZone::getGMT());
    // A locale's format comes with the locale's own calendar (Buddhist, Persian, Hijri, ...): the
    // date is written in the Gregorian one, in the locale's digits and marks.
    format->setCalendar(*calendar);
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    format->format(*calendar, text, position);
    out = internal::narrowIcuText(text);
    return true;
}

void formatDate(SAnsiString& out, uint32_t lcid, const SDate& date) {
    int year, month, day;
    date.getYMD(year, month, day);
    if (formatWithIcu(lcid, year, month, day, 0, 0, 0, kShortDateStyle, out)) return;
    out = date.format(SAnsiString(kFallbackDatePattern));
}

void formatTime(SAnsiString& out, uint32_t lcid, const STime& time, const STimeZone& zone) {
    int hour, minute, second;
    time.getHMS(zone, hour, minute, second);
    if (formatWithIcu(lcid, 1900, 1, 1, hour, minute, second, kMediumTimeStyle, out)) return;
    out = time.format(SAnsiString(kFallbackTimePattern), zone);
}

namespace testhooks {

void RefuseDateFormats(bool refuse) {
    formatsRefused().store(refuse);
}

}  // namespace testhooks

}  // namespace MorlibKQ500
