// TraceFrontEndTest.cpp - the assertion and trace front end with a manager of the test's own: the
// level gates, the source-file filter, the dispatch with its level-0 copies, trace prefixes,
// re-entry, a real failed check with and without its stack dump, and the dump's line collection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "StringText.h"
#include "TraceRecorder.h"
#include "morlib/Assert.h"
#include "morlib/CSharedLibrary.h"
#include "morlib/SStackDumper.h"
#include "morlib/Trace.h"
#include "platform/StackTrace.h"

using namespace MorlibKQ500;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Holds the platform's stack capture failing for one test.
class StackCaptureFailure {
  public:
    StackCaptureFailure() { platform::test::setStackCaptureFails(true); }
    // Also runs when an ASSERT leaves the test early, so the failure does not reach the tests that
    // follow.
    ~StackCaptureFailure() { platform::test::setStackCaptureFails(false); }
    // A copy's destructor would switch the capture back on while the first object is still in
    // scope.
    StackCaptureFailure(const StackCaptureFailure&) = delete;
    StackCaptureFailure& operator=(const StackCaptureFailure&) = delete;
};

}  // namespace

TEST(TraceFrontEnd, LevelsOpenByTheirBitsAndLevelZerosBit) {
    struct Case {
        uint32_t bits;
        bool open[5];  // levels 0 to 4
    };
    // Bits 0 to 3 open the level of their number, and bit 0 opens levels 1 and 2 as well, but not
    // 3: 0x01 gives 0, 1 and 2. Level 4 stays closed even with bit 4 set, as 0x1F shows.
    const Case cases[] = {
        {0x00, {false, false, false, false, false}},
        {0x01, {true, true, true, false, false}},
        {0x02, {false, true, false, false, false}},
        {0x04, {false, false, true, false, false}},
        {0x08, {false, false, false, true, false}},
        {0x1F, {true, true, true, true, false}},
    };
    TraceRecorder recorder;
    for (const Case& c : cases) {
        recorder.manager().levelBits = c.bits;
        for (int level = 0; level < 5; ++level)
            EXPECT_EQ(IsTraceEnabled(level, "unitA.ext"), c.open[level])
                << "bits " << c.bits << " level " << level;
    }
    // The bits are still 0x1F from the last row, so it is the negative level itself that is
    // refused.
    EXPECT_FALSE(IsTraceEnabled(-1, "unitA.ext"));
    // The assertion gate has its own switch: open trace bits do not open it.
    EXPECT_FALSE(IsAssertEnabled("unitA.ext"));
    recorder.manager().assertionsEnabled = 1;
    EXPECT_TRUE(IsAssertEnabled(nullptr));
}

TEST(TraceFrontEnd, FileFilterListsOrLeavesOutFilesByName) {
    struct Case {
        bool exclusion;  // the set also holds "^"
        const char* path;
        bool open;
    };
    // Without "^" only the listed files pass, with it the listed ones are held back. The folder is
    // cut off at either kind of slash, and the remaining name has to match whole: unitA.extra
    // stays open although unitA.ext is left out.
    const Case cases[] = {
        {false, "C:\\src\\unitA.ext", true}, {false, "/src/unitA.ext", true},
        {false, "unitA.ext", true},          {false, "C:\\src\\unitB.ext", false},
        {true, "C:\\src\\unitA.ext", false}, {true, "/src/unitA.ext", false},
        {true, "C:\\src\\unitB.ext", true},  {true, "unitA.extra", true},
    };
    TraceRecorder recorder;
    STraceManager& manager = recorder.manager();
    // Level 0 has to be open first, or every row would answer false whatever the filter says.
    manager.levelBits = 1;
    manager.fileFilterInUse = true;
    EXPECT_TRUE(IsTraceEnabled(kTraceGeneral, "C:\\src\\unitB.ext"));  // an empty set lets all in
    for (const Case& c : cases) {
        // The assignment replaces the whole set, so the "^" of an earlier row does not carry over.
        manager.filterSet = {SAnsiString("unitA.ext")};
        if (c.exclusion) manager.filterSet.insert(SAnsiString(kFilterExclusionEntry));
        EXPECT_EQ(IsTraceEnabled(kTraceGeneral, c.path), c.open)
            << c.path << (c.exclusion ? " with ^" : "");
    }
    manager.fileFilterInUse = false;
    EXPECT_TRUE(IsTraceEnabled(kTraceGeneral, "C:\\src\\unitB.ext"));
}

