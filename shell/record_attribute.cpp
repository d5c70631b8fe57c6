#include "shell/record_attribute.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

namespace qm {

namespace {

// A record is a few dozen bytes: a larger value is none of ours.
constexpr std::size_t kLargest = 1024;

bool noneThere(int error) { return error == ENODATA || error == ENOTSUP; }

template <class Get>
Result<std::optional<std::string>> read(Get get) {
    std::string value(kLargest, '\0');
    const ssize_t n = get(value.data(), value.size());
    if (n < 0) {
        if (noneThere(errno) || errno == ERANGE) return std::optional<std::string>{};
        return Result<std::optional<std::string>>::failure(std::strerror(errno));
    }
    value.resize(std::size_t(n));
    return std::optional<std::string>{std::move(value)};
}

}  // namespace

Result<std::optional<std::string>> readRecordAttribute(int fd) {
    return read([fd](char* to, std::size_t n) { return ::fgetxattr(fd, kRecordAttribute, to, n); });
}

Result<std::optional<std::string>> readRecordAttribute(const std::string& path) {
    return read([&path](char* to, std::size_t n) { return ::getxattr(path.c_str(), kRecordAttribute, to, n); });
}

Result<bool> writeRecordAttribute(int fd, std::string_view bytes) {
    if (::fsetxattr(fd, kRecordAttribute, bytes.data(), bytes.size(), 0) == 0) return true;
    if (errno == ENOTSUP) return false;
    return Result<bool>::failure(std::strerror(errno));
}

}  // namespace qm
