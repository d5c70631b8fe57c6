#pragma once
// A file descriptor that is closed when it goes out of scope, and whole
// writes to one: the one of each for the whole program.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace qm::cipher {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }

    int get() const { return fd_; }

    // Hands the descriptor over; this one no longer closes it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Closes now: 0, or the errno a deferred write may only report here.
    [[nodiscard]] int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes all `n` bytes at the descriptor's offset, going on after
// interruptions and short writes: 0, or the errno of the failed write.
[[nodiscard]] int writeAll(int fd, const void* data, std::size_t n);
[[nodiscard]] inline int writeAll(int fd, std::string_view data) {
    return writeAll(fd, data.data(), data.size());
}

}  // namespace qm::cipher
