// ProcessorCountTest.cpp - the processor count, and the function bound on first use beneath its
// cores-only mode: bound from a real library, and each way of being missing.
#include "morlib/ProcessorCount.h"

#include <gtest/gtest.h>

#include <string>

#include "morlib/DllWrap.h"
#include "platform/Abi.h"
#include "platform/Processor.h"

using namespace MorlibKQ500;

namespace {

using TwiceAndOne = int(DB_API*)(int);
using Square = int (*)(int);

std::string g_missingFunction;
std::string g_missingLibrary;

int answerMissing(const char* functionName, const char* libraryName) {
    g_missingFunction = functionName;
    g_missingLibrary = libraryName;
    return -5;
}

}  // namespace

TEST(ProcessorCount, IsThePlatformsCountWithOrWithoutCoresOnly) {
    EXPECT_GE(getProcessorCount(), 1u);
    EXPECT_EQ(getProcessorCount(), platform::processorCount());
    // This system does not describe its cores: the count stays the same.
    EXPECT_EQ(getProcessorCount(true), getProcessorCount());
}

TEST(DllWrap, CallsTheFunctionOfARealLibrary) {
    DllWrap<TwiceAndOne> twiceAndOne(MORLIB_TEST_LIBRARY, "MorlibTestTwiceAndOne", answerMissing);
    EXPECT_EQ(twiceAndOne(3), 7);
    EXPECT_EQ(twiceAndOne(-1), -1);
    DllWrap<Square> square(MORLIB_TEST_LIBRARY, "MorlibTestSquare");
    EXPECT_EQ(square(9), 81);
}

TEST(DllWrap, AnswersInPlaceOfWhatCannotBeFound) {
    struct Case {
        const char* library;
        const char* function;
    };
    const Case cases[] = {
        {MORLIB_TEST_LIBRARY, "NoSuchFunction"},
        {"NoSuchMorlibLibrary.dll", "MorlibTestTwiceAndOne"},
        {"", "MorlibTestTwiceAndOne"},
    };
    for (const Case& c : cases) {
        g_missingFunction.clear();
        g_missingLibrary.clear();
        DllWrap<TwiceAndOne> withHandler(c.library, c.function, answerMissing);
        EXPECT_EQ(withHandler(3), -5) << c.library << " " << c.function;
        EXPECT_EQ(g_missingFunction, c.function);
        EXPECT_EQ(g_missingLibrary, c.library);
        DllWrap<TwiceAndOne> withoutHandler(c.library, c.function);
        EXPECT_EQ(withoutHandler(3), 0) << c.library << " " << c.function;
    }
}
