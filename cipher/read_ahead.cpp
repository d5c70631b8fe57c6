#include "cipher/read_ahead.h"

#include <fcntl.h>
#include <linux/aio_abi.h>
#include <sys/syscall.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "cipher/layer_chain.h"
#include "cipher/secure.h"

namespace qm::cipher {

namespace {

constexpr std::size_t kAlign = 4096;  // enough for any device's logical block

// A direct read submitted and then waited for, rather than made in one call:
// ext4 holds the file's lock through a synchronous direct read, which would
// stall the pass writing the same file; an asynchronous one lets go once it
// is submitted. -1 with errno set when it fails; ENOSYS where there is no
// AIO at all.
ssize_t readAsync(aio_context_t context, int fd, void* to, std::size_t n, off_t offset) {
    iocb request{};
    request.aio_fildes = std::uint32_t(fd);
    request.aio_lio_opcode = IOCB_CMD_PREAD;
    request.aio_buf = reinterpret_cast<std::uint64_t>(to);
    request.aio_nbytes = n;
    request.aio_offset = offset;
    iocb* list[1] = {&request};
    long submitted;
    do {
        submitted = ::syscall(SYS_io_submit, context, 1, list);
    } while (submitted < 0 && errno == EINTR);
    if (submitted != 1) return -1;
    io_event event{};
    long got;
    do {
        got = ::syscall(SYS_io_getevents, context, 1, 1, &event, nullptr);
    } while (got < 0 && errno == EINTR);
    if (got != 1) return -1;
    if (event.res < 0) {
        errno = int(-event.res);
        return -1;
    }
    return ssize_t(event.res);
}

struct AlignedFree {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

}  // namespace

struct ReadAhead::Piece {
    Piece() : bytes(static_cast<std::uint8_t*>(std::aligned_alloc(kAlign, kPiece))) {
        if (!bytes) throw std::bad_alloc();
    }
    ~Piece() { secureZero(bytes.get(), used); }
    std::unique_ptr<std::uint8_t, AlignedFree> bytes;
    std::size_t used = 0;  // bytes that ever held data
    std::size_t length = 0;
    int error = 0;
    bool full = false;  // read and not yet taken
    bool last = false;  // the end of the file (or a failed read) is in it
};

void WrittenSoFar::advance(std::uint64_t bytes) {
    {
        std::lock_guard lock(m_);
        bytes_ = std::max(bytes_, bytes);
    }
    more_.notify_all();
}

void WrittenSoFar::end() {
    {
        std::lock_guard lock(m_);
        ended_ = true;
    }
    more_.notify_all();
}

std::uint64_t WrittenSoFar::waitFor(std::uint64_t want) {
    std::unique_lock lock(m_);
    more_.wait(lock, [&] { return ended_ || bytes_ >= want; });
    return bytes_;
}

ReadAhead::ReadAhead(int fd, bool direct, const std::atomic<bool>* cancel, WrittenSoFar* written)
    : fd_(fd), cancel_(cancel), written_(written) {
    for (std::size_t i = 0; i < kPieces; ++i) pieces_.push_back(std::make_unique<Piece>());
    if (direct) {
        // A descriptor of our own: O_DIRECT on the caller's would change how
        // it reads and writes too.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        own_ = UniqueFd(::open(self.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC));
        if (own_.get() >= 0) {
            fd_ = own_.get();
            direct_ = true;
            if (::syscall(SYS_io_setup, 1, &aio_) != 0) aio_ = 0;  // then plain reads
        } else {
            ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
        }
    }
    callerFd_ = fd;
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    thread_ = std::thread([this] { loop(); });
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    free_.notify_all();
    thread_.join();
    if (aio_) ::syscall(SYS_io_destroy, aio_);
}

std::size_t ReadAhead::fill(Piece& p, off_t offset) {
    std::size_t done = 0;
    while (done < kPiece) {
        const ssize_t n = aio_ ? readAsync(aio_, fd_, p.bytes.get() + done, kPiece - done, offset + off_t(done))
                               : ::pread(fd_, p.bytes.get() + done, kPiece - done, offset + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EINVAL && direct_ && offset == 0 && done == 0) {
            // Some file systems take the open and refuse the reads.
            direct_ = false;
            own_ = UniqueFd();
            if (aio_) ::syscall(SYS_io_destroy, aio_);
            aio_ = 0;
            fd_ = callerFd_;
            ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
            continue;
        }
        if (n < 0) {
            p.error = errno;
            break;
        }
        if (n == 0) break;
        done += std::size_t(n);
        // A direct read ends short only at the end of the file.
        if (direct_ && done % kAlign != 0) break;
    }
    return done;
}

void ReadAhead::loop() {
    // Signals go to the thread that waits on the reads.
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    off_t offset = 0;
    for (std::size_t next = 0;; next = (next + 1) % kPieces) {
        Piece& p = *pieces_[next];
        {
            std::unique_lock lock(m_);
            free_.wait(lock, [&] { return stop_ || !p.full; });
            if (stop_) return;
        }
        p.error = 0;
        if (written_) written_->waitFor(std::uint64_t(offset) + kPiece);
        const std::size_t n = fill(p, offset);
        offset += off_t(n);
        bool last;
        {
            std::lock_guard lock(m_);
            p.length = n;
            p.used = std::max(p.used, n);
            p.last = last = p.error != 0 || n < kPiece;
            p.full = true;
        }
        ready_.notify_one();
        if (last) return;
    }
}

ReadAhead::Piece* ReadAhead::front() {
    for (;;) {
        Piece& p = *pieces_[head_];
        std::unique_lock lock(m_);
        // A short wait at a time, so that a cancel is seen.
        if (!ready_.wait_for(lock, std::chrono::milliseconds(50), [&] { return p.full; })) {
            if (cancel_ && cancel_->load()) throw ChainCancelled();
            continue;
        }
        if (p.error != 0 && at_ >= p.length) throw ChainIoError(p.error, true);
        // Only the last piece can be taken whole and still be at the front.
        return at_ < p.length ? &p : nullptr;
    }
}

// Moves past `n` bytes of the front piece, handing it back once all are taken.
void ReadAhead::taken(std::size_t n) {
    Piece& p = *pieces_[head_];
    at_ += n;
    if (at_ < p.length || p.last) return;
    {
        std::lock_guard lock(m_);
        p.full = false;
    }
    free_.notify_one();
    head_ = (head_ + 1) % kPieces;
    at_ = 0;
}

std::size_t ReadAhead::read(std::uint8_t* to, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        Piece* p = front();
        if (!p) break;
        const std::size_t k = std::min(n - done, p->length - at_);
        std::memcpy(to + done, p->bytes.get() + at_, k);
        done += k;
        taken(k);
    }
    return done;
}

bool ReadAhead::matches(std::span<const std::uint8_t> bytes) {
    bool same = true;
    while (!bytes.empty()) {
        Piece* p = front();
        if (!p) return false;
        const std::size_t k = std::min(bytes.size(), p->length - at_);
        same = same && std::memcmp(bytes.data(), p->bytes.get() + at_, k) == 0;
        bytes = bytes.subspan(k);
        taken(k);
    }
    return same;
}

}  // namespace qm::cipher
