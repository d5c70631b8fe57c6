#include "shell/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "shell/folders.h"
#include "shell/paths.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

constexpr std::uint32_t kMaxPath = 64 * 1024;
constexpr const char* kLockNamePrefix = "TacOnlyOne";
constexpr char kAck = 1;
// A second start sends its path at once; a sender silent this long goes.
constexpr auto kSenderPatience = std::chrono::seconds(10);
// Senders read at one time: a new one takes the place of the longest waiting.
constexpr std::size_t kMaxSenders = 16;
// New senders taken per call, so a flood cannot keep the event loop here.
constexpr int kAcceptsPerCall = 64;

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// A folder only this user may enter: not a link, ours, mode 0700.
bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && (st.st_mode & 0777) == 0700;
}

// Where nobody else can create a name: a folder of ours in the user's cache
// folder ($XDG_CACHE_HOME when absolute, else ~/.cache), made 0700. A cache
// folder that is not ours or that others may write into (a link to /tmp, say)
// gives none: a shared folder would let another user take the name first.
std::string privateCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const std::string home = homeFolder();
        if (home.empty()) return {};
        base = joinPath(home, ".cache");
    }
    base = withoutTrailingSlash(base);
    if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & S_IWOTH))
        return {};
    const std::string dir = joinPath(base, "quillmark-instance");
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return isPrivateFolder(dir) ? dir : std::string();
}

// The process at the other end runs as this user. Anyone else reaching the
// socket (a shared folder, a planted socket) is neither heard nor told.
bool peerIsThisUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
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

// Not writeAll: a peer that hangs up must not end the program with SIGPIPE,
// which only send's MSG_NOSIGNAL prevents.
bool sendAll(int fd, const char* buf, std::size_t n) {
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
    // The lock file stays: removing it would let a third start lock a new file
    // while a second still waits on the old one.
    stopListening();
}

std::string SingleInstance::defaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && isPrivateFolder(runtime)) return runtime;
    return privateCacheFolder();
}

bool SingleInstance::acquire() {
    if (lockFd_.get() >= 0) return true;
    anotherCopy_ = false;
    if (lockPath_.empty()) {
        lastError_ = "no folder for the single-instance lock";
        return false;
    }
    UniqueFd fd(open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
        lastError_ = errnoText(lockPath_);
        return false;
    }
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        anotherCopy_ = errno == EWOULDBLOCK;
        lastError_ = anotherCopy_ ? "another copy is running" : errnoText(lockPath_);
        return false;
    }
    lockFd_ = std::move(fd);
    return true;
}

int SingleInstance::listen() {
    if (pollFd_.get() >= 0) return pollFd_.get();
    if (!isFirst()) return -1;
    sockaddr_un addr{};
    if (!fillAddress(socketPath_, addr)) {
        lastError_ = "socket path too long: " + socketPath_;
        return -1;
    }
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) {
        lastError_ = errnoText("socket");
        return -1;
    }
    // Holding the lock makes any socket file here a leftover of a dead copy.
    unlink(socketPath_.c_str());
    mode_t old = umask(077);
    int bound = bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    umask(old);
    if (bound != 0 || ::listen(fd.get(), 8) != 0) {
        lastError_ = errnoText(socketPath_);
        return -1;
    }
    // One descriptor for the event loop to watch: the socket and every
    // sender being read.
    UniqueFd ep(epoll_create1(EPOLL_CLOEXEC));
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd.get();
    if (ep.get() < 0 || epoll_ctl(ep.get(), EPOLL_CTL_ADD, fd.get(), &ev) != 0) {
        lastError_ = errnoText("epoll");
        unlink(socketPath_.c_str());
        return -1;
    }
    socketFd_ = std::move(fd);
    pollFd_ = std::move(ep);
    return pollFd_.get();
}

void SingleInstance::stopListening() {
    if (pollFd_.get() < 0) return;
    senders_.clear();
    socketFd_ = UniqueFd();
    pollFd_ = UniqueFd();
    unlink(socketPath_.c_str());
}

