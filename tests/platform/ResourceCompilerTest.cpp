// ResourceCompilerTest.cpp - the resource compiler's answer to faulty resource and translation
// files: exit status 1, the file and line of the fault and what is wrong, and no table written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ScratchFolder.h"

namespace {

// The defaults stand for a run that never started or was stopped. An exit code of -1 equals
// neither the 0 nor the 1 the tests expect, so such a run fails the test even though wroteTable is
// false.
struct Outcome {
    int exitCode = -1;
    std::string errors;
    bool wroteTable = false;
};

// Binary mode hands the text over byte for byte: a newline stays one byte on Windows too, and a
// deliberate \xFF arrives as it is. The unnamed stream closes at the end of the statement, so the
// file is complete before the compiler starts.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the compiler on `resources` (and `translation`) written into the test's scratch folder.
Outcome compile(const std::string& resources, const std::string& translation = "") {
    // Each call makes its own folder. The check for the output below relies on no compiled.cpp
    // from an earlier case lying there.
    n3vtest::ScratchFolder scratch;
    const std::filesystem::path output = scratch.path() / "compiled.cpp";
    writeFile(scratch.path() / "case.rtext", resources);
    std::vector<std::string> arguments = {"--output", output.string(),
                                          (scratch.path() / "case.rtext").string()};
    // An empty translation means no --translation argument at all, so this helper cannot present
    // an empty translation file. The two inputs have different names so that a reported place
    // shows which of them is blamed.
    if (!translation.empty()) {
        writeFile(scratch.path() / "case.translation.rtext", translation);
        arguments.push_back("--translation");
        arguments.push_back((scratch.path() / "case.translation.rtext").string());
    }
    const platform::ProgramRun run = n3vtest::runChild(N3V_RESOURCE_COMPILER, arguments);
    Outcome outcome;
    // Leaves the exit code at -1 instead of passing on one that does not come from a completed
    // run.
    if (!run.started || run.stopped) return outcome;
    outcome.exitCode = run.exitCode;
    outcome.errors = run.errors;
    outcome.wroteTable = std::filesystem::exists(output);
    return outcome;
}

// The base the translation cases work against: string 1 and a dialog D whose only control has the
// text "x". Any other string id, dialog name or control text in a translation therefore has
// nothing to match.
const char kOneStringAndDialog[] =
    "strings\n"
    "    1 \"a\"\n"
    "end\n"
    "dialog D\n"
    "    rect 0 0 10 10\n"
    "    label -1 \"x\" 0 0 1 1\n"
    "end\n";

TEST(ResourceCompiler, AValidFileWithATranslationCompiles) {
    // The block names the dialog d while the resources say D, so status 0 also needs dialog names
    // to match without regard to case.
    Outcome outcome = compile(kOneStringAndDialog, "strings\n 1 \"b\"\nend\ntranslate d\n \"x\" -> \"y\"\nend\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_TRUE(outcome.wroteTable);
}

struct FaultCase {
    // Names the case in failure output only; the compiler never sees it.
    const char* what;
    std::string resources;
    std::string translation;
    std::string where;    // file and line the message starts with
    std::string message;  // a part of the message
};

TEST(ResourceCompiler, FaultsAreReportedWithTheirPlaceAndNoTableIsWritten) {
    const FaultCase cases[] = {
        {"unknown statement", "widget 1\n", "", "case.rtext:1:", "unknown statement \"widget\""},
        {"string twice", "strings\n 1 \"a\"\n 1 \"b\"\nend\n", "", "case.rtext:3:", "string 1 is defined twice"},
        {"id too large", "strings\n 65536 \"a\"\nend\n", "", "case.rtext:2:", "65536 is outside 0 to 65535"},
        {"unclosed text", "strings\n 1 \"abc\nend\n", "", "case.rtext:2:", "no closing quote"},
        {"unknown escape", "strings\n 1 \"a\\q\"\nend\n", "", "case.rtext:2:", "unknown escape \\q"},
        {"not UTF-8", "strings\n 1 \"\xFF\"\nend\n", "", "case.rtext:2:", "is not UTF-8"},
        {"overlong UTF-8", "strings\n 1 \"\xC0\xAF\"\nend\n", "", "case.rtext:2:", "is not UTF-8"},
        {"block not ended", "strings\n 1 \"a\"\n", "", "case.rtext:2:", "ends inside a block"},
        {"end outside a block", "end\n", "", "case.rtext:1:", "\"end\" outside a block"},
        {"control id twice", "dialog D\n rect 0 0 1 1\n edit 5 \"\" 0 0 1 1\n edit 5 \"\" 0 0 1 1\nend\n", "",
         "case.rtext:4:", "control id 5 is used twice"},
        {"style of another kind", "dialog D\n rect 0 0 1 1\n edit 5 \"\" 0 0 1 1 dropdown\nend\n", "",
         "case.rtext:3:", "\"dropdown\" does not apply to control kind edit"},
        {"short control line", "dialog D\n rect 0 0 1 1\n edit 5 \"\" 0 0\nend\n", "", "case.rtext:3:",
         "expected: <kind> <id>"},
        {"dialog without rect", "dialog D\n caption \"c\"\nend\n", "", "case.rtext:3:", "has no rect line"},
        {"dialog twice", "dialog D\n rect 0 0 1 1\nend\ndialog d\n rect 0 0 1 1\nend\n", "", "case.rtext:4:",
         "dialog d is defined twice"},
        {"coordinate too large", "dialog D\n rect 0 0 40000 1\nend\n", "", "case.rtext:2:", "outside -32768"},
        {"binary without form", "binary 23 5 nonsense\n", "", "case.rtext:1:", "expected \"text\" or \"bytes\""},
        {"binary bad byte", "binary 23 5 bytes 1g\n", "", "case.rtext:1:", "expected a number for byte"},
        {"binary twice", "binary blob 5 bytes 01\nbinary BLOB 5 bytes 02\n", "", "case.rtext:2:",
         "is defined twice"},
        {"translated string unknown", kOneStringAndDialog, "strings\n 2 \"b\"\nend\n", "case.translation.rtext:2:",
         "string 2 is not defined by the module's resources"},
        {"string translated twice", kOneStringAndDialog, "strings\n 1 \"b\"\n 1 \"c\"\nend\n",
         "case.translation.rtext:3:", "string 1 is translated twice"},
        {"translated dialog unknown", kOneStringAndDialog, "translate E\nend\n", "case.translation.rtext:1:",
         "dialog E is not defined"},
        {"translation matching nothing", kOneStringAndDialog, "translate D\n \"y\" -> \"z\"\nend\n",
         "case.translation.rtext:2:", "no control of D has the text \"y\""},
        {"dialog in a translation", kOneStringAndDialog, "dialog F\nend\n", "case.translation.rtext:1:",
         "a translation holds strings and translate blocks"},
    };
    for (const auto& c : cases) {
        Outcome outcome = compile(c.resources, c.translation);
        // Exactly 1, not just any failure, so a crash or a run that never started does not count
        // as a reported fault.
        EXPECT_EQ(outcome.exitCode, 1) << c.what;
        // The compiler is given the full path of its input, so the place is searched for anywhere
        // in the output and not only at its start.
        EXPECT_NE(outcome.errors.find(c.where), std::string::npos) << c.what << ": " << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.what << ": " << outcome.errors;
        EXPECT_FALSE(outcome.wroteTable) << c.what;
    }
}

TEST(ResourceCompiler, AMissingFileOrOutputIsAFault) {
    n3vtest::ScratchFolder scratch;
    // Calls runChild directly because compile() always writes the resource file and always names
    // an output.
    const platform::ProgramRun missingFile = n3vtest::runChild(
        N3V_RESOURCE_COMPILER,
        {"--output", (scratch.path() / "x.cpp").string(), "/nonexistent/file.rtext"});
    // Checked before the exit code, since a child that never ran could also show a nonzero one.
    EXPECT_TRUE(missingFile.started);
    EXPECT_NE(missingFile.exitCode, 0);
    const platform::ProgramRun noArguments = n3vtest::runChild(N3V_RESOURCE_COMPILER, {});
    EXPECT_TRUE(noArguments.started);
    EXPECT_NE(noArguments.exitCode, 0);
}

}  // namespace
