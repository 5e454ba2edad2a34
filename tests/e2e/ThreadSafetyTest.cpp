// ThreadSafetyTest.cpp - IsThreadSafe on the real driver: true before any DbInitialize, during and
// after one, and while another thread's first DbInitialize binds the entry table too.
#include <gtest/gtest.h>

#include <thread>

#include "DriverSession.h"

namespace {

using ThreadSafety = e2e::DriverSession;

constexpr const char16_t* kLocale = u"DE";

TEST_F(ThreadSafety, NeedsNoInitialize) {
    EXPECT_EQ(isThreadSafe_(), 1);
    InitializeInfo info{sizeof(InitializeInfo), 0, kInitModeInteractive};
    ErrorInfoEntry* error = nullptr;
    ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    EXPECT_EQ(isThreadSafe_(), 1);
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    EXPECT_EQ(isThreadSafe_(), 1);
}

TEST_F(ThreadSafety, MayBeAskedBesideTheFirstInitialize) {
    constexpr int kQuestions = 200;
    int trueAnswers = 0;
    std::thread asker([&] {
        for (int i = 0; i < kQuestions; ++i) trueAnswers += isThreadSafe_();
    });
    InitializeInfo info{sizeof(InitializeInfo), 0, kInitModeInteractive};
    ErrorInfoEntry* error = nullptr;
    EXPECT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    asker.join();
    EXPECT_EQ(trueAnswers, kQuestions);
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
}

}  // namespace
