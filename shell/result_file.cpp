#include "shell/result_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/hidden_files.h"
#include "shell/paths.h"
#include "shell/trash.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

UniqueFd createHiddenPart(const std::string& dir, std::string& name) {
    // Locked against the clean-up of another run, which might have taken it
    // between its creation and the lock.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = hiddenName(dir, kPartSuffix);
        UniqueFd fd(::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0 && errno == EEXIST) continue;
        if (fd.get() < 0) return fd;
        struct stat a {}, b {};
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.get(), &a) == 0 &&
            ::lstat(candidate.c_str(), &b) == 0 && sameFile(a, b)) {
            name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return UniqueFd();
}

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
    removeStaleFiles(dir);
    // Unnamed where the file system allows and /proc can name it later.
    if (::access("/proc/self/fd", X_OK) == 0)
        fd_ = UniqueFd(::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd_.get() >= 0) {
        // Nobody else can hold a file that has no name yet, so the lock is
        // had; it keeps other runs' clean-up off the file once it is staged.
        (void)::flock(fd_.get(), LOCK_EX | LOCK_NB);
        return;
    }
    fd_ = createHiddenPart(dir, hidden_);
    if (fd_.get() < 0) error_ = cannotCreateFile(target_, std::strerror(errno));
}

ResultFile::~ResultFile() { abandon(); }

void ResultFile::abandon() {
    if (!hidden_.empty() && !committed_) ::unlink(hidden_.c_str());
    hidden_.clear();
    unstage();
    fd_ = UniqueFd();
}

void ResultFile::unstage() {
    removeHiddenFolder(stagingFolder_, staging_);
    stagingFolder_.clear();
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
        const ssize_t n = ::copy_file_range(sourceFd, &from, fd_.get(), nullptr, kPiece, 0);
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
        if (const int err = writeAll(fd_.get(), buffer.data(), std::size_t(n))) return stop(err);
        from += n;
        done += std::uint64_t(n);
    }
}

// A second name for the file, complete now: its own name in a hidden folder
// of ours. What holds the target's name is swapped into it, so should the
// run die then, the next run knows what the old file was called.
std::string ResultFile::stage() {
    if (!stagingFolder_.empty()) return hidden_;
    staging_ = makeHiddenFolder(folderOf(target_), kNewSuffix, stagingFolder_);
    if (staging_.get() < 0) {
        stagingFolder_.clear();
        return {};
    }
    const std::string name = joinPath(stagingFolder_, fileNameOf(target_));
    int rc;
    if (hidden_.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    } else {
        rc = ::rename(hidden_.c_str(), name.c_str());  // a new folder: the name is free
    }
    if (rc != 0) {
        const int err = errno;
        unstage();
        errno = err;
        return {};
    }
    hidden_ = name;
    return name;
}

