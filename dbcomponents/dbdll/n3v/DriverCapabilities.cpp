// DriverCapabilities.cpp - the fixed answers of the legacy driver about itself: its interface
// version, its capabilities, its flags and its support for reading by index.
#include "olddb/LegacyEntryPoints.h"

namespace {

constexpr uint16_t kDriverMajorVersion = 1;
constexpr uint16_t kDriverMinorVersion = 17;

// Capability answers: most codes are supported outright (1), code 11 in its second form (2),
// code 13 and every code this driver does not know are not supported (3).
constexpr uint32_t kCapabilitySupported = 1;
constexpr uint32_t kCapabilitySecondForm = 2;
constexpr uint32_t kCapabilityNotSupported = 3;
constexpr uint32_t kCapabilityInSecondForm = 11;
constexpr uint32_t kLastSupportedCapability = 14;
constexpr uint32_t kUnsupportedCapability = 13;

uint32_t capabilityAnswer(uint32_t capability) {
    if (capability == kCapabilityInSecondForm) return kCapabilitySecondForm;
    if (capability == 0 || capability == kUnsupportedCapability ||
        capability > kLastSupportedCapability)
        return kCapabilityNotSupported;
    return kCapabilitySupported;
}

constexpr uint16_t kIndexSupported = 1;

// Writes `value` where the caller asked for it; a null place is left alone.
template <typename Word>
void answer(Word* place, Word value) {
    if (place != nullptr) *place = value;
}

}  // namespace

LegacyStatus DB_API SQLGetDriverVersion(uint16_t* major, uint16_t* minor, ErrorTextBuffer error) {
    (void)error;
    answer(major, kDriverMajorVersion);
    answer(minor, kDriverMinorVersion);
    return kLegacyOk;
}

LegacyStatus DB_API SQLGetDriverCapability(LegacyLogonRecord* logon, ConnectionRecord* connection,
                                           uint32_t capability, uint32_t* result,
                                           ErrorTextBuffer error) {
    (void)logon;
    (void)connection;
    (void)error;
    answer(result, capabilityAnswer(capability));
    return kLegacyOk;
}

LegacyStatus DB_API SQLGetDriverFlags(uint16_t* first, uint16_t* second, uint16_t* third,
                                      ErrorTextBuffer error) {
    (void)error;
    answer<uint16_t>(first, 1);
    answer<uint16_t>(second, 1);
    answer<uint16_t>(third, 0);
    return kLegacyOk;
}

LegacyStatus DB_API SQLGetIndexSupport(uint16_t* result, ErrorTextBuffer error) {
    (void)error;
    answer(result, kIndexSupported);
    return kLegacyOk;
}
