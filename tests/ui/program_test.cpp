// The real quillmark binary, offscreen: one copy per user, files handed over
// by later starts, a stale lock, and the end on SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "settings/settings_file.h"
#include "temp_dir.h"

using namespace qm;

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kProgram = QM_BINARY_DIR "/app/ui/quillmark";

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* sub : {"cfg", "home", "run", "tmp", "files"})
            std::filesystem::create_directory(dir / sub);
        ::chmod((dir / "run").c_str(), 0700);
        // Set up already: no first-run window, two systems on.
        writeFile(dir / "cfg/quillmark.ini",
                  "[Set]\r\nENBLOWFISH.Caption=alpha\r\nENDRDL.Caption=omega\r\n"
                  "samelock.Checked=True\r\nfirstrun.Checked=False\r\n");
        env = {"QT_QPA_PLATFORM=offscreen",
               "HOME=" + (dir / "home"),
               "XDG_CONFIG_HOME=" + (dir / "home/.config"),
               "XDG_RUNTIME_DIR=" + (dir / "run"),
               "TMPDIR=" + (dir / "tmp"),
               "QUILLMARK_CONFIG_DIR=" + (dir / "cfg"),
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

    pid_t start(const std::vector<std::string>& args) {
        std::vector<std::string> all = {kProgram};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(::posix_spawn(&pid, kProgram.c_str(), nullptr, nullptr, argv.data(), envp.data()),
                  0);
        started.push_back(pid);
        return pid;
    }

    // Exit status, or -1 when still running after the wait.
    static int waitExit(pid_t pid, std::chrono::milliseconds limit = 20s) {
        auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(20ms);
        }
    }

    static bool waitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = 20s) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // The first copy is up once it listens for later starts.
    pid_t startFirst() {
        pid_t pid = start({});
        EXPECT_TRUE(
            waitUntil([&] { return pathExists(dir / "run/TacOnlyOneQuill Mark Encryptor.socket"); }));
        return pid;
    }

    void expectSealed() {
        std::string ini = readFile(dir / "cfg/quillmark.ini");
        EXPECT_FALSE(isPlainSettings(ini)) << "settings file left in the clear";
        EXPECT_EQ(ini, readFile(dir / "cfg/quillmark.cfg"));
    }

    TempDir dir;
    std::vector<std::string> env;
    std::vector<pid_t> started;
};

TEST_F(ProgramTest, LaterStartsHandTheirFileOverOrEndQuietly) {
    pid_t first = startFirst();
    writeFile(dir / "files/a.txt", "handed over");

    pid_t second = start({"/MINIMIZED", dir / "files/a.txt"});
    EXPECT_EQ(waitExit(second), 0);
    EXPECT_TRUE(waitUntil([&] { return pathExists(dir / "files/a.txt.lok"); }))
        << "the first copy did not process the handed-over file";

    pid_t third = start({});
    EXPECT_EQ(waitExit(third), 0);
    EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the first copy ended too";

    ::kill(first, SIGTERM);
    EXPECT_EQ(waitExit(first), 0);
    expectSealed();
}

TEST_F(ProgramTest, KilledCopyNeverBlocksTheNextStart) {
    pid_t killed = startFirst();
    ::kill(killed, SIGKILL);
    EXPECT_EQ(waitExit(killed), 128 + SIGKILL);
    ASSERT_TRUE(pathExists(dir / "run/TacOnlyOneQuill Mark Encryptor.lock"));

    pid_t next = startFirst();
    writeFile(dir / "files/b.txt", "b");
    EXPECT_EQ(waitExit(start({dir / "files/b.txt"})), 0);
    EXPECT_TRUE(waitUntil([&] { return pathExists(dir / "files/b.txt.lok"); }));
    ::kill(next, SIGTERM);
    EXPECT_EQ(waitExit(next), 0);
}

TEST_F(ProgramTest, FilesOpenedTogetherAreAllProcessedAndTheProgramEnds) {
    std::vector<pid_t> starts;
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
        writeFile(dir / ("files/" + std::string(name)), name);
        starts.push_back(start({dir / ("files/" + std::string(name))}));
    }
    for (pid_t pid : starts) EXPECT_EQ(waitExit(pid), 0);
    for (const char* name : {"1.txt.lok", "2.txt.lok", "3.txt.lok"})
        EXPECT_TRUE(pathExists(dir / ("files/" + std::string(name)))) << name;
    expectSealed();
}

}  // namespace
