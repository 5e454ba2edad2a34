// DriverSession.h - one load of the real driver for one test, its exports bound by name with the
// types of the driver's public header; freed at the end, so that each test starts a fresh driver.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DbInterface.h"
#include "host/DriverLoader.h"

namespace e2e {

class DriverSession : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The driver file SetUp loads: the built driver, unless a fixture puts a copy elsewhere.
    virtual std::string driverFile() { return N3V_DRIVER; }

    // The export `name` as its prototype's type.
    template <typename Fn>
    Fn entry(const char* name) const {
        return loader_.entryAs<Fn>(name);
    }

    host::DriverLoader loader_;
    decltype(&DbInitialize) dbInitialize_ = nullptr;
    decltype(&DbTerminate) dbTerminate_ = nullptr;
    decltype(&IsThreadSafe) isThreadSafe_ = nullptr;
    decltype(&DbFreeErrorInfo) dbFreeErrorInfo_ = nullptr;
};

}  // namespace e2e
