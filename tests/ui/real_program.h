#pragma once
// The real quillmark binary in a private home, offscreen: started in its
// files folder with its stderr in dir/err, set up already (no first-run
// window) with the systems of `settings`, and killed at the end if still up.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace qm {

class RealProgramTest : public ::testing::Test {
protected:
    static constexpr const char* kProgram = QM_BINARY_DIR "/app/ui/quillmark";

    explicit RealProgramTest(std::string settings) : settings_(std::move(settings)) {}

    void SetUp() override {
        for (const char* sub : {"cfg", "home", "run", "tmp", "files"})
            std::filesystem::create_directory(dir / sub);
        ::chmod((dir / "run").c_str(), 0700);
        writeFile(dir / "cfg/quillmark.ini",
                  "[Set]\r\n" + settings_ + "samelock.Checked=True\r\nfirstrun.Checked=False\r\n");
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

    // launcher: a program that starts quillmark in its place ("nohup").
    pid_t start(const std::vector<std::string>& args,
                const std::vector<std::string>& launcher = {}) {
        std::vector<std::string> all = launcher;
        all.push_back(kProgram);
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
        EXPECT_EQ(::posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), envp.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        started.push_back(pid);
        return pid;
    }

    // Exit status, or -1 when still running after the wait.
    static int waitExit(pid_t pid,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    static bool waitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The first copy is up once it listens for later starts.
    pid_t startFirst(const std::vector<std::string>& launcher = {}) {
        pid_t pid = start({}, launcher);
        EXPECT_TRUE(waitUntil(
            [&] { return pathExists(dir / "run/TacOnlyOneQuill Mark Encryptor.socket"); }));
        return pid;
    }

    TempDir dir;
    std::vector<std::string> env;
    std::vector<pid_t> started;

private:
    std::string settings_;
};

}  // namespace qm
