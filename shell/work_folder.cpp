#include "shell/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "shell/file_op.h"

TWorkFolder::TWorkFolder(const std::string& tempPath) {
    if (tempPath.empty()) throw std::runtime_error("No temporary folder is available.");
    std::string pattern = tempPath + "quillmark-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create a work folder in \"" + tempPath + "\". " +
                                 std::strerror(errno));
    path_ = pattern + "/";
}

TWorkFolder::~TWorkFolder() {
    std::vector<std::string> left;
    if (DIR* d = ::opendir(path_.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") left.push_back(path_ + n);
        }
        ::closedir(d);
    }
    if (!left.empty()) {
        TAMHFileOp del(foDelete);
        for (auto& f : left) {
            del.FilesFrom = {f};
            del.Execute();
        }
    }
    ::rmdir(path_.c_str());
}

std::string TWorkFolder::CreateFile(const std::string& name) {
    std::string path = path_ + name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("Cannot create file \"" + path + "\". " + std::strerror(errno));
    ::close(fd);
    return path;
}
