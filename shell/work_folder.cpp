#include "shell/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "shell/file_messages.h"
#include "shell/file_ops.h"

namespace qm {

namespace {

constexpr char kPrefix[] = "quillmark-";

// The process a work folder's name gives, or 0.
pid_t ownerOf(const std::string& name) {
    if (name.rfind(kPrefix, 0) != 0) return 0;
    pid_t pid = 0;
    std::size_t i = sizeof kPrefix - 1;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 100000000; ++i)
        pid = pid * 10 + (name[i] - '0');
    return i < name.size() && name[i] == '-' ? pid : 0;
}

bool running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

void WorkFolder::removeStale(const std::string& tempFolder) {
    DIR* tmp = ::opendir(tempFolder.empty() ? "." : tempFolder.c_str());
    if (!tmp) return;
    const int tmpFd = ::dirfd(tmp);
    while (dirent* e = ::readdir(tmp)) {
        const std::string name = e->d_name;
        const pid_t owner = ownerOf(name);
        if (owner <= 0 || owner == ::getpid() || running(owner)) continue;
        const int fd = ::openat(tmpFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Only our own private folders, and only when nobody holds them (a
        // process of another PID namespace may share the folder).
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (DIR* d = ::fdopendir(::dup(fd))) {
                std::vector<std::string> files;
                while (dirent* f = ::readdir(d)) {
                    const std::string n = f->d_name;
                    if (n != "." && n != "..") files.push_back(n);
                }
                ::closedir(d);
                for (const auto& f : files) ::unlinkat(fd, f.c_str(), 0);
            }
            ::unlinkat(tmpFd, name.c_str(), AT_REMOVEDIR);
        }
        ::close(fd);
    }
    ::closedir(tmp);
}

WorkFolder::WorkFolder(const std::string& tempFolder) {
    if (tempFolder.empty()) throw std::runtime_error(kNoTemporaryFolder);
    removeStale(tempFolder);
    std::string pattern = tempFolder + kPrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error(cannotCreateWorkFolder(tempFolder, std::strerror(errno)));
    path_ = pattern + "/";
    lockFd_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFd_ >= 0) ::flock(lockFd_, LOCK_EX | LOCK_NB);
}

WorkFolder::~WorkFolder() {
    std::vector<std::string> left;
    if (DIR* d = ::opendir(path_.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") left.push_back(path_ + n);
        }
        ::closedir(d);
    }
    for (const auto& f : left) removeFile(f);
    ::rmdir(path_.c_str());
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string WorkFolder::createFile(const std::string& name) {
    std::string path = path_ + name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error(cannotCreateFile(path, std::strerror(errno)));
    ::close(fd);
    return path;
}

}  // namespace qm
