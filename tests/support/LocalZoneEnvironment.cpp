// LocalZoneEnvironment.cpp - makes the process's local zone before the first test, from a zone
// and an instant of the tests' choosing, so that no result depends on the machine's zone.
#include <gtest/gtest.h>

#include "DateTimeScopes.h"
#include "morlib/STimeZone.h"

namespace {

class LocalZoneEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        platform::setTimeZoneOverride(kLocalZoneId);
        ClockScope clock(kLocalZoneInstant);
        MorlibKQ500::getLocalTimeZone();
        platform::setTimeZoneOverride(nullptr);
    }
};

[[maybe_unused]] ::testing::Environment* const kLocalZone =
    ::testing::AddGlobalTestEnvironment(new LocalZoneEnvironment);

}  // namespace
