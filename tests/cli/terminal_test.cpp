// lok at a terminal (a pseudo-terminal here): the progress line fits the
// width and follows a resize, -q keeps the terminal quiet, and names that
// hold control characters are shown escaped.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "lok_runner.h"
#include "tests/support/utf8_cases.h"

using namespace qm;

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// lok on a terminal `columns` wide; with `feed`, its standard input is a pipe
// whose writing end feed receives.
struct OnTerminal {
    pid_t pid = -1;
    int master = -1;
    std::string shown;

    OnTerminal(const std::vector<std::string>& args, const fs::path& cwd, unsigned short columns,
               int* feed = nullptr) {
        int in[2] = {-1, -1};
        if (feed && ::pipe(in) != 0) return;
        struct winsize ws {};
        ws.ws_col = columns;
        ws.ws_row = 24;
        pid = forkpty(&master, nullptr, nullptr, &ws);
        if (pid == 0) {
            if (feed) {
                ::dup2(in[0], 0);
                ::close(in[0]);
                ::close(in[1]);
            }
            execLok(args, cwd);
        }
        if (feed) {
            ::close(in[0]);
            *feed = in[1];
        }
    }
    // Reads what lok shows until `until` is seen, or to the end when empty.
    bool read(const std::string& until = {}) {
        char buf[4096];
        while (until.empty() || shown.find(until) == std::string::npos) {
            pollfd pfd{master, POLLIN, 0};
            if (::poll(&pfd, 1, 60000) <= 0) return false;
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) return until.empty();  // EIO once lok has gone
            shown.append(buf, std::size_t(n));
        }
        return true;
    }
    int wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(master);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Each drawing of the progress line: the text between carriage returns,
// without the erase to the end of the line.
std::vector<std::string> drawings(const std::string& shown) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < shown.size()) {
        std::size_t end = shown.find('\r', at);
        if (end == std::string::npos) end = shown.size();
        std::string d = shown.substr(at, end - at);
        for (std::size_t e; (e = d.find("\033[K")) != std::string::npos;) d.erase(e, 3);
        if (!d.empty()) out.push_back(d);
        at = end + 1;
    }
    return out;
}

bool writeAll(int fd, const std::string& s) {
    for (std::size_t done = 0; done < s.size();) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

TEST(LokTerminal, ProgressLineFitsTheWidthAndFollowsAResize) {
    ScratchDir dir("lok_progress_width");
    std::vector<std::string> args = {"encrypt"};
    for (int n = 1; n <= 4; ++n) {
        writeKey(dir / ('p' + std::to_string(n)), "width " + std::to_string(n));
        args.insert(args.end(), {"-p", std::to_string(n) + "=p" + std::to_string(n)});
    }
    args.insert(args.end(), {"-", "-o", "out.lok"});
    // More than the chunks lok reads ahead, so each part is drawn while
    // lok still runs.
    const std::string part = randomText((std::thread::hardware_concurrency() + 8) << 20, 3);
    int feed = -1;
    OnTerminal lok(args, dir.path(), 80, &feed);
    ASSERT_GT(lok.pid, 0);
    ASSERT_TRUE(writeAll(feed, part));
    ASSERT_TRUE(lok.read(" MiB")) << lok.shown;
    // Up to the end of a whole drawing: a read may have cut the next one.
    const std::size_t wide = lok.shown.rfind(" MiB") + 4;

    struct winsize narrow {};
    narrow.ws_col = 40;
    narrow.ws_row = 24;
    ASSERT_EQ(::ioctl(lok.master, TIOCSWINSZ, &narrow), 0);  // SIGWINCH to lok
    ASSERT_TRUE(writeAll(feed, part));
    ::close(feed);
    ASSERT_TRUE(lok.read());
    ASSERT_EQ(lok.wait(), 0) << lok.shown;
    EXPECT_EQ(fs::file_size(dir / "out.lok"), 2 * part.size() + 32);  // a block per layer, 16-aligned

    const auto before = drawings(lok.shown.substr(0, wide));
    ASSERT_FALSE(before.empty());
    for (const std::string& d : before) {
        EXPECT_LE(d.size(), 79u) << d;
        EXPECT_GT(d.size(), 39u) << d;
        EXPECT_THAT(d, ::testing::StartsWith("Encrypting: system 1 (Blowfish), "));
        EXPECT_THAT(d, ::testing::EndsWith(" MiB"));
    }
    // Whatever came before the resize took effect, the last drawings fit the
    // narrow terminal, with the amount in full.
    const auto all = drawings(lok.shown);
    ASSERT_GT(all.size(), before.size());
    EXPECT_LE(all.back().size(), 39u) << all.back();
    EXPECT_THAT(all.back(), ::testing::MatchesRegex("Encrypting: .*\\.\\.\\. [0-9]+ MiB"));
    // The line is cleared at the end: nothing stays on the terminal.
    EXPECT_THAT(lok.shown, ::testing::EndsWith("\r\033[K"));
}

TEST(LokTerminal, QuietShowsNoProgressAndNoRemarksButErrors) {
    ScratchDir dir("lok_quiet");
    writeFile(dir / "p", "readable by others");  // a remark, unless quiet
    ::chmod((dir / "p").c_str(), 0644);
    writeFile(dir / "big", randomText(24u << 20, 5));
    writeFile(dir / "big.lok", "replaced: a remark says where it went");
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);

    OnTerminal loud({"encrypt", "-p", "3=p", "big"}, dir.path(), 80);
    ASSERT_TRUE(loud.read());
    EXPECT_EQ(loud.wait(), 0);
    EXPECT_THAT(loud.shown, HasSubstr("warning: other users may read the passphrase file " +
                                      (dir / "p").string() + "\r\n"));
    EXPECT_THAT(loud.shown, HasSubstr("%"));
    EXPECT_THAT(loud.shown, HasSubstr("went to the trash"));

    for (const char* quiet : {"-q", "--quiet"}) {
        OnTerminal lok({"encrypt", quiet, "-p", "3=p", "big"}, dir.path(), 80);
        ASSERT_TRUE(lok.read());
        EXPECT_EQ(lok.wait(), 0);
        EXPECT_EQ(lok.shown, "") << quiet;
    }
    OnTerminal failing({"decrypt", "-q", "-p", "3=p", "-o", "x", "missing.lok"}, dir.path(), 80);
    ASSERT_TRUE(failing.read());
    EXPECT_EQ(failing.wait(), 1);
    EXPECT_THAT(failing.shown, HasSubstr("lok: Cannot open file \""));
    EXPECT_THAT(failing.shown, ::testing::Not(HasSubstr("warning")));

    // process: no log and no remark; the error of a file still shows.
    const LokResult log = runLok({"process", "--quiet", "-p", "3=p", "big.lok", "gone"}, dir.path());
    EXPECT_EQ(log.status, 1);
    EXPECT_EQ(log.out, "");
    EXPECT_THAT(log.err,
                ::testing::StartsWith("lok: " + (dir / "gone").string() + ": Cannot open file"));
    ::unsetenv("XDG_DATA_HOME");
}

