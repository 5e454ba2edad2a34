// ExportGuardTest.cpp - the guard around every export's body: what the body answers passes
// through, memory that runs out answers the out-of-memory value, any other exception the failure.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "DbExportGuard.h"
#include "morlib/BadAllocation.h"

namespace {

TEST(GuardDbExport, AnswersTheBodysCodeOrTheCodeOfWhatItThrew) {
    EXPECT_EQ(GuardDbExport([] { return DbError{500}; }), 500u);
    EXPECT_EQ(GuardDbExport([]() -> DbError { throw std::bad_alloc(); }), kDbOutOfMemory);
    EXPECT_EQ(GuardDbExport([]() -> DbError { MorlibKQ500::ThrowBadAllocation(); }),
              kDbOutOfMemory);
    EXPECT_EQ(GuardDbExport([]() -> DbError { throw std::runtime_error("shared"); }), kDbFailed);
    EXPECT_EQ(GuardDbExport([]() -> DbError { throw 7; }), kDbFailed);
}

TEST(GuardExport, AnExportWithOneFailureValueAnswersItForAnyException) {
    EXPECT_EQ(GuardExport(0, [] { return 1; }), 1);
    EXPECT_EQ(GuardExport(0, []() -> int { throw std::bad_alloc(); }), 0);
    EXPECT_EQ(GuardExport(0, []() -> int { throw std::logic_error("state"); }), 0);
}

}  // namespace
