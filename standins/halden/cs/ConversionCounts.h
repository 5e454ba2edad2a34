// ConversionCounts.h - what the common-services library counts for tests: the cs_convert calls,
// by the datatype they were asked to convert into.
#pragma once

#include <cstdint>

namespace halden {

// Counts one cs_convert call whose destination has `datatype`.
void countConversionTo(int32_t datatype);

}  // namespace halden
