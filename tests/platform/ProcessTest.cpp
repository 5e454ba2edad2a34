// ProcessTest.cpp - running a program to its end: arguments, an environment variable of its own,
// an input larger than a pipe holds fed while both outputs are read, the exit status, and a
// program that cannot be started.
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Process, ArgumentsEnvironmentInputAndExitStatusReachTheProgram) {
    std::string input;
    for (int line = 0; input.size() < 300000; ++line) input += "line " + std::to_string(line) + "\n";
    const platform::ProgramRun run = platform::runProgram(
        PLATFORM_TEST_CHILD, {"3", "two words", ""}, input, {{"N3V_CHILD_VALUE", "a=b c"}});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "3\ntwo words\n\nvalue=a=b c\n");
    EXPECT_EQ(run.errors.size(), input.size());
    EXPECT_TRUE(run.errors == input);
}

TEST(Process, WithoutInputTheProgramSeesItsEndAtOnce) {
    const platform::ProgramRun run = platform::runProgram(PLATFORM_TEST_CHILD, {"0"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "0\nvalue=(none)\n");
    EXPECT_EQ(run.errors, "");
}

TEST(Process, AMissingProgramIsNotStarted) {
    const platform::ProgramRun run =
        platform::runProgram(std::string(PLATFORM_TEST_CHILD) + ".missing", {});
    EXPECT_FALSE(run.started);
    EXPECT_EQ(run.exitCode, -1);
}

}  // namespace
