#include "shell/file_op.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace qm {

namespace {

std::string ErrorText(int err) { return std::strerror(err); }

std::string CannotOpen(const std::string& path, int err) {
    return "Cannot open file \"" + path + "\". " + ErrorText(err);
}
std::string CannotCreate(const std::string& path, int err) {
    return "Cannot create file \"" + path + "\". " + ErrorText(err);
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Close and report the error a deferred write may only show here.
    int Close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Folder and name of a path; "dir/" + name == path for a path with a "/".
void SplitPath(const std::string& path, std::string& dir, std::string& name) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        dir = ".";
        name = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

// Copies in to out; returns 0, or the errno and which side failed.
struct CopyError {
    int err = 0;
    bool reading = false;
};

CopyError CopyData(int in, int out, std::uint64_t size,
                   const std::function<void(std::uint64_t, std::uint64_t)>& progress) {
    constexpr std::size_t kChunk = 8u << 20;
    std::uint64_t done = 0;
    auto report = [&] {
        if (progress) progress(done, std::max(done, size));
    };
    for (;;) {
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
        if (n < 0 && errno == EINTR) continue;
        // Any refusal (another file system, not offered, an I/O error) goes on
        // by hand: both offsets moved together, and the plain path reports
        // which side failed.
        if (n < 0) break;
        // Some file systems answer 0 instead of an error when they cannot copy.
        if (n == 0) {
            if (done >= size) return {};
            break;
        }
        done += static_cast<std::uint64_t>(n);
        report();
    }
    auto buffer = std::make_unique<char[]>(1u << 20);
    for (;;) {
        ssize_t n = ::read(in, buffer.get(), 1u << 20);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, true};
        }
        if (n == 0) return {};
        for (ssize_t off = 0; off < n;) {
            ssize_t w = ::write(out, buffer.get() + off, static_cast<std::size_t>(n - off));
            if (w < 0) {
                if (errno == EINTR) continue;
                return {errno, false};
            }
            off += w;
        }
        done += static_cast<std::uint64_t>(n);
        report();
    }
}

// Gives the unnamed file fd a fresh name prefix + six random characters.
// Returns 0, or the errno.
int LinkUnnamed(int fd, const std::string& prefix, std::string& name) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char r[6];
        if (::getrandom(r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) return errno ? errno : EIO;
        name = prefix;
        for (unsigned char c : r) name += kChars[c % (sizeof kChars - 1)];
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST) {
            const int err = errno;
            name.clear();
            return err;
        }
    }
    name.clear();
    return EEXIST;
}

void SyncFolder(const std::string& dir) {
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0) ::fsync(d.get());
}

}  // namespace

bool SameFileVersion(const struct stat& before, const struct stat& now) {
    return before.st_size == now.st_size && before.st_mtim.tv_sec == now.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

bool TAMHFileOp::Fail(std::string message) {
    lastError_ = std::move(message);
    return false;
}

bool TAMHFileOp::Execute() {
    lastError_.clear();
    if (FilesFrom.empty()) return Fail("No file given.");
    if (Operation == foDelete) {
        for (const auto& path : FilesFrom)
            if (!DeleteOne(path)) return false;
        return true;
    }
    const bool intoFolder = FilesTo.size() == 1 && FilesFrom.size() > 1;
    if (!intoFolder && FilesTo.size() != FilesFrom.size())
        return Fail("The number of destinations does not match the number of files.");
    for (std::size_t i = 0; i < FilesFrom.size(); ++i) {
        std::string to = FilesTo[intoFolder ? 0 : i];
        if (intoFolder) {
            std::string dir, name;
            SplitPath(FilesFrom[i], dir, name);
            if (to.empty() || to.back() != '/') to += '/';
            to += name;
        }
        bool ok = Operation == foCopy ? CopyOne(FilesFrom[i], to) : MoveOne(FilesFrom[i], to);
        if (!ok) return false;
    }
    return true;
}

bool TAMHFileOp::CopyOne(const std::string& from, const std::string& to) {
    // O_NONBLOCK so that a FIFO cannot hang the open; it is refused below.
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) return Fail(CannotOpen(from, errno));
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) return Fail(CannotOpen(from, errno));
    if (!S_ISREG(st.st_mode)) return Fail(CannotOpen(from, S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);

    std::string dir, name;
    SplitPath(to, dir, name);
    if (name.empty()) return Fail(CannotCreate(to, EISDIR));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail(CannotCreate(to, ec.value()));

    // Hidden, unique and private until it is complete; kept short enough for
    // any file name that fits the folder.
    const std::string hidden = (dir == "/" ? "/" : dir + "/") + "." + name.substr(0, 200) + ".";
    std::string tmp;
    // Where the file system allows, the copy has no name at all until it is
    // complete, so a process killed midway leaves nothing in the folder.
    int fd = ::access("/proc/self/fd", X_OK) == 0
                 ? ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)
                 : -1;
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        tmp = hidden + "XXXXXX";
        fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd < 0) return Fail(CannotCreate(to, errno));
    }
    Fd out(fd);

    auto abandon = [&](std::string message) {
        if (!tmp.empty()) ::unlink(tmp.c_str());
        return Fail(std::move(message));
    };
    CopyError e = CopyData(in.get(), out.get(), static_cast<std::uint64_t>(st.st_size), OnProgress);
    if (e.err) return abandon(e.reading ? CannotOpen(from, e.err) : CannotCreate(to, e.err));
    // A source written to while it was read gives a copy of neither its old
    // nor its new content.
    struct stat after {};
    if (::fstat(in.get(), &after) != 0) return abandon(CannotOpen(from, errno));
    if (!SameFileVersion(st, after))
        return abandon("The file \"" + from + "\" changed while it was being read.");
    mode_t mode = Mode ? *Mode : st.st_mode;
    if (::fchmod(out.get(), mode & 0777) != 0) return abandon(CannotCreate(to, errno));
    if (Durable && ::fsync(out.get()) != 0) return abandon(CannotCreate(to, errno));
    if (unnamed) {
        // A name for a moment, then the rename over the target.
        if (int err = LinkUnnamed(out.get(), hidden, tmp)) return abandon(CannotCreate(to, err));
    }
    if (int err = out.Close()) return abandon(CannotCreate(to, err));
    if (!Durable) ::unlink(to.c_str());
    if (::rename(tmp.c_str(), to.c_str()) != 0) return abandon(CannotCreate(to, errno));
    if (Durable) SyncFolder(dir);
    return true;
}

bool TAMHFileOp::DeleteOne(const std::string& path) {
    if (::unlink(path.c_str()) != 0)
        return Fail("Cannot delete file \"" + path + "\". " + ErrorText(errno));
    return true;
}

bool TAMHFileOp::MoveOne(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV || Operation == foRename) return Fail(CannotCreate(to, errno));
    // Another file system: copy completely, then remove the source.
    return CopyOne(from, to) && DeleteOne(from);
}

}  // namespace qm
