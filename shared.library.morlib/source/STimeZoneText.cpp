// STimeZoneText.cpp - a zone from its description text: names, biases and the daylight-saving
// rule, each number read by one rule.
#include <cstring>

#include "morlib/STimeZone.h"

namespace MorlibKQ500 {
namespace {

constexpr int16_t kDefaultDaylightSaving = 60;  // minutes
constexpr uint8_t kDefaultTransitionHour = 2;

// A reading position in a terminated text. Numbers are read by one rule: every digit adds to the
// value (value x 10 + digit) and every '-' makes the result negative; the first other character
// ends the number and stays current. Values wrap as 32-bit numbers.
class DescriptionCursor {
  public:
    explicit DescriptionCursor(const char* at) : at_(at) {}

    bool atEnd() const { return *at_ == 0; }
    char current() const { return *at_; }
    const char* position() const { return at_; }
    void skip() {
        if (!atEnd()) ++at_;
    }
    void skipSpaces() {
        while (*at_ == ' ') ++at_;
    }
    void skipUntilAny(const char* stops) {
        while (!atEnd() && std::strchr(stops, *at_) == nullptr) ++at_;
    }
    int32_t readNumber() {
        uint32_t value = 0;
        bool negative = false;
        for (;; ++at_) {
            if (*at_ >= '0' && *at_ <= '9')
                value = value * 10 + static_cast<uint32_t>(*at_ - '0');
            else if (*at_ == '-')
                negative = true;
            else
                break;
        }
        return static_cast<int32_t>(negative ? 0u - value : value);
    }
    // One separator of any kind, then a number; false, and the field left as it is, when the
    // text has ended before it.
    bool readField(uint8_t& field) {
        if (atEnd()) return false;
        skip();
        field = static_cast<uint8_t>(readNumber());
        return true;
    }

  private:
    const char* at_;
};

// "month week weekday[/hour minute]"; the time is 02:00 when no '/' follows the weekday. A text
// that ends early leaves the rest of the rule 0.
bool readRule(DescriptionCursor& cursor, STimeZoneRule& rule) {
    if (!cursor.readField(rule.month) || !cursor.readField(rule.week) ||
        !cursor.readField(rule.dayOfWeek) || cursor.atEnd())
        return false;
    if (cursor.current() != '/') {
        rule.hour = kDefaultTransitionHour;
        rule.minute = 0;
        return true;
    }
    return cursor.readField(rule.hour) && cursor.readField(rule.minute);
}

}  // namespace

void STimeZone::parseDescription(const char* text) {
    const char* comma = std::strchr(text, ',');
    if (comma == nullptr) {
        m_standardName = text;  // a name alone: bias 0, no daylight period
        return;
    }
    m_standardName = SAnsiString(text, static_cast<uint32_t>(comma - text));
    DescriptionCursor cursor(comma + 1);
    cursor.skipSpaces();
    m_bias = static_cast<int16_t>(cursor.readNumber());
    m_daylightBias = m_bias;
    if (cursor.atEnd()) return;

    cursor.skip();
    cursor.skipSpaces();
    const char* daylightName = cursor.position();
    cursor.skipUntilAny(",;");
    m_daylightName =
        SAnsiString(daylightName, static_cast<uint32_t>(cursor.position() - daylightName));
    m_hasDaylight = true;
    if (cursor.current() == ',') {
        cursor.skip();
        cursor.skipSpaces();
        // Kept in 16 bits, as the bias is; the sum wraps rather than overflows.
        m_daylightBias = static_cast<int16_t>(static_cast<uint32_t>(m_bias) +
                                              static_cast<uint32_t>(cursor.readNumber()));
    } else {
        m_daylightBias = static_cast<int16_t>(m_bias - kDefaultDaylightSaving);
    }
    if (cursor.current() != ';') {
        m_startRule = kDefaultDaylightStart;
        m_endRule = kDefaultDaylightEnd;
        return;
    }
    if (readRule(cursor, m_startRule)) readRule(cursor, m_endRule);
}

}  // namespace MorlibKQ500
