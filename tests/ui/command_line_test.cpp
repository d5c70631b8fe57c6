// quillmark's command line, through the real binary offscreen: a mistyped
// option is a usage error and never a file, "--" lets a file named "-..."
// through, Qt's own options still reach Qt, and a name arrives as its bytes.

#include <cctype>
#include <cstdio>
#include <cstring>

#include "real_program.h"

using namespace qm;

namespace {

// One system on.
class CommandLineTest : public RealProgramTest {
protected:
    CommandLineTest() : RealProgramTest("ENBLOWFISH.Caption=alpha\r\n") {}
};

TEST_F(CommandLineTest, AMistypedOptionIsAUsageErrorAndNeverAFile) {
    struct Case {
        std::vector<std::string> args;
        std::string remark;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "quillmark: unknown option '--bogus'\n"},
        {{"-x"}, "quillmark: unknown option '-x'\n"},
        {{"a.txt", "--verbose"}, "quillmark: unknown option '--verbose'\n"},
        {{"-reverse=1"}, "quillmark: unknown option '-reverse=1'\n"},
        {{"-platform"}, "quillmark: a value must follow '-platform'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(waitExit(start(c.args)), 2);
        EXPECT_EQ(readFile(dir / "err"),
                  c.remark + "Try 'quillmark --help' for more information.\n");
        EXPECT_EQ(dir.list(dir / "files"), std::vector<std::string>{});
    }

    // With a copy running and a file of that very name at hand, nothing is
    // handed over: the file that follows is the first the copy gets.
    const pid_t first = startFirst();
    writeFile(dir / "files/--bogus", "not to be taken");
    writeFile(dir / "files/next.txt", "next");
    EXPECT_EQ(waitExit(start({"--bogus"})), 2);
    EXPECT_EQ(waitExit(start({"next.txt"})), 0);
    EXPECT_TRUE(waitUntil([&] { return pathExists(dir / "files/next.txt.lok"); }));
    EXPECT_FALSE(pathExists(dir / "files/--bogus.lok"));
    ::kill(first, SIGTERM);
    EXPECT_EQ(waitExit(first), 0);
}

TEST_F(CommandLineTest, AFileNamedWithADashFollowsTheEndOfOptions) {
    // Processed by this start alone, Qt's own option taken by Qt on the way.
    writeFile(dir / "files/-alone.txt", "alone");
    EXPECT_EQ(waitExit(start({"-platform", "offscreen", "--", "-alone.txt"})), 0)
        << readFile(dir / "err");
    EXPECT_TRUE(pathExists(dir / "files/-alone.txt.lok"));

    // Handed to the running copy.
    const pid_t first = startFirst();
    writeFile(dir / "files/--help", "handed over");
    EXPECT_EQ(waitExit(start({"--", "--help"})), 0);
    EXPECT_TRUE(waitUntil([&] { return pathExists(dir / "files/--help.lok"); }));
    ::kill(first, SIGTERM);
    EXPECT_EQ(waitExit(first), 0);
}

std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

// A name is bytes on every way in: one that is not UTF-8 (0xFF) and holds a
// newline is processed under its own name, never as the U+FFFD spelling
// that a conversion to text gives, which here names another file.
TEST_F(CommandLineTest, ANameThatIsNotUtf8ArrivesAsItsBytesOnEveryWayIn) {
    const std::string name = "n\xff\nl.txt", path = dir / ("files/" + name);
    writeFile(dir / "files/n\xef\xbf\xbd\nl.txt", "another file");
    struct Way {
        const char* what;
        std::vector<std::string> args;
        bool toRunningCopy;
    };
    const std::vector<Way> ways = {
        {"a file, alone", {name}, false},
        {"--drop-uris, alone", {"--drop-uris", fileUri(path)}, false},
        {"a file, handed over", {path}, true},
        {"--drop, handed over", {"--drop", name}, true},
        {"--drop-uris, handed over", {"--drop-uris", fileUri(path)}, true},
    };
    pid_t first = -1;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        if (way.toRunningCopy && first < 0) first = startFirst();
        writeFile(path, "its own bytes");
        const pid_t pid = start(way.args);
        EXPECT_TRUE(waitUntil([&] { return pathExists(path + ".lok"); })) << readFile(dir / "err");
        // A drop's start stays in the tray; a file's start ends after it.
        if (!way.toRunningCopy && way.args[0] == "--drop-uris") ::kill(pid, SIGTERM);
        EXPECT_EQ(waitExit(pid), 0);
        EXPECT_EQ(dir.list(dir / "files"),
                  (std::vector<std::string>{"n\xef\xbf\xbd\nl.txt", name, name + ".lok"}));
        ::unlink((path + ".lok").c_str());
    }
    ::kill(first, SIGTERM);
    EXPECT_EQ(waitExit(first), 0);
}

}  // namespace
