#pragma once
// Reads a file from its start on a thread of its own, a few large pieces
// ahead of whoever takes them, so the disk keeps working while the taker
// computes. With `direct` the pieces come from the device itself (O_DIRECT
// into aligned buffers), not from a page cache that another process can keep
// by mapping the file; where the file system refuses direct reads (tmpfs
// holds files in memory: there is no device to reach) they are read as
// usual after the cache is asked to let go, and direct() says so.

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "cipher/descriptor.h"

namespace qm::cipher {

// How much of a file being written can be read: the bytes written so far,
// and whether that is all. A read-back runs behind its writer with it.
class WrittenSoFar {
public:
    void advance(std::uint64_t bytes);
    // Nothing more comes: the file is complete, or given up.
    void end();
    // Waits until `want` bytes are written or the end; the bytes written.
    std::uint64_t waitFor(std::uint64_t want);

private:
    std::mutex m_;
    std::condition_variable more_;
    std::uint64_t bytes_ = 0;
    bool ended_ = false;
};

class ReadAhead {
public:
    // `fd` stays the caller's, its offset untouched. `cancel` ends a wait
    // (ChainCancelled). With `written`, a piece is read only once its writer
    // has written it, or has ended.
    ReadAhead(int fd, bool direct, const std::atomic<bool>* cancel = nullptr,
              WrittenSoFar* written = nullptr);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Up to `n` bytes into `to`, fewer only at the end; 0 at the end.
    // ChainIoError (reading) for a failed read.
    std::size_t read(std::uint8_t* to, std::size_t n);
    // Whether the next bytes equal `bytes`; they are taken either way. False
    // too when the file ends first.
    bool matches(std::span<const std::uint8_t> bytes);

    // Whether the reads reach the device; settled by the first one.
    bool direct() const { return direct_; }

    static constexpr std::size_t kPiece = 4u << 20;
    static constexpr std::size_t kPieces = 4;

private:
    struct Piece;
    void loop();
    // The piece at the front, ready, or nullptr at the end.
    Piece* front();
    void taken(std::size_t n);
    std::size_t fill(Piece& p, off_t offset);

    UniqueFd own_;  // reopened for direct reads
    unsigned long aio_ = 0;  // the AIO context of direct reads, 0 for none
    int fd_, callerFd_;
    std::atomic<bool> direct_{false};
    const std::atomic<bool>* cancel_;
    WrittenSoFar* written_;
    std::vector<std::unique_ptr<Piece>> pieces_;
    std::size_t head_ = 0;  // the next piece to take
    std::size_t at_ = 0;    // bytes of it taken
    std::mutex m_;
    std::condition_variable ready_, free_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace qm::cipher
