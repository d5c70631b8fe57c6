#include "shell/original_removal.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/hidden_files.h"
#include "shell/paths.h"
#include "shell/trash.h"

namespace qm {

namespace {

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The file that was read, unchanged. A rename sets the change time, so once
// the file has left its name for ours only the rest can be compared.
bool unchanged(const struct stat& read, const struct stat& now, bool changeTime) {
    return S_ISREG(now.st_mode) && now.st_dev == read.st_dev && now.st_ino == read.st_ino &&
           sameFileVersion(read, now) && (!changeTime || sameTime(now.st_ctim, read.st_ctim));
}

Result<Removal> failed(std::string why) { return Result<Removal>::failure(std::move(why)); }

// Back under its own name; should that have been taken meanwhile, into the
// trash under it, so that neither file is lost.
void putBack(const std::string& away, const std::string& path) {
    if (::renameat2(AT_FDCWD, away.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EINVAL && ::link(away.c_str(), path.c_str()) == 0) {
        ::unlink(away.c_str());
        return;
    }
    (void)moveToTrash(away, path);  // left for the next run's clean-up when even that fails
}

}  // namespace

Result<Removal> removeOriginal(const std::string& path, const struct stat& read, bool toTrash) {
    using Outcome = Removal::Outcome;
    // A link goes as the link, once the file it leads to is the one read.
    struct stat named {}, now {};
    if (::lstat(path.c_str(), &named) != 0 || ::stat(path.c_str(), &now) != 0 || !unchanged(read, now, true))
        return Removal{Outcome::Changed, {}};

    std::string hidden;
    UniqueFd lock = makeHiddenFolder(folderOf(path), kLeavingSuffix, hidden);
    if (lock.get() < 0) return failed(cannotDeleteFile(path, std::strerror(errno)));
    const std::string away = joinPath(hidden, fileNameOf(path));
    if (::rename(path.c_str(), away.c_str()) != 0) {
        const int err = errno;
        removeHiddenFolder(hidden, lock);
        return failed(cannotDeleteFile(path, std::strerror(err)));
    }
    Result<Removal> result = Removal{Outcome::Removed, {}};
    // A link cannot be changed, only replaced: the same one leads where it did.
    struct stat moved {};
    const bool same = ::lstat(away.c_str(), &moved) == 0 &&
                      (S_ISLNK(named.st_mode) ? moved.st_dev == named.st_dev && moved.st_ino == named.st_ino
                                              : unchanged(read, moved, false));
    if (!same) {
        putBack(away, path);
        result.value.outcome = Outcome::Changed;
    } else if (toTrash) {
        const TrashResult trashed = moveToTrash(away, path);
        if (bool(trashed)) {
            result = Removal{Outcome::Trashed, trashed.value.trashedPath};
        } else {
            putBack(away, path);
            result = failed(trashed.error);
        }
    } else if (::unlink(away.c_str()) != 0) {
        const int err = errno;
        putBack(away, path);
        result = failed(cannotDeleteFile(path, std::strerror(err)));
    }
    removeHiddenFolder(hidden, lock);
    return result;
}

}  // namespace qm
