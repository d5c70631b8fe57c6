#include "cipher/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cipher/cipher_error.h"

namespace qm::cipher {
namespace {

std::string format(const char* pattern, const std::string& name, int err) {
    // pattern holds two %s: the file name, then the system's error text.
    std::string s(pattern);
    const auto first = s.find("%s");
    s.replace(first, 2, name);
    const auto second = s.find("%s", first + name.size());
    s.replace(second, 2, std::strerror(err));
    return s;
}

}  // namespace

std::string absolutePath(const std::string& fileName) {
    std::error_code ec;
    auto p = std::filesystem::absolute(fileName, ec);
    if (ec) return fileName;
    return p.lexically_normal().string();
}

FileStream::FileStream(const std::string& fileName, FileMode mode) : name_(absolutePath(fileName)) {
    if (mode == FileMode::OpenRead) {
        fd_ = UniqueFd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd_.get() < 0) throw CipherError(format("Cannot open file \"%s\". %s", name_, errno));
        struct stat st {};
        if (::fstat(fd_.get(), &st) == 0 && S_ISDIR(st.st_mode)) {
            fd_ = UniqueFd();
            throw CipherError(format("Cannot open file \"%s\". %s", name_, EISDIR));
        }
    } else {
        fd_ = UniqueFd(::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd_.get() < 0) throw CipherError(format("Cannot create file \"%s\". %s", name_, errno));
    }
    buf_.resize(kBufferSize);
}

FileStream::FileStream(int fd, const std::string& fileName)
    : fd_(fd), name_(absolutePath(fileName)) {
    buf_.resize(kBufferSize);
    const off_t at = ::lseek(fd_.get(), 0, SEEK_CUR);
    pos_ = at > 0 ? std::uint64_t(at) : 0;
}

FileStream::~FileStream() {
    if (fd_.get() < 0) return;
    try {
        flush();
    } catch (...) {
        // A destructor cannot report; close() is where callers see this error.
    }
}

void FileStream::fail(const char* what, int err) const {
    throw CipherError(format(what, name_, err));
}

std::size_t FileStream::rawRead(std::uint8_t* p, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd_.get(), p + done, std::min<std::size_t>(n - done, 1 << 30));
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("Cannot read file \"%s\". %s", errno);
        }
        if (got == 0) break;
        done += std::size_t(got);
    }
    return done;
}

void FileStream::rawWrite(const std::uint8_t* p, std::size_t n) {
    if (const int err = writeAll(fd_.get(), p, n)) fail("Cannot write file \"%s\". %s", err);
}

void FileStream::dropReadBuffer() {
    if (readLen_ > readPos_) {
        // The kernel's offset is ahead of the logical position.
        ::lseek(fd_.get(), off_t(pos_), SEEK_SET);
    }
    readPos_ = readLen_ = 0;
}

std::size_t FileStream::read(void* buffer, std::size_t count) {
    if (fd_.get() < 0) fail("Cannot read file \"%s\". %s", EBADF);
    flush();
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        if (readPos_ < readLen_) {
            const std::size_t n = std::min(count - done, readLen_ - readPos_);
            std::memcpy(out + done, buf_.data() + readPos_, n);
            readPos_ += n;
            done += n;
            continue;
        }
        const std::size_t want = count - done;
        if (want >= buf_.size()) {
            done += rawRead(out + done, want);
            break;
        }
        readPos_ = 0;
        readLen_ = rawRead(buf_.data(), buf_.size());
        if (readLen_ == 0) break;
    }
    pos_ += done;
    return done;
}

void FileStream::write(const void* buffer, std::size_t count) {
    if (fd_.get() < 0) fail("Cannot write file \"%s\". %s", EBADF);
    dropReadBuffer();
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    if (pending_ + count > buf_.size()) {
        flush();
        if (count >= buf_.size()) {
            rawWrite(in, count);
            pos_ += count;
            return;
        }
    }
    std::memcpy(buf_.data() + pending_, in, count);
    pending_ += count;
    pos_ += count;
}

void FileStream::flush() {
    if (pending_ == 0) return;
    const std::size_t n = pending_;
    pending_ = 0;
    rawWrite(buf_.data(), n);
}

void FileStream::sync() {
    flush();
    if (::fsync(fd_.get()) != 0) fail("Cannot write file \"%s\". %s", errno);
}

void FileStream::close() {
    if (fd_.get() < 0) return;
    try {
        flush();
    } catch (...) {
        (void)fd_.close();  // the failed flush is the error to report
        throw;
    }
    if (const int err = fd_.close(); err != 0 && err != EINTR)
        fail("Cannot write file \"%s\". %s", err);
}

std::uint64_t FileStream::size() {
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) fail("Cannot read file \"%s\". %s", errno);
    return std::max<std::uint64_t>(std::uint64_t(st.st_size), pos_);
}

std::uint64_t FileStream::position() {
    return pos_;
}

void FileStream::seek(std::uint64_t position) {
    flush();
    readPos_ = readLen_ = 0;
    if (::lseek(fd_.get(), off_t(position), SEEK_SET) < 0) fail("Cannot read file \"%s\". %s", errno);
    pos_ = position;
}

std::size_t MemoryStream::read(void* buffer, std::size_t count) {
    if (pos_ >= data_.size()) return 0;
    const std::size_t n = std::size_t(std::min<std::uint64_t>(count, data_.size() - pos_));
    if (n != 0) std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

void MemoryStream::write(const void* buffer, std::size_t count) {
    if (count == 0) return;
    if (pos_ + count > data_.size()) data_.resize(std::size_t(pos_ + count));
    std::memcpy(data_.data() + pos_, buffer, count);
    pos_ += count;
}

}  // namespace qm::cipher
