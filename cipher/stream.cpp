#include "cipher/stream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace qm::cipher {

std::string absolutePath(const std::string& fileName) {
    std::string path = fileName;
    if (!path.empty() && path[0] != '/') {
        std::error_code ec;
        const std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (ec) return fileName;
        path = cwd.string() + "/" + path;
    }
    // "//" and "/./" name what "/" names. ".." stays: after a link the kernel
    // goes up from the link's target, and text cannot know where that is.
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool afterSlash = !out.empty() && out.back() == '/';
        if (afterSlash && path[i] == '/') continue;
        if (afterSlash && path[i] == '.' && i + 1 < path.size() && path[i + 1] == '/') {
            ++i;
            continue;
        }
        out += path[i];
    }
    return out;
}

std::size_t MemoryStream::read(void* buffer, std::size_t count) {
    if (readPos_ >= data_.size()) return 0;  // data() may have shrunk the bytes
    const std::size_t n = std::min(count, data_.size() - readPos_);
    if (n != 0) std::memcpy(buffer, data_.data() + readPos_, n);
    readPos_ += n;
    return n;
}

void MemoryStream::write(const void* buffer, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    data_.insert(data_.end(), p, p + count);
}

}  // namespace qm::cipher
