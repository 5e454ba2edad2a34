// DialogExportsTest.cpp - the dialog procedures a host finds in the real driver, as
// `n3vhost exports` lists them.
#include <gtest/gtest.h>

#include "DriverSession.h"
#include "platform/Dialog.h"

namespace {

using DialogExports = e2e::DriverSession;

TEST_F(DialogExports, TheInputDialogsProcedureIsBound) {
    auto procedure = entry<platform::DialogProc>("FetchInputDlgProc");
    ASSERT_NE(procedure, nullptr);
    // A message the dialog does not handle is answered 0.
    EXPECT_EQ(procedure(nullptr, 0, 0, 0), 0);
    EXPECT_NE(entry<platform::DialogProc>("SQLServerDlgProc"), nullptr);
}

}  // namespace
