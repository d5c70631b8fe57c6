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

}  // namespace

int syncFolder(const std::string& dir) {
    UniqueFd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() < 0) return errno;
    return ::fsync(d.get()) == 0 ? 0 : errno;
}

bool sameFileVersion(const struct stat& before, const struct stat& now) {
    return before.st_size == now.st_size && before.st_mtim.tv_sec == now.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

Result<> removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0)
        return {cannotDeleteFile(path, errorText(errno))};
    return {};
}

Result<std::optional<std::string>> readWholeFile(const std::string& path) {
    using Read = Result<std::optional<std::string>>;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Read(std::nullopt);
        return Read::failure(cannotOpen(path, errno));
    }
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Read::failure(cannotReadFile(path, errorText(errno)));
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return Read(std::move(out));
}

Result<> writeFileAtomically(const std::string& path, std::string_view content, unsigned mode) {
    const std::string folder = folderOf(path);
    // A hidden file of ours, which the next write into the folder removes
    // should this one be killed halfway.
    removeStaleFiles(folder);
    std::string temp;
    UniqueFd fd = createHiddenPart(folder, temp);
    if (fd.get() < 0) return {cannotCreateFile(path, errorText(errno))};
    int err = 0;
    if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) err = errno;
    if (err == 0) err = writeAll(fd.get(), content);
    if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return {cannotWriteFile(path, errorText(err))};
    }
    // The rename itself survives a crash only once the folder is flushed.
    if (const int e = syncFolder(folder)) return {cannotWriteFile(path, errorText(e))};
    return {};
}

Result<> writeXdgFile(const std::string& path, const std::string& content, unsigned mode) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (!target.has_filename()) return {cannotWriteFile(path, errorText(EISDIR))};
    // A file kept as a link (dotfile repositories do that with mimeapps.list)
    // is written where the link points, so the link stays.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec) return {cannotWriteFile(path, ec.message())};
        target = resolved;
    }
    const std::string folder = folderOf(target.string());
    if (!fs::is_directory(folder, ec)) {
        if (Result<> made = makeFolders(folder, 0777); !made) return made;
        if (!fs::is_directory(folder, ec)) return {cannotCreateFolder(folder, errorText(ENOTDIR))};
        // Base Directory rule: folders we create are private.
        ::chmod(folder.c_str(), 0700);
    }
    return writeFileAtomically(target.string(), content, mode);
}

}  // namespace qm
