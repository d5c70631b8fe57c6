#include "shell/trash.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "shell/file_ops.h"
#include "shell/folders.h"
#include "shell/paths.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

std::string errorText(int error) {
    return std::strerror(error);
}

TrashResult failure(const std::string& path, const std::string& reason) {
    TrashResult result;
    result.error = "Cannot move \"" + path + "\" to the trash. " + reason;
    return result;
}

// The device of `path`, or of its nearest existing ancestor while it does not
// exist yet: where a trash folder would be created.
bool deviceOfNearest(std::string path, dev_t& device) {
    struct stat st {};
    while (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return false;
        const std::string parent = folderOf(path);
        if (parent == path) return false;
        path = parent;
    }
    device = st.st_dev;
    return true;
}

// `path` as a real folder owned by `uid`, created with mode 0700 if missing.
// A link is refused: whoever can plant one could send the files elsewhere.
bool ensureOwnFolder(const std::string& path, uid_t uid, std::string& error) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = path + " cannot be created: " + errorText(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = path + " cannot be read: " + errorText(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode))
        error = path + " is a symbolic link";
    else if (!S_ISDIR(st.st_mode))
        error = path + " is not a folder";
    else if (st.st_uid != uid)
        error = path + " belongs to another user";
    else
        return true;
    return false;
}

// files/ or info/ inside an open trash folder, created if missing.
UniqueFd openOwnSubfolder(int trashFd, const std::string& trashFolder, const char* name,
                          std::string& error) {
    const std::string shown = trashFolder + "/" + name;
    if (::mkdirat(trashFd, name, 0700) != 0 && errno != EEXIST) {
        error = shown + " cannot be created: " + errorText(errno);
        return UniqueFd();
    }
    UniqueFd fd(::openat(trashFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        error =
            shown + (errno == ELOOP || errno == ENOTDIR ? std::string(" is not a folder")
                                                        : " cannot be opened: " + errorText(errno));
        return fd;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || st.st_uid != ::getuid()) {
        error = shown + " belongs to another user";
        return UniqueFd();
    }
    return fd;
}

std::string deletionDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The n-th candidate name in the trash: "name", "name.2", "name.3"...; cut
// short (never inside a UTF-8 character) so that name.trashinfo still fits a
// folder entry.
std::string trashName(const std::string& base, unsigned n) {
    const std::string suffix = n == 1 ? "" : "." + std::to_string(n);
    const std::size_t limit = NAME_MAX - kInfoSuffix.size() - suffix.size();
    if (base.size() <= limit) return base + suffix;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    if (cut == 0) cut = limit;
    return base.substr(0, cut) + suffix;
}

int renameNoReplace(const std::string& from, int toFolderFd, const std::string& name) {
    if (::renameat2(AT_FDCWD, from.c_str(), toFolderFd, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Some file systems cannot promise "no replace"; the name was checked free.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    return ::renameat(AT_FDCWD, from.c_str(), toFolderFd, name.c_str());
}

}  // namespace

bool restoreFromTrash(const std::string& trashedPath, const std::string& to) {
    const std::string files = folderOf(trashedPath);
    if (fileNameOf(files) != "files") return false;
    const std::string info =
        joinPath(joinPath(folderOf(files), "info"), fileNameOf(trashedPath) + std::string(kInfoSuffix));
    if (::rename(trashedPath.c_str(), to.c_str()) != 0) return false;
    ::unlink(info.c_str());  // a record left over only lists a file that is gone
    return true;
}

std::string encodeTrashPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string topDirectoryOf(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return folder;
    const dev_t device = st.st_dev;
    std::string top = folder;
    while (top != "/") {
        const std::string parent = folderOf(top);
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device) break;
        top = parent;
    }
    return top;
}

std::string topDirectoryTrash(const std::string& topdir, uid_t uid, std::string& error) {
    const std::string id = std::to_string(uid);
    // A shared .Trash set up by the administrator counts only as a real,
    // sticky folder: others cannot then remove or replace our part of it.
    const std::string shared = joinPath(topdir, ".Trash");
    struct stat st {};
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const std::string mine = shared + "/" + id;
        std::string ignored;
        if (ensureOwnFolder(mine, uid, ignored)) return mine;
    }
    const std::string own = joinPath(topdir, ".Trash-" + id);
    if (ensureOwnFolder(own, uid, error)) return own;
    return {};
}