TEST(TraceFrontEnd, DispatchGoesToEnabledSinksInOrderWithLevelZeroCopies) {
    TraceRecorder recorder;
    // Added out of order on purpose of the check below: the writes come as a, b, ab, which is
    // neither the order of adding nor alphabetical order, since the shorter names go first. The
    // disabled sink gets nothing.
    recorder.addSink("b");
    recorder.addSink("ab");
    recorder.addSink("off", false);
    recorder.addSink("a");
    recorder.manager().levelBits = 0x01;  // bit 2 clear
    // The warning's own bit is clear but bit 0 is set, so the sinks get only the level-0 copy,
    // marked with its prefix.
    EXPECT_EQ(dispatchTrace(kTraceWarning, SAnsiString("careful")), 1);
    EXPECT_THAT(recorder.writes(), ElementsAre(TraceWrite{"a", 0, "WARNING: careful"},
                                               TraceWrite{"b", 0, "WARNING: careful"},
                                               TraceWrite{"ab", 0, "WARNING: careful"}));

    recorder.writes().clear();
    recorder.manager().levelBits = 0x0A;  // bits 1 and 3, bit 0 clear
    EXPECT_EQ(dispatchTrace(kTraceRequest, SAnsiString("r")), 1);
    // Neither the warning's bit nor bit 0 is set, so no sink receives "w", yet the answer is 1: it
    // does not tell whether anything was written.
    EXPECT_EQ(dispatchTrace(kTraceWarning, SAnsiString("w")), 1);
    EXPECT_EQ(dispatchTrace(kTraceGeneral, SAnsiString("g")), 1);  // level 0 always goes
    // Two texts for three enabled sinks: "r" takes entries 0 to 2 and "g" entries 3 to 5, which
    // leaves no place for "w".
    EXPECT_EQ(recorder.writes().size(), 6u);
    EXPECT_EQ(recorder.writes()[0], (TraceWrite{"a", 1, "r"}));
    EXPECT_EQ(recorder.writes()[3], (TraceWrite{"a", 0, "g"}));

    recorder.writes().clear();
    recorder.manager().levelBits = 0x09;  // bits 0 and 3
    // With both its own bit and bit 0 set, a text is written twice to a sink, first at its level
    // and then as the prefixed copy. The copy follows at once, before the next sink's turn, so
    // entries 0 and 1 both belong to "a".
    dispatchTrace(kTraceSdkRequest, SAnsiString("s"));
    EXPECT_EQ(recorder.writes()[0], (TraceWrite{"a", 3, "s"}));
    EXPECT_EQ(recorder.writes()[1], (TraceWrite{"a", 0, "SDKREQ: s"}));
    recorder.writes().clear();
    // Bit 1 is clear now, so the request arrives as its level-0 copy alone.
    dispatchTrace(kTraceRequest, SAnsiString("q"));
    EXPECT_EQ(recorder.writes()[0], (TraceWrite{"a", 0, "REQUEST: q"}));
}

TEST(TraceFrontEnd, TraceTextsCarryTheirLevelZeroPrefixes) {
    struct Case {
        int level;
        const char* file;
        int line;
        const char* expected;
    };
    // Only the level-0 text gets the "trace message" prefix, and the place in front of it needs
    // both a file and a line other than 0.
    const Case cases[] = {
        {kTraceGeneral, "unitA.ext", 7, "(unitA.ext:7): trace message: text"},
        {kTraceGeneral, nullptr, 7, "trace message: text"},
        {kTraceGeneral, "unitA.ext", 0, "trace message: text"},
        {kTraceWarning, "unitA.ext", 7, "text"},
    };
    TraceRecorder recorder;
    recorder.addSink("sink");
    // Bit 0 has to stay clear: it would add a level-0 copy to the warning row and break the count
    // of one write. The level-0 rows arrive without it.
    recorder.manager().levelBits = 0x04;
    for (const Case& c : cases) {
        recorder.writes().clear();
        TraceMessage(c.level, c.file, c.line, SAnsiString("text"));
        ASSERT_EQ(recorder.writes().size(), 1u) << c.expected;
        EXPECT_EQ(recorder.writes()[0], (TraceWrite{"sink", c.level, c.expected}));
    }
    recorder.writes().clear();
    // The numbered places are filled by the arguments in turn, and the text goes out at level 0
    // without a file and line.
    TraceFormat("%1 of %2", "one", "two");
    EXPECT_THAT(recorder.writes(), ElementsAre(TraceWrite{"sink", 0, "trace message: one of two"}));
}

TEST(TraceFrontEnd, SinkThatTracesFromItsWriteDoesNotComeBackIn) {
    TraceRecorder recorder;
    RecordingSink* sink = recorder.addSink("sink");
    recorder.manager().levelBits = 1;
    // Neither of the answers dispatchTrace gives in these tests, so a callback that did not run
    // would show.
    int nestedAnswer = -1;
    // Runs inside the outer dispatch, after the sink has recorded "outer". The nested call must
    // answer 0 and add no write; if it were let in, the sink would call itself without end.
    sink->onWrite = [&nestedAnswer] { nestedAnswer = dispatchTrace(0, SAnsiString("nested")); };
    EXPECT_EQ(dispatchTrace(0, SAnsiString("outer")), 1);
    EXPECT_EQ(nestedAnswer, 0);
    EXPECT_THAT(recorder.writes(), ElementsAre(TraceWrite{"sink", 0, "outer"}));
}

