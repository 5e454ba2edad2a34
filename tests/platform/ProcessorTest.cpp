// ProcessorTest.cpp - the processor count the locks decide their spinning by.
#include "platform/Processor.h"

#include <gtest/gtest.h>
#include <thread>

TEST(Processor, CountMatchesTheMachine) {
    unsigned expected = std::thread::hardware_concurrency();
    EXPECT_GE(platform::processorCount(), 1u);
    if (expected != 0) {
        EXPECT_EQ(platform::processorCount(), expected);
    }
}
