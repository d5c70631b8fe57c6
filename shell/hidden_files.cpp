#include "shell/hidden_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "shell/paths.h"
#include "shell/trash.h"

namespace qm {

namespace {

constexpr char kHiddenPrefix[] = ".quillmark-";
constexpr std::size_t kRandomLength = 6;

std::string randomLetters() {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char r[kRandomLength];
    if (::getrandom(r, sizeof r, 0) != ssize_t(sizeof r)) {
        static unsigned counter = 0;
        for (std::size_t i = 0; i < sizeof r; ++i) r[i] = (unsigned char)(::getpid() + ++counter * 7 + i);
    }
    std::string out;
    for (unsigned char c : r) out += kAlphabet[c % (sizeof kAlphabet - 1)];
    return out;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `fd` is still what `name` in `dirFd` names.
bool stillNamed(int dirFd, const std::string& name, int fd) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::fstatat(dirFd, name.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(a, b);
}

// The names in an open folder, "." and ".." left out.
std::vector<std::string> namesIn(int dirFd) {
    std::vector<std::string> names;
    DIR* listing = ::fdopendir(::dup(dirFd));
    if (!listing) return names;
    while (const dirent* e = ::readdir(listing)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

// A hidden folder a killed run left: what it holds goes back to its name
// (an original on its way out) or to the trash under that name (a file on
// its way into or out of its place), then the folder goes.
void clearStaleFolder(const std::string& dir, int dirFd, const std::string& name, int folderFd) {
    const bool leaving = isOurHiddenName(name, kLeavingSuffix);
    const std::string folder = joinPath(dir, name);
    for (const auto& entry : namesIn(folderFd)) {
        if (leaving && ::renameat2(folderFd, entry.c_str(), dirFd, entry.c_str(), RENAME_NOREPLACE) == 0) {
            // Killed on its way into the trash, it may have left a record there.
            forgetOrphanRecords(joinPath(dir, entry));
            continue;
        }
        (void)moveToTrash(joinPath(folder, entry), joinPath(dir, entry));  // stays when it cannot
    }
    ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);  // only once empty
}

}  // namespace

std::string hiddenName(const std::string& dir, const char* suffix) {
    return joinPath(dir, kHiddenPrefix + randomLetters() + suffix);
}

bool isOurHiddenName(const std::string& name, const char* suffix) {
    const std::size_t prefix = sizeof kHiddenPrefix - 1, tail = std::strlen(suffix);
    if (name.size() != prefix + kRandomLength + tail) return false;
    if (name.compare(0, prefix, kHiddenPrefix) != 0 || name.compare(prefix + kRandomLength, tail, suffix) != 0)
        return false;
    for (std::size_t i = prefix; i < prefix + kRandomLength; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

UniqueFd makeHiddenFolder(const std::string& dir, const char* suffix, std::string& path) {
    // Locked before anything goes in: another run's clean-up takes only an
    // unlocked folder, and one it took between the mkdir and the lock is
    // seen gone.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = hiddenName(dir, suffix);
        if (::mkdir(candidate.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return UniqueFd();
        }
        UniqueFd fd(::open(candidate.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat a {}, b {};
        if (fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.get(), &a) == 0 &&
            ::lstat(candidate.c_str(), &b) == 0 && sameFile(a, b)) {
            path = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return UniqueFd();
}

void removeHiddenFolder(const std::string& path, UniqueFd& lock) {
    if (!path.empty()) ::rmdir(path.c_str());
    lock = UniqueFd();
}

void removeStaleFiles(const std::string& dir) {
    static std::mutex m;
    static std::set<std::string> done;
    {
        std::lock_guard lock(m);
        if (!done.insert(dir).second) return;
    }
    UniqueFd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0) return;
    for (const auto& name : namesIn(dirFd.get())) {
        const bool part = isOurHiddenName(name, kPartSuffix), staged = isOurHiddenName(name, kNewSuffix),
                   leaving = isOurHiddenName(name, kLeavingSuffix);
        if (!part && !staged && !leaving) continue;
        UniqueFd fd(::openat(dirFd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid()) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !stillNamed(dirFd.get(), name, fd.get())) continue;
        if (S_ISDIR(st.st_mode)) {
            if (!part) clearStaleFolder(dir, dirFd.get(), name, fd.get());
        } else if (!S_ISREG(st.st_mode) || leaving) {
            continue;
        } else if (part) {
            ::unlinkat(dirFd.get(), name.c_str(), 0);
        } else {
            // An older run's staged file, its own name unknown.
            (void)moveToTrash(joinPath(dir, name));  // stays where it is when it cannot
        }
    }
}

}  // namespace qm
