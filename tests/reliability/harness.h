#pragma once
// Running the real programs and code under real faults: lok as a child process
// with its output captured, code in a forked child (with its own mounts, or
// without root's power to read and write every file), and small looks into
// folders for what a run must never leave behind.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace qm {

namespace rel {

inline const std::string kLok = QM_BINARY_DIR "/cli/lok";

using qm::ProcessResult;
using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs a program with the given environment changes; stops it (status -1)
// when it is still running after timeoutMs.
inline ProcessResult run(const std::vector<std::string>& argv, const Env& env = {},
                         int timeoutMs = 120000) {
    ProcessOptions options;
    options.env = env;
    options.timeoutMs = timeoutMs;
    return runProcess(argv, options);
}

// Starts a program with its output discarded. Given a pipe as startGate, it
// waits until the pipe's writing end is closed everywhere, so several
// programs can be let go at the same instant. beforeExec runs in the child.
inline pid_t spawn(const std::vector<std::string>& argv, const Env& env = {},
                   const int* startGate = nullptr,
                   const std::function<void()>& beforeExec = {}) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (startGate) {
            ::close(startGate[1]);
            char c;
            while (::read(startGate[0], &c, 1) > 0) {
            }
        }
        if (beforeExec) beforeExec();
        int devnull = ::open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2}) ::dup2(devnull, fd);
        for (const auto& [name, value] : env) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

// The exit status of pid (128 + signal when a signal ended it), or nullopt
// while it still runs after timeoutMs.
inline std::optional<int> wait(pid_t pid, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return 128 + WTERMSIG(status);
        }
        if (r < 0 || std::chrono::steady_clock::now() > deadline) return std::nullopt;
        ::usleep(5000);
    }
}

inline ProcessResult lok(std::vector<std::string> args, const Env& env = {},
                         int timeoutMs = 120000) {
    args.insert(args.begin(), kLok);
    return run(args, env, timeoutMs);
}

// Runs body in a forked child; its test failures print there and come back
// as the child's exit status, which this checks.
inline void inChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        try {
            body();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception in child: " << e.what();
        }
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child process failed (status " << status << "); its output is above";
}

// In a child: from here on this process has its own mounts, invisible to the
// rest of the machine and gone when it exits. Root only.
inline bool privateMounts() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// In a child with privateMounts: a tmpfs of `bytes` on folder.
inline bool mountTmpfs(const std::string& folder, std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// True when this test may mount file systems (root in a place that allows it).
inline bool canMount() {
    static const bool can = [] {
        if (::geteuid() != 0) return false;
        // Made here: the child ends with _exit, which would leave it behind.
        TempDir d;
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            bool ok = privateMounts() && mountTmpfs(d.path(), 1 << 20);
            if (ok) ::umount(d.path().c_str());
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return can;
}

inline const char* kNoMount =
    "needs root and a kernel that lets it mount a tmpfs; skipped (the FileSizeLimit "
    "variant of this fault runs everywhere)";

// In a child: gives up root's power to pass over file permissions, also for
// the programs it starts, so mode bits count as they do for everyone else.
// Always true for other users.
inline bool obeyFilePermissions() {
    if (::geteuid() != 0) return true;
    if (::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED | SECBIT_NO_SETUID_FIXUP |
                                       SECBIT_NO_SETUID_FIXUP_LOCKED) != 0)
        return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return ::syscall(SYS_capset, &header, data) == 0;
}

// True when obeyFilePermissions works here.
inline bool canObeyFilePermissions() {
    static const bool can = [] {
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(obeyFilePermissions() ? 0 : 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return can;
}

inline const char* kNoDrop =
    "runs as root where root cannot give up its file access (no CAP_SETPCAP); skipped";

// Names in a folder, sorted.
inline std::vector<std::string> list(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Entries of a folder that only a half-done write leaves: hidden temporary files.
inline std::vector<std::string> hidden(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& n : list(folder))
        if (n[0] == '.') names.push_back(n);
    return names;
}

}  // namespace rel

}  // namespace qm
