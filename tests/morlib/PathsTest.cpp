// PathsTest.cpp - the path functions over drive-letter, network and POSIX paths, and over a
// double-byte code page whose trail bytes may have the value of a backslash.
#include "morlib/Paths.h"

#include <gtest/gtest.h>

#include <string>

#include "AnsiCodePageScope.h"

using namespace MorlibKQ500;

namespace {

// Runs tables of example calls through the path functions and compares each answer with an
// expected text. A row of a table is one PathCase: run() makes the call that its op selects and
// turns the answer into a single string, and expectCases() walks a table and reports the rows that
// differ. The first table is plain ASCII and sets no code page; the second needs code page 932 in
// place before its rows run, because its two-byte characters are pairs only there.
enum class Op { Make, Split, Ensure, Remove, Convert, Collapse };

// One call: Make joins parts[0..3]; Split answers "directory|name|extension", with "?" for an
// out text it left unwritten; the others change parts[0] with the separator.
struct PathCase {
    Op op;
    // A row may list fewer than four parts; aggregate initialization leaves the others null. In
    // these tables only Make rows have a null parts[0], as the other operations build their path
    // from it.
    const char* parts[4];
    // Make takes no separator, so its rows pass 0 here.
    char separator;
    const char* expected;
};

std::string run(const PathCase& c) {
    // Make has to return before `path` is built, because its first part may be null. The text is
    // copied into the returned std::string before the temporary result goes away.
    if (c.op == Op::Make) return makePath(c.parts[0], c.parts[1], c.parts[2], c.parts[3]).c_str();
    SAnsiString path(c.parts[0]);
    if (c.op == Op::Split) {
        // The "?" marks make an untouched out text differ from one set to empty: splitting "C:\\"
        // gives "C:\\|?|?", so name and extension were not written at all.
        SAnsiString directory("?"), name("?"), extension("?");
        splitPath(path, directory, name, extension, c.separator);
        return std::string(directory.c_str()) + "|" + name.c_str() + "|" + extension.c_str();
    }
    // Make and Split have returned by now, so the default stands for Collapse. A new Op needs its
    // own case, or it would run as Collapse.
    switch (c.op) {
        case Op::Ensure:
            ensureTrailingSeparator(path, c.separator);
            break;
        case Op::Remove:
            removeTrailingSeparator(path, c.separator);
            break;
        case Op::Convert:
            convertSeparators(path, c.separator);
            break;
        default:
            collapseSeparators(path, c.separator);
            break;
    }
    return path.c_str();
}

const char* opName(Op op) {
    // Indexed by the value of Op, so the names must stay in the order of the enumerators.
    const char* names[] = {"makePath",
                           "splitPath",
                           "ensureTrailingSeparator",
                           "removeTrailingSeparator",
                           "convertSeparators",
                           "collapseSeparators"};
    return names[static_cast<int>(op)];
}

void expectCases(const PathCase* begin, const PathCase* end) {
    for (const PathCase* c = begin; c != end; ++c) {
        // EXPECT_EQ does not stop the loop, so one run shows all the rows that differ. The message
        // replaces null parts, as streaming a null char pointer is undefined.
        EXPECT_EQ(run(*c), c->expected)
            << opName(c->op) << " of " << (c->parts[0] ? c->parts[0] : "(null)") << ", "
            << (c->parts[1] ? c->parts[1] : "(null)") << " with '" << c->separator << "'";
    }
}

const PathCase kPaths[] = {
    // Joining: a separator between directory and name, the one the directory uses.
    {Op::Make, {nullptr, "C:\\dir", "f", "dll"}, 0, "C:\\dir\\f.dll"},
    {Op::Make, {nullptr, "C:\\dir\\", "f", ".dll"}, 0, "C:\\dir\\f.dll"},
    {Op::Make, {"C", "\\dir", "f", "txt"}, 0, "C:\\dir\\f.txt"},
    {Op::Make, {"D:", nullptr, "f", nullptr}, 0, "D:f"},
    {Op::Make, {nullptr, "\\\\server\\share", "f", "dll"}, 0, "\\\\server\\share\\f.dll"},
    {Op::Make, {nullptr, "/usr/lib", "libx", "so"}, 0, "/usr/lib/libx.so"},
    {Op::Make, {nullptr, "/usr/lib/", "libx", ".so"}, 0, "/usr/lib/libx.so"},
    {Op::Make, {nullptr, "C:/dir", "f", "dll"}, 0, "C:/dir/f.dll"},
    {Op::Make, {nullptr, "/opt/a\\b", "f", "dll"}, 0, "/opt/a\\b\\f.dll"},
    {Op::Make, {nullptr, "dir", "f", ""}, 0, "dir\\f"},
    {Op::Make, {"", "", "f", "dll"}, 0, "f.dll"},
    {Op::Make, {nullptr, nullptr, nullptr, nullptr}, 0, ""},
    // Splitting: both separators, whatever separator is passed.
    {Op::Split, {"C:\\dir\\f.txt"}, '\\', "C:\\dir\\|f|.txt"},
    {Op::Split, {"f"}, '\\', "?|f|?"},
    {Op::Split, {"C:f.txt"}, '\\', "C:|f|.txt"},
    {Op::Split, {"C:\\"}, '\\', "C:\\|?|?"},
    {Op::Split, {"C:\\dir.d\\file"}, '\\', "C:\\dir.d\\|file|?"},
    {Op::Split, {"\\\\server\\share\\f.tar.gz"}, '\\', "\\\\server\\share\\|f.tar|.gz"},
    {Op::Split, {"/usr/lib/libx.so"}, '\\', "/usr/lib/|libx|.so"},
    {Op::Split, {"/home/u/.profile"}, '/', "/home/u/|?|.profile"},
    {Op::Split, {"C:/mixed\\path/f.dll"}, '\\', "C:/mixed\\path/|f|.dll"},
    {Op::Split, {""}, '\\', "?|?|?"},
    // Trailing separators: exactly the one given.
    {Op::Ensure, {"C:\\dir"}, '\\', "C:\\dir\\"},
    {Op::Ensure, {"C:\\dir\\"}, '\\', "C:\\dir\\"},
    {Op::Ensure, {""}, '\\', ""},
    {Op::Ensure, {"/usr/lib"}, '/', "/usr/lib/"},
    {Op::Ensure, {"/usr/lib/"}, '\\', "/usr/lib/\\"},
    {Op::Remove, {"C:\\dir\\"}, '\\', "C:\\dir"},
    {Op::Remove, {"C:\\"}, '\\', "C:\\"},
    {Op::Remove, {"\\"}, '\\', "\\"},
    {Op::Remove, {"\\\\server\\share\\"}, '\\', "\\\\server\\share"},
    {Op::Remove, {"C:\\dir/"}, '\\', "C:\\dir/"},
    {Op::Remove, {"/usr/lib/"}, '/', "/usr/lib"},
    {Op::Remove, {"/"}, '/', "/"},
    {Op::Remove, {"/usr/lib\\"}, '/', "/usr/lib\\"},
    {Op::Remove, {"C:/"}, '/', "C:"},
    {Op::Remove, {""}, '\\', ""},
    // Converting the other separator.
    {Op::Convert, {"C:/dir/f.txt"}, '\\', "C:\\dir\\f.txt"},
    {Op::Convert, {"C:\\dir\\f.txt"}, '/', "C:/dir/f.txt"},
    {Op::Convert, {"//server/share\\x"}, '\\', "\\\\server\\share\\x"},
    {Op::Convert, {""}, '/', ""},
    // Collapsing runs; a network name's leading pair stays with the backslash only.
    {Op::Collapse, {"C:\\\\a\\\\\\b"}, '\\', "C:\\a\\b"},
    {Op::Collapse, {"\\\\server\\\\share"}, '\\', "\\\\server\\share"},
    {Op::Collapse, {"\\\\\\server"}, '\\', "\\\\server"},
    {Op::Collapse, {"\\"}, '\\', "\\"},
    {Op::Collapse, {"//usr//lib//"}, '/', "/usr/lib/"},
    {Op::Collapse, {"a\\\\b//c"}, '/', "a\\\\b/c"},
    {Op::Collapse, {""}, '\\', ""},
};

// Code page 932: U+30BD is 0x83 0x5C, its trail byte the value of a backslash.
#define SO "\x83\x5C"

// "a" SO is the bytes 61 83 5C: it ends in the value of a backslash but in no separator, so Ensure
// still adds one and Remove takes nothing. SO "\\a" is 83 5C 5C 61, where two equal bytes meet but
// only the second is a separator, so Collapse leaves it alone.
const PathCase kDoubleBytePaths[] = {
    {Op::Make, {nullptr, "C:\\" SO, "f", "dll"}, 0, "C:\\" SO "\\f.dll"},
    {Op::Make, {nullptr, "C:\\" SO "\\", "f", "dll"}, 0, "C:\\" SO "\\f.dll"},
    {Op::Split, {"C:\\" SO ".txt"}, '\\', "C:\\|" SO "|.txt"},
    {Op::Split, {SO "\\" SO}, '\\', SO "\\|" SO "|?"},
    {Op::Ensure, {"a" SO}, '\\', "a" SO "\\"},
    {Op::Remove, {"a" SO}, '\\', "a" SO},
    {Op::Remove, {"a" SO "\\"}, '\\', "a" SO},
    {Op::Convert, {SO "\\a"}, '/', SO "/a"},
    {Op::Collapse, {SO "\\a"}, '\\', SO "\\a"},
    {Op::Collapse, {SO "\\\\a"}, '\\', SO "\\a"},
};

#undef SO

}  // namespace

TEST(Paths, FunctionsOverDrivesNetworkNamesAndPosixPaths) {
    expectCases(std::begin(kPaths), std::end(kPaths));
}

TEST(Paths, TrailBytesOfDoubleByteCharactersAreNoSeparators) {
    // Has to be in place before the rows run: 0x83 starts a two-byte character in this code page,
    // and without that the 0x5C after it would count as a separator.
    AnsiCodePageScope codePage(932);
    expectCases(std::begin(kDoubleBytePaths), std::end(kDoubleBytePaths));
}
