// DriverSession.cpp - loads the driver leniently (exports that later work adds may be missing)
// and binds the ones these tests call.
#include "DriverSession.h"

#include <string>

namespace e2e {

void DriverSession::SetUp() {
    std::string message;
    ASSERT_TRUE(loader_.load(driverFile(), host::DriverLoader::Mode::Lenient, message)) << message;
    dbInitialize_ = entry<decltype(&DbInitialize)>("DbInitialize");
    dbTerminate_ = entry<decltype(&DbTerminate)>("DbTerminate");
    isThreadSafe_ = entry<decltype(&IsThreadSafe)>("IsThreadSafe");
    dbFreeErrorInfo_ = entry<decltype(&DbFreeErrorInfo)>("DbFreeErrorInfo");
    ASSERT_NE(dbInitialize_, nullptr);
    ASSERT_NE(dbTerminate_, nullptr);
    ASSERT_NE(isThreadSafe_, nullptr);
    ASSERT_NE(dbFreeErrorInfo_, nullptr);
}

void DriverSession::TearDown() {
    loader_.unload();
}

}  // namespace e2e
