// ProcessorCount.h - the machine's logical processor count, as the locks ask for it when made.
#pragma once

#include <cstdint>

namespace MorlibKQ500 {

// The logical processor count, read at the first call and kept for the process. With
// `withoutHyperThreads`, each processor core's extra logical processors are subtracted when the
// system describes its cores; where it does not, the count is the same.
uint32_t getProcessorCount(bool withoutHyperThreads = false);

}  // namespace MorlibKQ500