void SingleInstance::dropSender(std::size_t index) {
    // Closing the descriptor also takes it out of the epoll set.
    senders_.erase(senders_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SingleInstance::acceptSenders() {
    for (int taken = 0; taken < kAcceptsPerCall; ++taken) {
        UniqueFd fd(accept4(socketFd_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (fd.get() < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // none waiting, or no descriptor left
        }
        if (!peerIsThisUser(fd.get())) continue;
        if (senders_.size() >= kMaxSenders) dropSender(0);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd.get();
        if (epoll_ctl(pollFd_.get(), EPOLL_CTL_ADD, fd.get(), &ev) != 0) continue;
        senders_.push_back({std::move(fd), std::chrono::steady_clock::now() + kSenderPatience, {}});
    }
}

bool SingleInstance::readSender(Sender& sender, std::optional<std::string>& path) {
    for (;;) {
        std::size_t want = 4;
        if (sender.received.size() >= 4) {
            const auto* h = reinterpret_cast<const unsigned char*>(sender.received.data());
            const std::uint32_t n = h[0] | h[1] << 8 | h[2] << 16 | std::uint32_t(h[3]) << 24;
            // Checked before a byte of the path is kept.
            if (n == 0 || n > kMaxPath) return true;
            want = 4 + std::size_t(n);
            if (sender.received.size() == want) {
                std::string text = sender.received.substr(4);
                if (text.find('\0') != std::string::npos) return true;
                // Taken only when the sender heard the answer; one that gave
                // up waiting tries again and must not get its file run twice.
                if (send(sender.fd.get(), &kAck, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1)
                    path = std::move(text);
                return true;
            }
        }
        char buf[4096];
        const ssize_t got = recv(sender.fd.get(), buf, std::min(sizeof buf, want - sender.received.size()),
                                 MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (got <= 0) return true;  // hung up before the end, or broken
        sender.received.append(buf, static_cast<std::size_t>(got));
    }
}

std::optional<std::string> SingleInstance::serveReady() {
    const auto now = std::chrono::steady_clock::now();
    for (std::size_t i = senders_.size(); i-- > 0;)
        if (senders_[i].deadline <= now) dropSender(i);
    epoll_event events[16];
    const int n = epoll_wait(pollFd_.get(), events, 16, 0);
    for (int k = 0; k < n; ++k) {
        const int fd = events[k].data.fd;
        if (fd == socketFd_.get()) {
            acceptSenders();
            continue;
        }
        std::size_t i = 0;
        while (i < senders_.size() && senders_[i].fd.get() != fd) ++i;
        if (i == senders_.size()) continue;  // dropped meanwhile
        std::optional<std::string> path;
        bool finished = true;
        try {
            finished = readSender(senders_[i], path);
        } catch (...) {
            path.reset();  // whatever one message did, it ends that message only
        }
        if (!finished) continue;
        dropSender(i);
        // The others' events stay pending and come back with the next call.
        if (path) return path;
    }
    return std::nullopt;
}

std::optional<std::string> SingleInstance::acceptHandOver(int waitMs) {
    if (pollFd_.get() < 0) return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (std::optional<std::string> path = serveReady()) return path;
        const int left = deadline(end);
        if (left == 0) return std::nullopt;
        pollfd p{pollFd_.get(), POLLIN, 0};
        if (poll(&p, 1, left) < 0 && errno != EINTR) return std::nullopt;
    }
}

bool SingleInstance::handOver(const std::string& path, int connectMs, int ackMs) const {
    sockaddr_un addr{};
    if (path.empty() || path.size() > kMaxPath || !fillAddress(socketPath_, addr)) return false;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(connectMs);
    UniqueFd fd;
    for (;;) {
        fd = UniqueFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (fd.get() < 0) return false;
        if (connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            peerIsThisUser(fd.get()))
            break;
        if (deadline(end) == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ackMs);
    auto n = static_cast<std::uint32_t>(path.size());
    const char head[4] = {char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF),
                          char(n >> 24 & 0xFF)};
    char ack = 0;
    return sendAll(fd.get(), head, 4) && sendAll(fd.get(), path.data(), path.size()) &&
           readAll(fd.get(), &ack, 1, end) && ack == kAck;
}

}  // namespace qm
