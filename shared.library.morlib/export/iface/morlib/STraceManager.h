// STraceManager.h - what the assertion and trace front end reads of a process's trace manager:
// its sinks in order, the level bits, the assertion and stack-dump flags and the source-file
// filter. The driver installs none, so g_pTraceManager stays null and every gate stays closed.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "morlib/RefCount.h"
#include "morlib/SAnsiString.h"
#include "platform/Sync.h"

namespace MorlibKQ500 {

// Where trace texts go: a sink answers whether it is enabled and writes (level, text).
class STraceSink : public CRefCount {
  public:
    virtual bool isEnabled() const = 0;
    virtual void write(int level, const SAnsiString& text) = 0;
};

// Texts ordered by SAnsiString::compareBinary (the shorter first, then the bytes).
struct SBinaryOrder {
    bool operator()(const SAnsiString& a, const SAnsiString& b) const {
        return a.compareBinary(b) < 0;
    }
};

// The filter entry that turns the filter set into a list of the files to leave out.
inline constexpr const char* kFilterExclusionEntry = "^";

class STraceManager {
  public:
    // Sinks by name, written to in the map's order.
    std::map<SAnsiString, CSmartRefCountPtr<STraceSink>, SBinaryOrder> sinks;
    // Bit n opens level n; bit 0 also opens levels 1 and 2, and asks for their level-0 copies.
    uint32_t levelBits = 0;
    uint8_t assertionsEnabled = 0;
    uint8_t stackDumpAfterAssert = 0;
    bool fileFilterInUse = false;
    // Source-file names (name and extension); with kFilterExclusionEntry the files to leave out.
    std::set<SAnsiString, SBinaryOrder> filterSet;
    platform::CriticalSection filterLock;
    platform::CriticalSection dispatchLock;
};

// The process's trace manager; null in the driver from load to exit.
extern STraceManager* g_pTraceManager;

}  // namespace MorlibKQ500
