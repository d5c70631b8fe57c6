#include "shell/result_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "shell/file_messages.h"
#include "shell/paths.h"
#include "shell/trash.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

void syncFolder(const std::string& dir) {
    UniqueFd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0) ::fsync(d.get());
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

ResultFile::ResultFile(std::string target, bool makeFolders) : target_(std::move(target)) {
    const std::string dir = folderOf(target_);
    const std::string name = fileNameOf(target_);
    if (name.empty()) {
        error_ = cannotCreateFile(target_, std::strerror(EISDIR));
        return;
    }
    std::error_code ec;
    if (makeFolders) std::filesystem::create_directories(dir, ec);
    if (ec) {
        error_ = cannotCreateFile(target_, std::strerror(ec.value()));
        return;
    }
    // Unnamed where the file system allows and /proc can name it later.
    if (::access("/proc/self/fd", X_OK) == 0)
        fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // Hidden, unique, and short enough for any name that fits the folder.
        std::string pattern = joinPath(dir, "." + name.substr(0, 200) + ".") + "XXXXXX";
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) {
            error_ = cannotCreateFile(target_, std::strerror(errno));
            return;
        }
        hidden_ = pattern;
    }
}

ResultFile::~ResultFile() { abandon(); }

void ResultFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!hidden_.empty() && !committed_) ::unlink(hidden_.c_str());
    hidden_.clear();
}

void ResultFile::fail(int err) {
    if (ok()) error_ = cannotCreateFile(target_, std::strerror(err));
    abandon();
}

int ResultFile::copyFrom(int sourceFd, const std::function<bool(std::uint64_t)>& keepGoing) {
    if (!ok()) return EBADF;
    constexpr std::size_t kPiece = 8u << 20;
    loff_t from = 0;
    std::uint64_t done = 0;
    auto stop = [&](int err) {
        fail(err);
        return err;
    };
    for (;;) {
        if (keepGoing && !keepGoing(done)) return stop(ECANCELED);
        const ssize_t n = ::copy_file_range(sourceFd, &from, fd_, nullptr, kPiece, 0);
        if (n > 0) {
            done += std::uint64_t(n);
            continue;
        }
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        // Refused (another file system, not offered): by hand from here on,
        // both offsets having moved together.
        if (errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS) break;
        return stop(errno);
    }
    std::vector<char> buffer(1u << 20);
    for (;;) {
        if (keepGoing && !keepGoing(done)) return stop(ECANCELED);
        const ssize_t n = ::pread(sourceFd, buffer.data(), buffer.size(), from);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return stop(errno);
        if (n == 0) return 0;
        for (ssize_t off = 0; off < n;) {
            const ssize_t w = ::write(fd_, buffer.data() + off, std::size_t(n - off));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return stop(errno);
            off += w;
        }
        from += n;
        done += std::uint64_t(n);
    }
}

bool ResultFile::commit(const Naming& naming) {
    if (!ok()) return false;
    if (::fchmod(fd_, naming.mode & 0777) != 0 || (naming.durable && ::fsync(fd_) != 0)) {
        fail(errno);
        return false;
    }
    const std::string dir = folderOf(target_);
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    // A few rounds: another program may take the name between the trash and
    // the naming, which never replaces anything itself.
    for (int round = 0;; ++round) {
        struct stat there {};
        if (::lstat(target_.c_str(), &there) == 0) {
            struct stat followed {};
            if (S_ISDIR(there.st_mode)) {
                fail(EISDIR);
                return false;
            }
            if (naming.input && ::stat(target_.c_str(), &followed) == 0 &&
                sameFile(followed, *naming.input)) {
                error_ = cannotCreateFile(target_, "It is the input file");
                abandon();
                return false;
            }
            const TrashResult trashed = moveToTrash(target_);
            if (!trashed.ok) {
                error_ = trashed.error;
                abandon();
                return false;
            }
            trashedTo_ = trashed.trashedPath;
        } else if (errno != ENOENT) {
            fail(errno);
            return false;
        }
        int rc;
        if (hidden_.empty()) {
            rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW);
        } else {
            rc = ::renameat2(AT_FDCWD, hidden_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
            if (rc != 0 && errno == EINVAL) {  // a file system without the flag
                rc = ::link(hidden_.c_str(), target_.c_str());
                if (rc == 0) ::unlink(hidden_.c_str());
            }
        }
        if (rc == 0) break;
        const int err = errno;
        std::error_code ec;
        // The folder went while the file was written: made again, as a copy would.
        if (err == ENOENT && round < 3 && std::filesystem::create_directories(dir, ec)) continue;
        if (err == EEXIST && round < 3) continue;
        fail(ec ? ec.value() : err);
        return false;
    }
    committed_ = true;
    hidden_.clear();
    if (naming.durable) syncFolder(dir);
    return true;
}

mode_t currentUmask() {
    // /proc tells without the set-and-restore, which another thread creating a
    // file at that moment would see.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

void syncFileSystems(const std::vector<std::string>& folders) {
    std::set<dev_t> done;
    for (const auto& folder : folders) {
        UniqueFd d(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (d.get() < 0 || ::fstat(d.get(), &st) != 0 || !done.insert(st.st_dev).second) continue;
        ::syncfs(d.get());
    }
}

}  // namespace qm
