#include "shell/file_ops.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "shell/file_messages.h"
#include "shell/paths.h"
#include "shell/result_file.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

std::string errorText(int err) { return std::strerror(err); }

std::string cannotOpen(const std::string& path, int err) {
    return cannotOpenFile(path, errorText(err));
}
std::string cannotCreate(const std::string& path, int err) {
    return cannotCreateFile(path, errorText(err));
}

// Copies in to out; returns 0, or the errno and which side failed.
struct CopyError {
    int err = 0;
    bool reading = false;
};

CopyError copyData(int in, int out, std::uint64_t size,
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
int linkUnnamed(int fd, const std::string& prefix, std::string& name) {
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

// 0, or the errno of the failed flush.
int syncFolder(const std::string& dir) {
    UniqueFd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() < 0) return errno;
    return ::fsync(d.get()) == 0 ? 0 : errno;
}

// Writes everything; 0 or the errno.
int writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return w < 0 ? errno : EIO;
        p += w;
        n -= std::size_t(w);
    }
    return 0;
}

}  // namespace

bool sameFileVersion(const struct stat& before, const struct stat& now) {
    return before.st_size == now.st_size && before.st_mtim.tv_sec == now.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

FileOpResult copyFile(const std::string& from, const std::string& to, const CopyOptions& options) {
    // O_NONBLOCK so that a FIFO cannot hang the open; it is refused below.
    UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) return {cannotOpen(from, errno)};
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) return {cannotOpen(from, errno)};
    if (!S_ISREG(st.st_mode)) return {cannotOpen(from, S_ISDIR(st.st_mode) ? EISDIR : EINVAL)};
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);

    const std::string dir = folderOf(to);
    const std::string name = fileNameOf(to);
    if (name.empty()) return {cannotCreate(to, EISDIR)};
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return {cannotCreate(to, ec.value())};

    // Hidden, unique and private until it is complete; kept short enough for
    // any file name that fits the folder.
    const std::string hidden = joinPath(dir, "." + name.substr(0, 200) + ".");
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
        if (fd < 0) return {cannotCreate(to, errno)};
    }
    UniqueFd out(fd);

    auto abandon = [&](std::string message) -> FileOpResult {
        if (!tmp.empty()) ::unlink(tmp.c_str());
        return {std::move(message)};
    };
    CopyError e = copyData(in.get(), out.get(), static_cast<std::uint64_t>(st.st_size),
                           options.progress);
    if (e.err) return abandon(e.reading ? cannotOpen(from, e.err) : cannotCreate(to, e.err));
    // A source written to while it was read gives a copy of neither its old
    // nor its new content.
    struct stat after {};
    if (::fstat(in.get(), &after) != 0) return abandon(cannotOpen(from, errno));
    if (!sameFileVersion(st, after))
        return abandon(changedWhileRead(from));
    const mode_t mode = options.mode ? *options.mode : st.st_mode;
    if (::fchmod(out.get(), mode & 0777) != 0) return abandon(cannotCreate(to, errno));
    if (options.durable && ::fsync(out.get()) != 0) return abandon(cannotCreate(to, errno));
    if (unnamed) {
        // A name for a moment, then the rename over the target.
        if (int err = linkUnnamed(out.get(), hidden, tmp)) return abandon(cannotCreate(to, err));
    }
    if (int err = out.close()) return abandon(cannotCreate(to, err));
    if (!options.durable) ::unlink(to.c_str());
    if (::rename(tmp.c_str(), to.c_str()) != 0) return abandon(cannotCreate(to, errno));
    if (options.durable) syncFolder(dir);
    return {};
}

FileOpResult removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0)
        return {cannotDeleteFile(path, errorText(errno))};
    return {};
}

FileOpResult renameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return {cannotCreate(to, errno)};
    return {};
}

std::optional<std::string> readWholeFile(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw std::runtime_error(cannotOpen(path, errno));
    }
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw std::runtime_error(cannotReadFile(path, errorText(errno)));
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

bool writeFileAtomically(const std::string& path, std::string_view content, unsigned mode) {
    const std::string folder = folderOf(path);
    // A hidden file of ours, which the next write into the folder removes
    // should this one be killed halfway.
    removeStaleFiles(folder);
    std::string temp;
    UniqueFd fd(createHiddenPart(folder, temp));
    if (fd.get() < 0) return false;
    bool ok = ::fchmod(fd.get(), static_cast<mode_t>(mode)) == 0 &&
              writeAll(fd.get(), content.data(), content.size()) == 0 && ::fsync(fd.get()) == 0;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself survives a crash only once the folder is flushed.
    return syncFolder(folder) == 0;
}

}  // namespace qm
