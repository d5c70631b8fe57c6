// quillmark's command line, through the real binary offscreen: a mistyped
// option is a usage error and never a file, "--" lets a file named "-..."
// through, and Qt's own options still reach Qt.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "temp_dir.h"

using namespace qm;

namespace {

using namespace std::chrono_literals;

const std::string kProgram = QM_BINARY_DIR "/app/ui/quillmark";

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* sub : {"cfg", "home", "run", "tmp", "files"})
            std::filesystem::create_directory(dir / sub);
        ::chmod((dir / "run").c_str(), 0700);
        // Set up already (no first-run window), one system on.
        writeFile(dir / "cfg/quillmark.ini",
                  "[Set]\r\nENBLOWFISH.Caption=alpha\r\nsamelock.Checked=True\r\n"
                  "firstrun.Checked=False\r\n");
        env = {"QT_QPA_PLATFORM=offscreen",       "HOME=" + (dir / "home"),
               "XDG_CONFIG_HOME=" + (dir / "home/.config"), "XDG_RUNTIME_DIR=" + (dir / "run"),
               "TMPDIR=" + (dir / "tmp"),         "QUILLMARK_CONFIG_DIR=" + (dir / "cfg"),
               "PATH=/usr/bin:/bin"};
    }
    void TearDown() override {
        for (pid_t pid : started) {
            if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }

    // Started in the files folder, its stderr in dir/err.
    pid_t start(const std::vector<std::string>& args) {
        std::vector<std::string> all = {kProgram};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, (dir / "files").c_str());
        const std::string err = dir / "err";
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = -1;
        EXPECT_EQ(::posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv.data(), envp.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        started.push_back(pid);
        return pid;
    }

    // Exit status, or -1 when still running after the wait.
    static int waitExit(pid_t pid, std::chrono::milliseconds limit = 20s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(20ms);
        }
    }

    static bool waitUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    pid_t startFirst() {
        pid_t pid = start({});
        EXPECT_TRUE(waitUntil(
            [&] { return pathExists(dir / "run/TacOnlyOneQuill Mark Encryptor.socket"); }));
        return pid;
    }

    TempDir dir;
    std::vector<std::string> env;
    std::vector<pid_t> started;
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

}  // namespace
