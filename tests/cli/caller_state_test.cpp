// What a caller hands lok besides its arguments: signals it ignores and
// standard descriptors it closed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "lok_runner.h"

using namespace qm;

namespace fs = std::filesystem;

namespace {

// True once `pid` catches SIGTERM: lok's handlers are in place.
bool waitForHandlers(pid_t pid) {
    for (int i = 0; i < 10000; ++i) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if (caught >> (SIGTERM - 1) & 1) return true;
        }
        ::usleep(1000);
    }
    return false;
}

bool writeAll(int fd, const std::string& s) {
    for (std::size_t done = 0; done < s.size();) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Runs a shell command line in `dir`; its exit status.
int shell(const std::string& command, const ScratchDir& dir) {
    return runShell(command, dir.path().string()).status;
}

}  // namespace

// Under nohup, or in a background job, the caller ignores SIGHUP or SIGINT:
// they stay ignored, while lok waits for a passphrase and during the pass.
TEST(LokCaller, SignalsTheCallerIgnoresStayIgnored) {
    ScratchDir dir("lok_ignored_signals");
    int phrase[2], data[2];
    ASSERT_EQ(::pipe(phrase), 0);
    ASSERT_EQ(::pipe(data), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        ::signal(SIGHUP, SIG_IGN);
        ::signal(SIGINT, SIG_IGN);
        ::dup2(data[0], 0);
        ::dup2(phrase[0], 3);
        ::close(data[1]);
        ::close(phrase[1]);
        execLok({"encrypt", "--passphrase-fd", "4=3", "-", "-o", "out.lok"}, dir.path());
    }
    ::close(data[0]);
    ::close(phrase[0]);
    ::signal(SIGPIPE, SIG_IGN);
    ASSERT_TRUE(waitForHandlers(pid));
    // Waiting on the passphrase.
    ::usleep(100 * 1000);
    ::kill(pid, SIGHUP);
    ::kill(pid, SIGINT);
    ::usleep(100 * 1000);
    EXPECT_TRUE(writeAll(phrase[1], "nohup key\n"));
    ::close(phrase[1]);
    // Within the pass: more than a pipe holds is taken only once it runs.
    const std::string plain = randomText(5u << 20, 11);
    const std::size_t half = 3u << 20;
    EXPECT_TRUE(writeAll(data[1], plain.substr(0, half)));
    ::kill(pid, SIGHUP);
    ::kill(pid, SIGINT);
    ::usleep(100 * 1000);
    EXPECT_TRUE(writeAll(data[1], plain.substr(half)));
    ::close(data[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    writeKey(dir / "key", "nohup key\n");
    const LokResult back = runLok({"decrypt", "-p", "4=key", "-o", "back", "out.lok"}, dir.path());
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_TRUE(readFile(dir / "back") == plain);
}

// A closed standard descriptor is taken by /dev/null, never by a result
// that the log (flushed whenever its buffer fills) or a remark would then be
// written into.
TEST(LokCaller, ClosedStandardDescriptorsReachNoResult) {
    const char* closings[] = {"<&- >&-", ">&-", "2>&-", "<&- >&- 2>&-"};
    for (const char* closing : closings) {
        SCOPED_TRACE(closing);
        ScratchDir dir("lok_closed_std");
        writeKey(dir / "key", "closed key\n");
        // Readable by others: lok's warning goes to standard error.
        writeFile(dir / "open key", "open key\n");
        fs::permissions(dir / "open key", fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::others_read);
        // Enough files for the log to fill its buffer while results are open.
        std::vector<std::string> plain;
        std::string names;
        for (int i = 0; i < 40; ++i) {
            plain.push_back(randomText(std::size_t(3000 + 1000 * i), unsigned(i)));
            writeFile(dir / ('f' + std::to_string(i)), plain.back());
            names += " f" + std::to_string(i);
        }
        const std::string lok = "'" + lokPath() + "'";
        ASSERT_EQ(shell("exec " + lok + " process -p 4=key -p 1='open key' --delete-original" +
                            names + " " + closing,
                        dir),
                  0);
        writeKey(dir / "open", "open key\n");
        std::vector<std::string> back = {"process", "-p", "4=key", "-p", "1=open"};
        for (int i = 0; i < 40; ++i) {
            ASSERT_FALSE(fs::exists(dir / ('f' + std::to_string(i))));
            back.push_back('f' + std::to_string(i) + ".lok");
        }
        const LokResult r = runLok(back, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(readFile(dir / ('f' + std::to_string(i))) == plain[std::size_t(i)]) << i;
    }
}
