// ConversionCounts.cpp - one atomic counter per destination datatype of cs_convert, and the
// exported reader of the control interface.
#include "cs/ConversionCounts.h"

#include <array>
#include <atomic>

#include "halden/control.h"
#include "platform/Abi.h"

namespace halden {
namespace {

// Client datatypes are small numbers; a conversion into any other is not counted.
constexpr int32_t kCountedDatatypes = 64;

std::array<std::atomic<int32_t>, kCountedDatatypes>& conversionCounts() {
    static std::array<std::atomic<int32_t>, kCountedDatatypes> counts{};
    return counts;
}

}  // namespace

void countConversionTo(int32_t datatype) {
    if (datatype < 0 || datatype >= kCountedDatatypes) return;
    conversionCounts()[static_cast<size_t>(datatype)].fetch_add(1);
}

}  // namespace halden

extern "C" DB_EXPORT int32_t hal_ctl_conversion_count(int32_t datatype) {
    if (datatype < 0 || datatype >= halden::kCountedDatatypes) return 0;
    return halden::conversionCounts()[static_cast<size_t>(datatype)].load();
}