// Gives the file the target's free name, never replacing anything.
bool ResultFile::nameNew() {
    if (hidden_.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    if (::renameat2(AT_FDCWD, hidden_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL) return false;
    // A file system without the flag: a link where it has links, else a
    // rename once the name is seen free.
    if (::link(hidden_.c_str(), target_.c_str()) == 0) {
        ::unlink(hidden_.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(hidden_.c_str(), target_.c_str()) == 0;
}

// Puts the file in the place of `there`, the file holding the target's name,
// which then goes to the trash. 0, EAGAIN when the name changed meanwhile,
// or an errno (error_ set where the trash said why).
int ResultFile::replace(const struct stat& there) {
    // The old file, once it has left its name for ours, is held as a running
    // copy's own: no other run's clean-up takes it meanwhile.
    UniqueFd old(::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (old.get() >= 0) ::flock(old.get(), LOCK_EX | LOCK_NB);
    const std::string staged = stage();
    if (staged.empty()) return errno;
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
        // The name holds the result; `staged` what held the name, which must
        // be what was looked at.
        struct stat was {};
        if (::lstat(staged.c_str(), &was) != 0 || !sameFile(was, there)) {
            ::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE);
            return EAGAIN;
        }
        const TrashResult trashed = moveToTrash(staged, target_);
        if (bool(trashed)) {
            trashedTo_ = trashed.value.trashedPath;
            hidden_.clear();
            unstage();
            return 0;
        }
        // Back as it was: the old file under its name, the result hidden.
        if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
            // Cannot happen short of the folder going; the old file is kept.
            trashedTo_ = staged;
            hidden_.clear();
            return 0;
        }
        error_ = trashed.error;
        return EPERM;
    }
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // No swap on this file system: the old file goes to the trash first.
    const TrashResult trashed = moveToTrash(target_);
    if (!bool(trashed)) {
        error_ = trashed.error;
        return EPERM;
    }
    trashedTo_ = trashed.value.trashedPath;
    return nameNew() ? 0 : errno;
}

bool ResultFile::commit(const Naming& naming) {
    if (!ok()) return false;
    if (::fchmod(fd_.get(), naming.mode & 0777) != 0 ||
        (naming.durable && ::fsync(fd_.get()) != 0)) {
        fail(errno);
        return false;
    }
    const std::string dir = folderOf(target_);
    auto refuse = [&](const std::string& why) {
        error_ = cannotCreateFile(target_, why);
        abandon();
        return false;
    };
    // A few rounds: another program may take or change the name meanwhile.
    for (int round = 0;; ++round) {
        struct stat there {};
        int err = 0;
        if (::lstat(target_.c_str(), &there) == 0) {
            if (naming.noReplace) {
                fail(EEXIST);
                return false;
            }
            struct stat followed {};
            const bool resolves = ::stat(target_.c_str(), &followed) == 0;
            if (S_ISDIR(there.st_mode) || (S_ISLNK(there.st_mode) && resolves && S_ISDIR(followed.st_mode))) {
                fail(EISDIR);
                return false;
            }
            if (!S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode))
                return refuse(translated(kNotRegularFile));
            if (S_ISLNK(there.st_mode) && resolves && !S_ISREG(followed.st_mode))
                return refuse(translated(kNotRegularFile));
            if (naming.input && resolves && sameFile(followed, *naming.input))
                //: Why a result is not written: its name is the file being processed.
                return refuse(translated(QT_TRANSLATE_NOOP("Quillmark", "It is the input file")));
            err = replace(there);
            if (err == 0) break;
            if (!error_.empty()) {
                abandon();
                return false;
            }
            if (err == EAGAIN && round < 3) continue;
        } else if (errno != ENOENT) {
            err = errno;
        } else if (nameNew()) {
            break;
        } else {
            err = errno;
            std::error_code ec;
            // The folder went while the file was written: made again, as a copy would.
            if (err == ENOENT && round < 3 && std::filesystem::create_directories(dir, ec)) continue;
            if (err == EEXIST && round < 3) continue;
            if (ec) err = ec.value();
        }
        fail(err);
        return false;
    }
    committed_ = true;
    hidden_.clear();
    unstage();
    if (naming.durable) {
        if (const int err = syncFolder(dir)) {
            withdraw(err);
            return false;
        }
    }
    return true;
}

int ResultFile::flush() {
    if (fd_.get() < 0) return EBADF;
    if (::fsync(fd_.get()) != 0) return errno;
    return syncFolder(folderOf(target_));
}

void ResultFile::withdraw(int err, const std::string& why) {
    struct stat mine {}, there {};
    if (committed_ && fd_.get() >= 0 && ::fstat(fd_.get(), &mine) == 0 &&
        ::lstat(target_.c_str(), &there) == 0 && sameFile(mine, there)) {
        // The file that held the name before comes back from the trash; where
        // it cannot, ours goes, and the trash keeps the older one.
        if (trashedTo_.empty() || !restoreFromTrash(trashedTo_, target_)) ::unlink(target_.c_str());
        else trashedTo_.clear();
    }
    committed_ = false;
    error_ = why.empty() ? cannotWriteFile(target_, std::strerror(err)) : why;
    abandon();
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

}  // namespace qm
