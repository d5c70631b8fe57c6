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
#include <utility>
#include <vector>

#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/folders.h"
#include "shell/paths.h"
#include "shell/translation.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

// Why a file did not go to the trash, in the reader's language.
//: %1 is a file's path, %2 the reason.
constexpr char kCannotMove[] = QT_TRANSLATE_NOOP("Quillmark", "Cannot move \"%1\" to the trash. %2");
//: A reason; %1 is a folder's path, %2 the system's explanation.
constexpr char kCannotBeCreated[] = QT_TRANSLATE_NOOP("Quillmark", "%1 cannot be created: %2");
//: A reason; %1 is a folder's path, %2 the system's explanation.
constexpr char kCannotBeRead[] = QT_TRANSLATE_NOOP("Quillmark", "%1 cannot be read: %2");
//: A reason; %1 is a folder's path, %2 the system's explanation.
constexpr char kCannotBeOpened[] = QT_TRANSLATE_NOOP("Quillmark", "%1 cannot be opened: %2");
//: A reason; %1 is a folder's path.
constexpr char kIsLink[] = QT_TRANSLATE_NOOP("Quillmark", "%1 is a symbolic link");
//: A reason; %1 is a folder's path.
constexpr char kNotAFolder[] = QT_TRANSLATE_NOOP("Quillmark", "%1 is not a folder");
//: A reason; %1 is a folder's path.
constexpr char kOtherUser[] = QT_TRANSLATE_NOOP("Quillmark", "%1 belongs to another user");
//: A reason; %1 is the trash folder's path, %2 the system's explanation.
constexpr char kTrashNotOpened[] = QT_TRANSLATE_NOOP("Quillmark", "The trash %1 cannot be opened: %2");
//: A reason; "Its" is the file's. %1 is a folder's path, %2 the system's explanation.
constexpr char kRecordNotCreated[] =
    QT_TRANSLATE_NOOP("Quillmark", "Its record cannot be created in %1/info: %2");
//: A reason; "Its" is the file's. %1 is a folder's path, %2 the system's explanation.
constexpr char kRecordNotWritten[] =
    QT_TRANSLATE_NOOP("Quillmark", "Its record cannot be written in %1/info: %2");
//: A reason; "It" is the file. %1 is a folder's path, %2 the system's explanation.
constexpr char kNotMovedInto[] =
    QT_TRANSLATE_NOOP("Quillmark", "It cannot be moved into %1/files: %2");
constexpr char kNoFileNamed[] = QT_TRANSLATE_NOOP("Quillmark", "No file is named");
constexpr char kNamesNoFile[] = QT_TRANSLATE_NOOP("Quillmark", "It names no file");
//: A reason; "it" is the file. %1 says why no trash folder could be used.
constexpr char kNoTrash[] = QT_TRANSLATE_NOOP("Quillmark", "No trash can take it: %1");

std::string say(const char* pattern, std::initializer_list<std::string_view> args) {
    return withArgs(translated(pattern), args);
}

std::string errorText(int error) {
    return std::strerror(error);
}

TrashResult failure(const std::string& path, const std::string& reason) {
    return TrashResult::failure(say(kCannotMove, {path, reason}));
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
        error = say(kCannotBeCreated, {path, errorText(errno)});
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = say(kCannotBeRead, {path, errorText(errno)});
        return false;
    }
    if (S_ISLNK(st.st_mode))
        error = say(kIsLink, {path});
    else if (!S_ISDIR(st.st_mode))
        error = say(kNotAFolder, {path});
    else if (st.st_uid != uid)
        error = say(kOtherUser, {path});
    else
        return true;
    return false;
}

