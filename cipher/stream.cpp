#include "cipher/stream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace qm::cipher {

std::string absolutePath(const std::string& fileName) {
    std::error_code ec;
    auto p = std::filesystem::absolute(fileName, ec);
    if (ec) return fileName;
    return p.lexically_normal().string();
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
