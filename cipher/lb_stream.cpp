#include "cipher/lb_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cipher/lb_cipher.h"

namespace {

std::string Format(const char* pattern, const std::string& name, int err) {
    // pattern holds two %s: the file name, then the system's error text.
    std::string s(pattern);
    const auto first = s.find("%s");
    s.replace(first, 2, name);
    const auto second = s.find("%s", first + name.size());
    s.replace(second, 2, std::strerror(err));
    return s;
}

}  // namespace

std::string ExpandFileName(const std::string& FileName) {
    std::error_code ec;
    auto p = std::filesystem::absolute(FileName, ec);
    if (ec) return FileName;
    return p.lexically_normal().string();
}

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode)
    : name_(ExpandFileName(FileName)) {
    if (Mode == TFileMode::fmOpenRead) {
        fd_ = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw ECipherException(Format("Cannot open file \"%s\". %s", name_, errno));
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            throw ECipherException(Format("Cannot open file \"%s\". %s", name_, EISDIR));
        }
    } else {
        fd_ = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw ECipherException(Format("Cannot create file \"%s\". %s", name_, errno));
    }
    buf_.resize(kBufferSize);
}

TFileStream::TFileStream(int Fd, const std::string& FileName)
    : fd_(Fd), name_(ExpandFileName(FileName)) {
    buf_.resize(kBufferSize);
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    pos_ = at > 0 ? std::uint64_t(at) : 0;
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) {
        try {
            Flush();
        } catch (...) {
        }
        ::close(fd_);
    }
}

void TFileStream::Fail(const char* what, int err) const {
    throw ECipherException(Format(what, name_, err));
}

std::size_t TFileStream::RawRead(std::uint8_t* p, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd_, p + done, std::min<std::size_t>(n - done, 1 << 30));
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read file \"%s\". %s", errno);
        }
        if (got == 0) break;
        done += std::size_t(got);
    }
    return done;
}

void TFileStream::RawWrite(const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd_, p, std::min<std::size_t>(n, 1 << 30));
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write file \"%s\". %s", errno);
        }
        p += put;
        n -= std::size_t(put);
    }
}

void TFileStream::DropReadBuffer() {
    if (readLen_ > readPos_) {
        // The kernel's offset is ahead of the logical position.
        ::lseek(fd_, off_t(pos_), SEEK_SET);
    }
    readPos_ = readLen_ = 0;
}

std::size_t TFileStream::Read(void* Buffer, std::size_t Count) {
    if (fd_ < 0) Fail("Cannot read file \"%s\". %s", EBADF);
    Flush();
    auto* out = static_cast<std::uint8_t*>(Buffer);
    std::size_t done = 0;
    while (done < Count) {
        if (readPos_ < readLen_) {
            const std::size_t n = std::min(Count - done, readLen_ - readPos_);
            std::memcpy(out + done, buf_.data() + readPos_, n);
            readPos_ += n;
            done += n;
            continue;
        }
        const std::size_t want = Count - done;
        if (want >= buf_.size()) {
            done += RawRead(out + done, want);
            break;
        }
        readPos_ = 0;
        readLen_ = RawRead(buf_.data(), buf_.size());
        if (readLen_ == 0) break;
    }
    pos_ += done;
    return done;
}

void TFileStream::Write(const void* Buffer, std::size_t Count) {
    if (fd_ < 0) Fail("Cannot write file \"%s\". %s", EBADF);
    DropReadBuffer();
    const auto* in = static_cast<const std::uint8_t*>(Buffer);
    if (pending_ + Count > buf_.size()) {
        Flush();
        if (Count >= buf_.size()) {
            RawWrite(in, Count);
            pos_ += Count;
            return;
        }
    }
    std::memcpy(buf_.data() + pending_, in, Count);
    pending_ += Count;
    pos_ += Count;
}

void TFileStream::Flush() {
    if (pending_ == 0) return;
    const std::size_t n = pending_;
    pending_ = 0;
    RawWrite(buf_.data(), n);
}

void TFileStream::Sync() {
    Flush();
    if (::fsync(fd_) != 0) Fail("Cannot write file \"%s\". %s", errno);
}

void TFileStream::Close() {
    if (fd_ < 0) return;
    try {
        Flush();
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
    const int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR) Fail("Cannot write file \"%s\". %s", errno);
}

std::uint64_t TFileStream::Size() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail("Cannot read file \"%s\". %s", errno);
    return std::max<std::uint64_t>(std::uint64_t(st.st_size), pos_);
}

std::uint64_t TFileStream::Position() { return pos_; }

void TFileStream::Seek(std::uint64_t Position) {
    Flush();
    readPos_ = readLen_ = 0;
    if (::lseek(fd_, off_t(Position), SEEK_SET) < 0) Fail("Cannot read file \"%s\". %s", errno);
    pos_ = Position;
}

std::size_t TMemoryStream::Read(void* Buffer, std::size_t Count) {
    if (pos_ >= data_.size()) return 0;
    const std::size_t n = std::size_t(std::min<std::uint64_t>(Count, data_.size() - pos_));
    if (n != 0) std::memcpy(Buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

void TMemoryStream::Write(const void* Buffer, std::size_t Count) {
    if (Count == 0) return;
    if (pos_ + Count > data_.size()) data_.resize(std::size_t(pos_ + Count));
    std::memcpy(data_.data() + pos_, Buffer, Count);
    pos_ += Count;
}
