// DriverProcess.cpp - the test program stands where the driver's module stands: its entry routine
// sees process attach before the first test and process detach after the last, as the loader
// would give them to the driver.
#include <gtest/gtest.h>

#include "platform/Abi.h"
#include "platform/Module.h"

extern "C" int DB_API DllMain(void* module, uint32_t reason, void* reserved);

namespace {

class DriverProcess : public ::testing::Environment {
  public:
    void SetUp() override {
        module_ = platform::moduleOfAddress(reinterpret_cast<const void*>(&DllMain));
        ASSERT_NE(module_, nullptr);
        ASSERT_EQ(DllMain(module_, platform::kProcessAttach, nullptr), 1);
    }
    void TearDown() override { DllMain(module_, platform::kProcessDetach, nullptr); }

  private:
    platform::ModuleHandle module_ = nullptr;
};

const ::testing::Environment* const g_driverProcess =
    ::testing::AddGlobalTestEnvironment(new DriverProcess);

}  // namespace
