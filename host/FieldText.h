// FieldText.h - how n3vhost prints a field value the driver handed over: numbers as decimals,
// currency with its cents, dates as year-month-day, texts in UTF-8, binary values in hex.
#pragma once

#include <cstdint>
#include <string>

#include "DbInterface.h"

namespace host {

// The text of the value at `value` of `type`, in UTF-8; a blob is the handle of a movable block.
std::string FieldText(const void* value, DbValueType type);

// The Gregorian date of a day number (the Julian Day Number less one), as YYYY-MM-DD.
std::string DayText(int32_t day);

}  // namespace host