// files/ or info/ inside an open trash folder, created if missing.
UniqueFd openOwnSubfolder(int trashFd, const std::string& trashFolder, const char* name,
                          std::string& error) {
    const std::string shown = trashFolder + "/" + name;
    if (::mkdirat(trashFd, name, 0700) != 0 && errno != EEXIST) {
        error = say(kCannotBeCreated, {shown, errorText(errno)});
        return UniqueFd();
    }
    UniqueFd fd(::openat(trashFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        error = errno == ELOOP || errno == ENOTDIR ? say(kNotAFolder, {shown})
                                                   : say(kCannotBeOpened, {shown, errorText(errno)});
        return fd;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || st.st_uid != ::getuid()) {
        error = say(kOtherUser, {shown});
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
    const std::string suffix = n == 1 ? "" : '.' + std::to_string(n);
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

// A record of ours that a killed run left without its file: it names the
// same place as `record` and nothing in files/ answers to it. Taken over,
// so that the file it was written for is listed under it.
bool isOrphanRecord(int infoFd, int filesFd, const std::string& name, const std::string& record) {
    struct stat st {};
    if (::fstatat(filesFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return false;
    UniqueFd fd(::openat(infoFd, (name + std::string(kInfoSuffix)).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Empty: killed before a word of it was written, and it names nothing.
    if (st.st_size == 0) return true;
    char text[8192];
    const ssize_t n = ::read(fd.get(), text, sizeof text);
    if (n <= 0) return false;
    // The same Path line: the date may differ.
    const std::string existing(text, std::size_t(n));
    const auto pathLine = [](const std::string& r) {
        const auto at = r.find("\nPath=");
        return at == std::string::npos ? std::string() : r.substr(at, r.find('\n', at + 1) - at);
    };
    return !pathLine(record).empty() && pathLine(existing) == pathLine(record);
}

}  // namespace

Result<> restoreFromTrash(const std::string& trashedPath, const std::string& to) {
    const std::string files = folderOf(trashedPath);
    if (fileNameOf(files) != "files") return Result<>::failure(cannotWriteFile(to, std::strerror(EINVAL)));
    const std::string info =
        joinPath(joinPath(folderOf(files), "info"), fileNameOf(trashedPath) + std::string(kInfoSuffix));
    if (::rename(trashedPath.c_str(), to.c_str()) != 0)
        return Result<>::failure(cannotWriteFile(to, std::strerror(errno)));
    ::unlink(info.c_str());  // a record left over only lists a file that is gone
    return {};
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
        return failure(shown, say(kTrashNotOpened, {trashFolder, errorText(errno)}));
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
        if (fd.get() < 0 && errno == EEXIST && !recordedAs.empty()) {
            if (isOrphanRecord(info.get(), files.get(), name, record))
                fd = UniqueFd(::openat(info.get(), infoName.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
            else
                errno = EEXIST;
        }
        if (fd.get() < 0) {
            if (errno == EEXIST) continue;
            return failure(shown, say(kRecordNotCreated, {trashFolder, errorText(errno)}));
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
            return failure(shown, say(kRecordNotWritten, {trashFolder, errorText(writeError)}));
        }
        if (renameNoReplace(path, files.get(), name) != 0) {
            const int renameError = errno;
            ::unlinkat(info.get(), infoName.c_str(), 0);
            if (renameError == EEXIST) continue;
            return failure(shown, say(kNotMovedInto, {trashFolder, errorText(renameError)}));
        }
        return {{trashFolder, trashFolder + "/files/" + name}};
    }
}

// `path` below the working folder when it is relative; false, errno set,
// when the working folder cannot be told.
static bool makeAbsolute(std::string& path) {
    if (path[0] == '/') return true;
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return false;
    path = joinPath(cwd, path);
    std::free(cwd);
    return true;
}

TrashResult moveToTrash(const std::string& path, const std::string& recordedAs) {
    if (path.empty()) return failure(path, translated(kNoFileNamed));
    std::string absolute = path;
    if (!makeAbsolute(absolute)) return failure(path, errorText(errno));
    absolute = withoutTrailingSlash(absolute);
    const std::string name = fileNameOf(absolute);
    if (name.empty() || name == "." || name == "..") return failure(path, translated(kNamesNoFile));

    // The folder is resolved so that the walk to the top of the file system
    // follows the real tree; the file itself is not: a link goes as a link.
    char* real = ::realpath(folderOf(absolute).c_str(), nullptr);
    if (!real) return failure(path, errorText(errno));
    const std::string folder = real;
    std::free(real);
    absolute = joinPath(folder, name);
    struct stat st {};
    if (::lstat(absolute.c_str(), &st) != 0) return failure(absolute, errorText(errno));
    std::string recorded;
    if (!recordedAs.empty()) {
        // In its own folder (the file may wait in a hidden one of ours),
        // resolved as the file's is.
        std::string absoluteAs = recordedAs;
        if (!makeAbsolute(absoluteAs)) return failure(path, errorText(errno));
        char* realAs = ::realpath(folderOf(absoluteAs).c_str(), nullptr);
        recorded = joinPath(realAs ? std::string(realAs) : folder, fileNameOf(absoluteAs));
        std::free(realAs);
    }

    const std::string dataHome = xdgDataHome();
    dev_t homeDevice{};
    if (!dataHome.empty() && deviceOfNearest(dataHome + "/Trash", homeDevice) &&
        homeDevice == st.st_dev) {
        const std::string homeTrash = dataHome + "/Trash";
        if (Result<> made = makeFolders(homeTrash, 0700); !made)
            return failure(recorded.empty() ? absolute : recorded, made.error);
        return moveIntoTrash(absolute, homeTrash, "", recorded);
    }

    const std::string top = topDirectoryOf(folder);
    std::string error;
    const std::string trash = topDirectoryTrash(top, ::getuid(), error);
    if (trash.empty())
        return failure(recorded.empty() ? absolute : recorded, say(kNoTrash, {error}));
    return moveIntoTrash(absolute, trash, top, recorded);
}

void forgetOrphanRecords(const std::string& path) {
    char* real = ::realpath(folderOf(path).c_str(), nullptr);
    if (!real) return;
    const std::string folder = real;
    std::free(real);
    const std::string name = fileNameOf(path), absolute = joinPath(folder, name);
    struct stat st {};
    if (::lstat(absolute.c_str(), &st) != 0) return;
    // The trash moveToTrash would have chosen, made by nobody here.
    std::vector<std::pair<std::string, std::string>> trashes;  // folder, top directory
    const std::string dataHome = xdgDataHome();
    dev_t homeDevice{};
    if (!dataHome.empty() && deviceOfNearest(dataHome + "/Trash", homeDevice) && homeDevice == st.st_dev) {
        trashes.push_back({dataHome + "/Trash", ""});
    } else {
        const std::string top = topDirectoryOf(folder), id = std::to_string(::getuid());
        trashes.push_back({joinPath(top, ".Trash") + "/" + id, top});
        trashes.push_back({joinPath(top, ".Trash-" + id), top});
    }
    for (const auto& [trash, top] : trashes) {
        UniqueFd info(::open((trash + "/info").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        UniqueFd files(::open((trash + "/files").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (info.get() < 0 || files.get() < 0) continue;
        std::string original = absolute;
        const std::string below = top == "/" ? "/" : top + "/";
        if (!top.empty() && original.compare(0, below.size(), below) == 0) original = original.substr(below.size());
        const std::string record = "[Trash Info]\nPath=" + encodeTrashPath(original) + "\n";
        for (unsigned n = 1;; ++n) {
            const std::string candidate = trashName(name, n);
            const std::string infoName = candidate + std::string(kInfoSuffix);
            if (::faccessat(info.get(), infoName.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) break;
            if (isOrphanRecord(info.get(), files.get(), candidate, record))
                ::unlinkat(info.get(), infoName.c_str(), 0);
        }
    }
}

}  // namespace qm
