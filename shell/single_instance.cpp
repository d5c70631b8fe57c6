#include "shell/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "shell/paths.h"

namespace qm {

namespace {

constexpr std::uint32_t kMaxPath = 64 * 1024;
constexpr const char* kLockNamePrefix = "TacOnlyOne";
constexpr char kAck = 1;

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool isDir(const char* path) {
    struct stat st {};
    return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder in the shared temporary folder that only we can enter: made 0700,
// and refused when it is a link or someone else's.
std::string privateTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = isDir(tmp) ? tmp : "/tmp";
    std::string dir = withoutTrailingSlash(base) + "/quillmark-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return dir;
}

int deadline(std::chrono::steady_clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads exactly n bytes before the deadline.
bool readAll(int fd, char* buf, std::size_t n, std::chrono::steady_clock::time_point end) {
    while (n > 0) {
        pollfd p{fd, POLLIN, 0};
        int r = poll(&p, 1, deadline(end));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        ssize_t got = read(fd, buf, n);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return false;
        buf += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const char* buf, std::size_t n) {
    while (n > 0) {
        ssize_t put = send(fd, buf, n, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        buf += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

SingleInstance::SingleInstance(std::string title, std::string folder) {
    if (folder.empty()) folder = defaultFolder();
    if (folder.empty()) return;
    std::string base = withTrailingSlash(folder) + kLockNamePrefix + title;
    lockPath_ = base + ".lock";
    socketPath_ = base + ".socket";
}

SingleInstance::~SingleInstance() {
    stopListening();
    // The lock file stays: removing it would let a third start lock a new file
    // while a second still waits on the old one.
    if (lockFd_ >= 0) close(lockFd_);
}

std::string SingleInstance::defaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (isDir(runtime)) return runtime;
    return privateTempFolder();
}

bool SingleInstance::acquire() {
    if (lockFd_ >= 0) return true;
    anotherCopy_ = false;
    if (lockPath_.empty()) {
        lastError_ = "no folder for the single-instance lock";
        return false;
    }
    int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        lastError_ = errnoText(lockPath_);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        anotherCopy_ = errno == EWOULDBLOCK;
        lastError_ = anotherCopy_ ? "another copy is running" : errnoText(lockPath_);
        close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

int SingleInstance::listen() {
    if (listenFd_ >= 0) return listenFd_;
    if (!isFirst()) return -1;
    sockaddr_un addr{};
    if (!fillAddress(socketPath_, addr)) {
        lastError_ = "socket path too long: " + socketPath_;
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        lastError_ = errnoText("socket");
        return -1;
    }
    // Holding the lock makes any socket file here a leftover of a dead copy.
    unlink(socketPath_.c_str());
    mode_t old = umask(077);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    umask(old);
    if (bound != 0 || ::listen(fd, 8) != 0) {
        lastError_ = errnoText(socketPath_);
        close(fd);
        return -1;
    }
    listenFd_ = fd;
    return fd;
}

void SingleInstance::stopListening() {
    if (listenFd_ < 0) return;
    close(listenFd_);
    listenFd_ = -1;
    unlink(socketPath_.c_str());
}

std::optional<std::string> SingleInstance::acceptHandOver(int timeoutMs) {
    if (listenFd_ < 0) return std::nullopt;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return std::nullopt;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::optional<std::string> path;
    unsigned char head[4];
    if (readAll(fd, reinterpret_cast<char*>(head), 4, end)) {
        std::uint32_t n = head[0] | head[1] << 8 | head[2] << 16 | std::uint32_t(head[3]) << 24;
        std::string text(n, '\0');
        if (n > 0 && n <= kMaxPath && readAll(fd, text.data(), n, end) &&
            text.find('\0') == std::string::npos && writeAll(fd, &kAck, 1)) {
            // Taken only when the sender heard the answer; one that gave up
            // waiting tries again and must not get its file run twice.
            path = std::move(text);
        }
    }
    close(fd);
    return path;
}

bool SingleInstance::handOver(const std::string& path, int connectMs, int ackMs) const {
    sockaddr_un addr{};
    if (path.empty() || path.size() > kMaxPath || !fillAddress(socketPath_, addr)) return false;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(connectMs);
    int fd = -1;
    for (;;) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) break;
        close(fd);
        fd = -1;
        if (deadline(end) == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ackMs);
    auto n = static_cast<std::uint32_t>(path.size());
    const char head[4] = {char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF),
                          char(n >> 24 & 0xFF)};
    char ack = 0;
    bool ok = writeAll(fd, head, 4) && writeAll(fd, path.data(), path.size()) &&
              readAll(fd, &ack, 1, end) && ack == kAck;
    close(fd);
    return ok;
}

}  // namespace qm
