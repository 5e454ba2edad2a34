// ProcessTest.cpp - running a program to its end: arguments, variables set, emptied and removed,
// an input larger than a pipe holds fed while both outputs are read, the exit status, a program
// that outruns its time limit, and a program that cannot be started. The child writes text, so
// its lines are compared as text lines (Windows ends them with "\r\n").
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ChildProcess.h"
#include "ScratchFolder.h"

namespace {

using n3vtest::textLines;

TEST(Process, ArgumentsEnvironmentInputAndExitStatusReachTheProgram) {
    std::string input;
    for (int line = 0; input.size() < 300000; ++line) input += "line " + std::to_string(line) + "\n";
    const platform::ProgramRun run = platform::runProgram(
        PLATFORM_TEST_CHILD, {"3", "two words", ""}, input, {{"N3V_CHILD_VALUE", "a=b c"}});
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(textLines(run.output), "3\ntwo words\n\nvalue=a=b c\n");
    const std::string copied = textLines(run.errors);
    EXPECT_EQ(copied.size(), input.size());
    EXPECT_TRUE(copied == input);
}

TEST(Process, WithoutInputTheProgramSeesItsEndAtOnce) {
    const platform::ProgramRun run = platform::runProgram(PLATFORM_TEST_CHILD, {"0"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(textLines(run.output), "0\nvalue=(none)\n");
    EXPECT_EQ(run.errors, "");
}

TEST(Process, AVariableIsInheritedSetEmptyOrRemoved) {
    n3vtest::ScopedVariable own("N3V_CHILD_VALUE", "inherited");
    const struct {
        const char* what;
        platform::ProgramSettings settings;
        std::string expected;
    } cases[] = {
        {"inherited", {}, "value=inherited\n"},
        {"set empty", {"", {{"N3V_CHILD_VALUE", ""}}, {}, 0}, "value=\n"},
        {"removed", {"", {}, {"N3V_CHILD_VALUE"}, 0}, "value=(none)\n"},
    };
    for (const auto& c : cases) {
        const platform::ProgramRun run = platform::runProgram(PLATFORM_TEST_CHILD, {}, c.settings);
        EXPECT_EQ(textLines(run.output), c.expected) << c.what;
    }
}

TEST(Process, AProgramPastItsTimeLimitIsEndedWithWhatItWroteSoFar) {
    platform::ProgramSettings settings;
    settings.input = std::string(1 << 20, 'x');  // more than it ever reads
    // Long enough for the child to start and write on a loaded machine (a program under Wine can
    // take more than a second to start), so that what it wrote is there to keep.
    settings.timeLimitMs = 5000;
    const auto start = std::chrono::steady_clock::now();
    const platform::ProgramRun run = platform::runProgram(PLATFORM_TEST_CHILD, {"hang"}, settings);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_EQ(textLines(run.output), "hang\nvalue=(none)\n");
    EXPECT_GE(took, std::chrono::milliseconds(settings.timeLimitMs));
    EXPECT_LT(took, std::chrono::seconds(60)) << "the program was not waited for to its end";
}

TEST(Process, AMissingProgramIsNotStarted) {
    const platform::ProgramRun run =
        platform::runProgram(std::string(PLATFORM_TEST_CHILD) + ".missing", {});
    EXPECT_FALSE(run.started);
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(run.exitCode, -1);
}

}  // namespace
