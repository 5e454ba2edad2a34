// ProcessorCount.cpp - the processor count from the platform, and the cores-only count from the
// system's logical-processor records when the system library offers them.
#include "morlib/ProcessorCount.h"

#include <bit>
#include <cstddef>

#include "morlib/DllWrap.h"
#include "platform/Processor.h"

namespace MorlibKQ500 {
namespace {

// One record of the system's logical-processor description (32-bit layout).
struct LogicalProcessorRecord {
    uint32_t processorMask;
    uint32_t relationship;
    uint64_t details[2];
};
static_assert(sizeof(LogicalProcessorRecord) == 24);
static_assert(offsetof(LogicalProcessorRecord, processorMask) == 0);
static_assert(offsetof(LogicalProcessorRecord, relationship) == 4);
static_assert(offsetof(LogicalProcessorRecord, details) == 8);

constexpr uint32_t kProcessorCoreRelationship = 0;
constexpr uint32_t kRecordBufferBytes = 1536;
constexpr const char* kSystemLibrary = "Kernel32.dll";
constexpr const char* kLogicalProcessorQuery = "GetLogicalProcessorInformation";
// What the missing handler answers: neither a success (non-zero, 1) nor a failure (0).
constexpr int kQueryMissing = -1;

using LogicalProcessorQuery = int(DB_API*)(LogicalProcessorRecord* records, uint32_t* bytes);

int answerQueryMissing(const char* /*functionName*/, const char* /*libraryName*/) {
    return kQueryMissing;
}

uint32_t subtractHyperThreads(uint32_t count) {
    static DllWrap<LogicalProcessorQuery> query(kSystemLibrary, kLogicalProcessorQuery,
                                                answerQueryMissing);
    LogicalProcessorRecord records[kRecordBufferBytes / sizeof(LogicalProcessorRecord)] = {};
    uint32_t bytes = sizeof records;
    int answer = query(records, &bytes);
    if (answer == 0 || answer == kQueryMissing || bytes > sizeof records) return count;
    for (size_t i = 0; i < bytes / sizeof(LogicalProcessorRecord); ++i) {
        if (records[i].relationship != kProcessorCoreRelationship) continue;
        uint32_t threads = static_cast<uint32_t>(std::popcount(records[i].processorMask));
        if (threads > 1 && count > threads - 1) count -= threads - 1;
    }
    return count;
}

}  // namespace

uint32_t getProcessorCount(bool withoutHyperThreads) {
    static const uint32_t logicalCount = platform::processorCount();
    if (!withoutHyperThreads || logicalCount < 2) return logicalCount;
    return subtractHyperThreads(logicalCount);
}

}  // namespace MorlibKQ500