// A file name is data: whatever it holds, each message stays one line and
// sends the terminal nothing but text. One escape form everywhere: C-style
// \n, \t, \\ and \xHH for other controls and for bytes that are not UTF-8.
TEST(LokMessages, NamesShowAsTextOnlyWhereTheyAreUtf8) {
    ScratchDir dir("lok_utf8_names");
    writeKey(dir / "p", "names");
    for (const auto& c : qm::test::kUtf8Cases) {
        if (c.bytes.empty()) continue;
        const std::string name(c.bytes);
        SCOPED_TRACE(::testing::PrintToString(name));
        // Text shows as it is, but for the C1 controls; every other byte >= 0x80 as a code.
        const bool c1 = name.size() == 2 && name[0] == '\xc2' && (unsigned char)name[1] < 0xa0;
        std::string shown;
        for (const char ch : name) {
            if ((unsigned char)ch < 0x80 || (c.wellFormed && !c1)) {
                shown += ch;
            } else {
                char code[5];
                std::snprintf(code, sizeof code, "\\x%02x", (unsigned char)ch);
                shown += code;
            }
        }
        const LokResult r = runLok({"encrypt", "-p", "1=p", name}, dir.path());
        EXPECT_EQ(r.err, "lok: Cannot open file \"" + dir.path().string() + "/" + shown +
                             "\". No such file or directory\n");
    }
}

TEST(LokMessages, ControlCharactersInNamesAreEscaped) {
    ScratchDir dir("lok_escaped");
    writeKey(dir / "p", "escapes");
    const std::string abs = dir.path().string();
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    writeFile(dir / "x\ry", "data");
    writeFile(dir / "x\ry.lok", "old");
    writeFile(dir / "l\x7fog", "data");
    struct Case {
        std::vector<std::string> args;
        std::string err, out;
    };
    const Case cases[] = {
        {{"encrypt", "-p", "1=p", "new\nline\x1b[2J"},
         "lok: Cannot open file \"" + abs + "/new\\nline\\x1b[2J\". No such file or directory\n", {}},
        {{"encrypt", "-p", "1=p", "back\\slash\t\xff\xc2\x9b caf\u00e9"},
         "lok: Cannot open file \"" + abs +
             "/back\\\\slash\\t\\xff\\xc2\\x9b caf\u00e9\". No such file or directory\n", {}},
        {{"encrypt", "-p", "1=ta\tb", "x\ry"},
         "lok: Cannot open the passphrase file \"" + abs + "/ta\\tb\". No such file or directory\n", {}},
        {{"decrypt", "-p", "1=p", "bad\n"},
         "lok decrypt: \"bad\\n\" does not end in .lok; name the output with -o\n"
         "Try 'lok decrypt --help'.\n", {}},
        {{"\x1b]0;title\a"}, "lok: unknown command \"\\x1b]0;title\\a\"\nTry 'lok --help'.\n", {}},
        {{"encrypt", "-p", "1=p", "x\ry"},
         "lok: the existing " + abs + "/x\\ry.lok went to the trash: " + abs +
             "/data/Trash/files/x\\ry.lok\n", {}},
        {{"process", "-p", "1=p", "l\x7fog", "gone\n"},
         "lok: " + abs + "/gone\\n: Cannot open file \"" + abs + "/gone\\n\". No such file or directory\n",
         "File Selected For Encryption\n" + abs + "/l\\x7fog\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const LokResult r = runLok(c.args, dir.path());
        EXPECT_EQ(r.err, c.err);
        if (!c.out.empty()) {
            EXPECT_THAT(r.out, ::testing::StartsWith(c.out));
            EXPECT_THAT(r.out, HasSubstr("\nFile Selected For Encryption\n" + abs + "/gone\\n\n"));
        }
    }
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
