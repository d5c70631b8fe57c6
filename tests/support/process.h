#pragma once
// The tests' one way to run a program: its output captured, its standard
// input from a file or fed bytes, its environment changed, and a time after
// which it is stopped. lok, the installed programs and the packaging tools
// all run through it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qm {

struct ProcessResult {
    int status = -1;  // exit status; 128 + signal when killed; -1 when it had to be stopped
    std::string out, err;
};

struct ProcessOptions {
    // Each entry sets a variable, or removes it when it has no value.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::string cwd;  // the test's own when empty
    // Standard input: this file, or `feed` through a pipe that is closed
    // after it.
    std::string stdinFile = "/dev/null";
    std::optional<std::string> feed;
    // Stopped (status -1) when still running after this long; 0: no limit.
    int timeoutMs = 0;
    // argv[0] is looked up in PATH, as a shell does.
    bool searchPath = false;
};

inline ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& o = {}) {
    int out[2], err[2], in[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 ||
        (o.feed && ::pipe2(in, O_CLOEXEC) != 0))
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int input = o.feed ? in[0] : ::open(o.stdinFile.c_str(), O_RDONLY);
        if (input < 0) ::_exit(127);
        if (!o.cwd.empty() && ::chdir(o.cwd.c_str()) != 0) ::_exit(127);
        ::dup2(input, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::signal(SIGPIPE, SIG_DFL);
        for (const auto& [name, value] : o.env) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (o.searchPath) ::execvp(args[0], args.data());
        else ::execv(args[0], args.data());
        std::perror("exec");
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Feed and drain at once: either side of a pipe holds only 64 KiB.
    std::thread feeder;
    if (o.feed) {
        ::close(in[0]);
        ::signal(SIGPIPE, SIG_IGN);
        feeder = std::thread([fd = in[1], &bytes = *o.feed] {
            for (std::size_t done = 0; done < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;  // it stopped reading
                done += std::size_t(n);
            }
            ::close(fd);
        });
    }
    ProcessResult r;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.timeoutMs);
    bool stopped = false;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    for (int open = 2; open > 0;) {
        int wait = -1;
        if (o.timeoutMs > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) {
                ::kill(pid, SIGKILL);
                stopped = true;
                break;
            }
            wait = static_cast<int>(left);
        }
        if (::poll(fds, 2, wait) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (feeder.joinable()) feeder.join();
    if (stopped) r.status = -1;
    else if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) r.status = 128 + WTERMSIG(status);
    return r;
}

// A shell command line, for the tests of lok in real pipelines and jobs.
inline ProcessResult runShell(const std::string& line, const std::string& cwd = {}) {
    ProcessOptions o;
    o.cwd = cwd;
    return runProcess({"/bin/sh", "-c", line}, o);
}

}  // namespace qm
