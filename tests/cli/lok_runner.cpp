#include "lok_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

namespace qm {

namespace fs = std::filesystem;

namespace {

const std::string kLok = std::string(QM_BINARY_DIR) + "/cli/lok";

}  // namespace

const std::string& lokPath() { return kLok; }

void execLok(const std::vector<std::string>& args, const fs::path& cwd) {
    if (::chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kLok.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(kLok.c_str(), argv.data());
    _exit(127);
}

void writeKey(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
}

std::string randomText(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

LokResult runLok(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& input) {
    const fs::path capture = fs::temp_directory_path() / ("lok_capture_" + std::to_string(getpid()));
    fs::create_directories(capture);
    const fs::path out = capture / "out", err = capture / "err";
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int n = ::open(input.c_str(), O_RDONLY);
        if (o < 0 || e < 0 || n < 0) _exit(127);
        ::dup2(n, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        execLok(args, cwd);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    LokResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readFile(out);
    r.err = readFile(err);
    fs::remove_all(capture);
    return r;
}

LokResult runLokPiped(const std::vector<std::string>& args, const fs::path& cwd,
                      const std::string& input) {
    const fs::path err = fs::temp_directory_path() / ("lok_piped_err_" + std::to_string(getpid()));
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (e < 0) _exit(127);
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(e, 2);
        execLok(args, cwd);
    }
    ::close(in[0]);
    ::close(out[1]);
    // Feed and drain at once: either side of a pipe holds only 64 KiB.
    ::signal(SIGPIPE, SIG_IGN);
    std::thread feeder([fd = in[1], &input] {
        for (std::size_t done = 0; done < input.size();) {
            const ssize_t n = ::write(fd, input.data() + done, input.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // lok stopped reading
            done += std::size_t(n);
        }
        ::close(fd);
    });
    LokResult r;
    char buf[65536];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        r.out.append(buf, std::size_t(n));
    }
    ::close(out[0]);
    feeder.join();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = readFile(err);
    fs::remove(err);
    return r;
}

ScratchDir::ScratchDir(const std::string& name)
    : path_(fs::temp_directory_path() / ("qm_" + name + "_" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path trashFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/nonexistent") / ".local/share/Trash";
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

std::vector<std::string> listDir(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qm
