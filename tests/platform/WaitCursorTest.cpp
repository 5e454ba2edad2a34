// WaitCursorTest.cpp - the wait cursor's levels: nested scopes keep it until the outermost ends,
// and ending more levels than were begun never leaves a negative level.
#include <gtest/gtest.h>

#include "platform/WaitCursor.h"

namespace {

using namespace platform;

TEST(WaitCursor, NestedScopesKeepItUntilTheOutermostEnds) {
    ASSERT_EQ(waitCursorDepth(), 0);
    uint64_t shows = waitCursorShowCount();
    {
        WaitCursorScope outer;
        EXPECT_EQ(waitCursorDepth(), 1);
        {
            WaitCursorScope inner;
            EXPECT_EQ(waitCursorDepth(), 2);
        }
        EXPECT_EQ(waitCursorDepth(), 1);
    }
    EXPECT_EQ(waitCursorDepth(), 0);
    EXPECT_EQ(waitCursorShowCount(), shows + 2);
}

TEST(WaitCursor, EndingWithoutABeginningStaysAtTheNormalCursor) {
    endWaitCursor();
    EXPECT_EQ(waitCursorDepth(), 0);
    beginWaitCursor();
    endWaitCursor();
    endWaitCursor();
    EXPECT_EQ(waitCursorDepth(), 0);
}

}  // namespace