TrashResult moveIntoTrash(const std::string& path, const std::string& trashFolder,
                          const std::string& topdir, const std::string& recordedAs) {
    const std::string& shown = recordedAs.empty() ? path : recordedAs;
    UniqueFd trash(::open(trashFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (trash.get() < 0)
        return failure(shown, "The trash " + trashFolder + " cannot be opened: " + errorText(errno));
    std::string error;
    UniqueFd files(openOwnSubfolder(trash.get(), trashFolder, "files", error));
    if (files.get() < 0) return failure(shown, error);
    UniqueFd info(openOwnSubfolder(trash.get(), trashFolder, "info", error));
    if (info.get() < 0) return failure(shown, error);

    std::string original = recordedAs.empty() ? path : recordedAs;
    const std::string below = topdir == "/" ? "/" : topdir + "/";
    if (!topdir.empty() && original.size() > below.size() &&
        original.compare(0, below.size(), below) == 0)
        original = original.substr(below.size());
    const std::string record = "[Trash Info]\nPath=" + encodeTrashPath(original) +
                               "\nDeletionDate=" + deletionDate() + "\n";

    const std::string base = fileNameOf(recordedAs.empty() ? path : recordedAs);
    // The record is made first and exclusively: it claims the name, so two
    // programs trashing at once never pick the same one.
    for (unsigned n = 1;; ++n) {
        const std::string name = trashName(base, n);
        const std::string infoName = name + std::string(kInfoSuffix);
        UniqueFd fd(::openat(info.get(), infoName.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            if (errno == EEXIST) continue;
            return failure(shown, "Its record cannot be created in " + trashFolder +
                                     "/info: " + errorText(errno));
        }
        struct stat st {};
        if (::fstatat(files.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            fd = UniqueFd();
            ::unlinkat(info.get(), infoName.c_str(), 0);
            continue;
        }
        int writeError = writeAll(fd.get(), record);
        if (writeError == 0 && ::fsync(fd.get()) != 0) writeError = errno;
        if (const int closeError = fd.close(); writeError == 0) writeError = closeError;
        if (writeError != 0) {
            ::unlinkat(info.get(), infoName.c_str(), 0);
            return failure(shown, "Its record cannot be written in " + trashFolder +
                                     "/info: " + errorText(writeError));
        }
        if (renameNoReplace(path, files.get(), name) != 0) {
            const int renameError = errno;
            ::unlinkat(info.get(), infoName.c_str(), 0);
            if (renameError == EEXIST) continue;
            return failure(shown, "It cannot be moved into " + trashFolder +
                                     "/files: " + errorText(renameError));
        }
        TrashResult result;
        result.ok = true;
        result.trashFolder = trashFolder;
        result.trashedPath = trashFolder + "/files/" + name;
        return result;
    }
}

TrashResult moveToTrash(const std::string& path, const std::string& recordedAs) {
    if (path.empty()) return failure(path, "No file is named");
    std::string absolute = path;
    if (absolute[0] != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd) return failure(path, errorText(errno));
        absolute = joinPath(cwd, absolute);
        std::free(cwd);
    }
    absolute = withoutTrailingSlash(absolute);
    const std::string name = fileNameOf(absolute);
    if (name.empty() || name == "." || name == "..") return failure(path, "It names no file");

    // The folder is resolved so that the walk to the top of the file system
    // follows the real tree; the file itself is not: a link goes as a link.
    char* real = ::realpath(folderOf(absolute).c_str(), nullptr);
    if (!real) return failure(path, errorText(errno));
    const std::string folder = real;
    std::free(real);
    absolute = joinPath(folder, name);
    struct stat st {};
    if (::lstat(absolute.c_str(), &st) != 0) return failure(absolute, errorText(errno));
    const std::string recorded =
        recordedAs.empty() ? std::string() : joinPath(folder, fileNameOf(recordedAs));

    const std::string dataHome = xdgDataHome();
    dev_t homeDevice{};
    if (!dataHome.empty() && deviceOfNearest(dataHome + "/Trash", homeDevice) &&
        homeDevice == st.st_dev) {
        const std::string homeTrash = dataHome + "/Trash";
        try {
            makeFolders(homeTrash, 0700);
        } catch (const std::runtime_error& e) {
            return failure(recorded.empty() ? absolute : recorded, e.what());
        }
        return moveIntoTrash(absolute, homeTrash, "", recorded);
    }

    const std::string top = topDirectoryOf(folder);
    std::string error;
    const std::string trash = topDirectoryTrash(top, ::getuid(), error);
    if (trash.empty()) return failure(recorded.empty() ? absolute : recorded, "No trash can take it: " + error);
    return moveIntoTrash(absolute, trash, top, recorded);
}

}  // namespace qm