TEST(TraceFrontEnd, FailedCheckIsReportedAndTheCallerGoesOn) {
    TraceRecorder recorder;
    recorder.reportEverything();
    // No library is loaded, so GetFunction fails its own check, reports it and still returns null
    // to the caller.
    CSharedLibrary empty;
    EXPECT_EQ(empty.GetFunction("Anything"), nullptr);
    ASSERT_EQ(recorder.writes().size(), 1u);
    const std::string& report = recorder.writes()[0].text;
    // The report is matched by its start and its end because the line number between them moves
    // with edits to CSharedLibrary.cpp.
    EXPECT_THAT(report, StartsWith("assert failure: (CSharedLibrary.cpp:"));
    EXPECT_THAT(report, EndsWith("). (m_libImpl && m_libImpl->m_hDll : CSharedLibrary::GetFunction: "
                                 "Library is not loaded yet!)."));

    recorder.writes().clear();
    // Without a message the report says "no message" in its place.
    ReportAssert("unitA.ext", 12, "x != 0");
    EXPECT_THAT(recorder.writes(),
                ElementsAre(TraceWrite{"sink", 0, "assert failure: (unitA.ext:12). (x != 0 : no message)."}));
}

TEST(TraceFrontEnd, StackDumpFollowsTheReportWhenAskedFor) {
    TraceRecorder recorder;
    recorder.reportEverything();
    recorder.manager().stackDumpAfterAssert = 1;
    CSharedLibrary empty;
    EXPECT_EQ(empty.GetFunction("Anything"), nullptr);
    // The report comes first and the dump is a write of its own after it.
    ASSERT_EQ(recorder.writes().size(), 2u);
    const std::string& dump = recorder.writes()[1].text;
    EXPECT_THAT(dump, StartsWith("Stack Dump:\nCall stack of the current thread:\n #"));
    // The heading and at least the checking function's caller, each line ending "\n" alone.
    EXPECT_GE(std::count(dump.begin(), dump.end(), '\n'), 4);
    EXPECT_THAT(dump, ::testing::Not(HasSubstr("\r")));
    EXPECT_THAT(dump, EndsWith("\n"));

    // Clearing ends the string that `dump` refers to, so checks on it have to stay above this
    // line.
    recorder.writes().clear();
    StackCaptureFailure noFrames;
    ReportAssert("unitA.ext", 3, "x");
    // A failed capture does not suppress the second write: the failure lines take the place of the
    // frames.
    ASSERT_EQ(recorder.writes().size(), 2u);
    EXPECT_EQ(recorder.writes()[1].text,
              "Stack Dump:\nCould not generate the stack dump because of an error: \n"
              "Could not get stack trace\n");
}

TEST(StackDump, OutputKeepsTheHeadingDropsTheSkippedFramesAndKeepsTheRest) {
    struct Case {
        int32_t skip;
        const char* expected;
    };
    // The two heading lines stay whatever is skipped, and frames are dropped from f0 on: skip 1
    // passes 2 to startDump and loses f0 and f1. The text opens with a line break, and "\r\n"
    // becomes "\n".
    const Case cases[] = {
        {0, "\nh1\nh2\nf1\nf2\nf3\n"},
        {1, "\nh1\nh2\nf2\nf3\n"},
        {2, "\nh1\nh2\nf3\n"},
    };
    for (const Case& c : cases) {
        StringOutputCallbacks sink;
        sink.startDump(c.skip + 1);
        // Lines arrive whole or in several pieces of one call.
        EXPECT_EQ(sink.Output(0, "h1\r\nh2\r\nf0"), 0);
        // The end of a call ends the line too: "f2" has no line break of its own, yet "f3" starts
        // a new line.
        sink.Output(0, "f1\r\nf2");
        sink.Output(0, "f3");
        EXPECT_EQ(text(sink.getText()), c.expected) << "skip " << c.skip;
    }
}

TEST(StackDump, DumpOfTheCallingThreadOrItsFailureLines) {
    SStackDumper* dumper = createStackDumper();
    ASSERT_NE(dumper, nullptr);
    SAnsiString dump;
    getStackDump(dumper, dump, 0);
    EXPECT_EQ(dumper->status, 0);
    EXPECT_THAT(text(dump), StartsWith("\nCall stack of the current thread:\n # "));
    // The dumper's own frame (00) is left out; the caller's comes first.
    EXPECT_THAT(text(dump), ::testing::Not(HasSubstr("\n00 ")));
    EXPECT_THAT(text(dump), HasSubstr("\n01 "));
    destroyStackDumper(dumper);

    // Declared after the first dump, which needs a working capture.
    StackCaptureFailure noFrames;
    dumper = createStackDumper();
    // The skip count of 1 does not shorten the failure text, and the earlier dump in the string is
    // replaced.
    getStackDump(dumper, dump, 1);
    EXPECT_EQ(dumper->status, kStackDumpFailed);
    EXPECT_EQ(text(dump),
              "\nCould not generate the stack dump because of an error: \nCould not get stack trace\n");
    destroyStackDumper(dumper);
}
