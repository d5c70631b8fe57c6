#include "cipher/layer_chain.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "cipher/secure.h"

namespace qm::cipher {

void LayerChain::add(LayerStream layer) {
    layers_.push_back(std::move(layer));
    // Room for what the finishing layers hand on: per layer a block held
    // back, a final block, and the room its push may take before the data.
    tail_.assign(headroom() + 64 * layers_.size() + 64, 0);
}

std::size_t LayerChain::headroom() const {
    std::size_t h = 0;
    for (const auto& l : layers_) h += l.headroom();
    return h;
}

std::span<std::uint8_t> LayerChain::push(std::uint8_t* data, std::size_t n) {
    std::span<std::uint8_t> cur(data, n);
    for (auto& layer : layers_) cur = layer.push(cur.data(), cur.size());
    return cur;
}

std::span<const std::uint8_t> LayerChain::finish() {
    finished_ = 0;
    std::span<std::uint8_t> cur(tail_.data() + headroom(), 0);
    try {
        for (auto& layer : layers_) {
            cur = layer.push(cur.data(), cur.size());
            const std::size_t n = layer.finish(cur.data() + cur.size());
            cur = {cur.data(), cur.size() + n};
            ++finished_;
        }
    } catch (...) {
        reset();
        throw;
    }
    return cur;
}

void LayerChain::reset() {
    for (auto& l : layers_) l.reset();
    if (!tail_.empty()) secureZero(tail_.data(), tail_.size());
}

ChainIoError::ChainIoError(int error, bool reading)
    : std::runtime_error(std::strerror(error)), error_(error), reading_(reading) {}

ChainCancelled::ChainCancelled() : std::runtime_error("cancelled") {}

namespace {

// One chunk's memory: headroom for the layers, then the chunk. Only the part
// ever used is wiped, so a small file costs no more than its bytes.
class ChunkBuffer {
public:
    ChunkBuffer(std::size_t headroom, std::size_t size)
        : headroom_(headroom), mem_(new std::uint8_t[headroom + size]) {}
    ~ChunkBuffer() { secureZero(mem_.get(), used_); }
    std::uint8_t* data() { return mem_.get() + headroom_; }
    void touched(const std::uint8_t* end) {
        used_ = std::max(used_, std::size_t(end - mem_.get()));
    }

    std::span<const std::uint8_t> output;  // what is to be written

private:
    std::size_t headroom_;
    std::unique_ptr<std::uint8_t[]> mem_;
    std::size_t used_ = 0;
};

// Reads until `size` bytes or the end of the input. A pipe may keep it
// waiting; a signal that asks to cancel ends the wait.
std::size_t readChunk(int fd, std::uint8_t* p, std::size_t size, const std::atomic<bool>* cancel) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR && cancel && cancel->load()) throw ChainCancelled();
            if (errno == EINTR) continue;
            throw ChainIoError(errno, true);
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    return done;
}

// Writes everything; 0 or the errno.
int writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += put;
        n -= std::size_t(put);
    }
    return 0;
}

// Writes chunks in order on its own thread and hands their buffers back.
class Writer {
public:
    Writer(int fd, bool startWriteback) : fd_(fd), writeback_(startWriteback) {
        if (fd_ >= 0) {
            const off_t at = ::lseek(fd_, 0, SEEK_CUR);
            offset_ = at > 0 ? at : 0;
        }
    }
    ~Writer() { stop(); }

    // Writes on the calling thread; only while the helper is idle.
    void writeNow(std::span<const std::uint8_t> out) { put(out); }

    void submit(ChunkBuffer* chunk) {
        if (!thread_.joinable()) thread_ = std::thread([this] {
            // Signals go to the reading thread, whose wait on a pipe they end.
            sigset_t all;
            sigfillset(&all);
            ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
            loop();
        });
        std::lock_guard lock(m_);
        queue_.push_back(chunk);
        ready_.notify_one();
    }

    // A buffer that the helper has written out, waiting for one if need be.
    ChunkBuffer* takeWritten() {
        std::unique_lock lock(m_);
        freed_.wait(lock, [&] { return !written_.empty(); });
        ChunkBuffer* c = written_.front();
        written_.pop_front();
        return c;
    }

    // Waits until everything submitted is written.
    void drain() {
        std::unique_lock lock(m_);
        freed_.wait(lock, [&] { return queue_.empty() && !busy_; });
    }

    void stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(m_);
            stop_ = true;
            ready_.notify_one();
        }
        thread_.join();
    }

    int error() const { return error_.load(); }
    // Bytes written, or given to be dropped.
    std::uint64_t bytesOut() const { return bytesOut_.load(); }

private:
    void loop() {
        std::unique_lock lock(m_);
        for (;;) {
            ready_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopped
            ChunkBuffer* c = queue_.front();
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            put(c->output);
            lock.lock();
            busy_ = false;
            written_.push_back(c);
            freed_.notify_all();
        }
    }

    void put(std::span<const std::uint8_t> out) {
        if (out.empty() || error_.load() != 0) return;
        if (fd_ < 0) {
            bytesOut_ += out.size();
            return;
        }
        if (const int err = writeAll(fd_, out.data(), out.size())) {
            error_.store(err);
            return;
        }
        if (writeback_) ::sync_file_range(fd_, offset_, off_t(out.size()), SYNC_FILE_RANGE_WRITE);
        offset_ += off_t(out.size());
        bytesOut_ += out.size();
    }

    int fd_;
    bool writeback_;
    off_t offset_ = 0;
    std::atomic<int> error_{0};
    std::atomic<std::uint64_t> bytesOut_{0};
    std::thread thread_;
    std::mutex m_;
    std::condition_variable ready_, freed_;
    std::deque<ChunkBuffer*> queue_, written_;
    bool busy_ = false;
    bool stop_ = false;
};

constexpr std::size_t kBuffers = 3;

}  // namespace

ChainResult runChain(LayerChain& chain, int inFd, int outFd, const ChainOptions& options) {
    const std::size_t chunkSize = std::max<std::size_t>(options.chunkSize, 4096);
    const std::size_t headroom = chain.headroom();
    ::posix_fadvise(inFd, 0, 0, POSIX_FADV_SEQUENTIAL);

    // Declared before the writer, so the buffers outlive its thread.
    std::vector<std::unique_ptr<ChunkBuffer>> buffers;
    Writer writer(outFd, options.startWriteback);
    ChainResult result;
    auto failed = [&] {
        writer.stop();
        chain.reset();
    };
    try {
        for (;;) {
            if (options.cancel && options.cancel->load()) throw ChainCancelled();
            if (const int err = writer.error(); err && !options.continueAfterWriteError)
                throw ChainIoError(err, false);
            ChunkBuffer* chunk;
            if (buffers.size() < kBuffers) {
                chunk = buffers.emplace_back(std::make_unique<ChunkBuffer>(headroom, chunkSize)).get();
            } else {
                chunk = writer.takeWritten();
            }
            std::uint8_t* data = chunk->data();
            const std::size_t n = readChunk(inFd, data, chunkSize, options.cancel);
            chunk->touched(data + n);
            result.bytesIn += n;
            chunk->output = chain.push(data, n);
            if (n == chunkSize) {
                writer.submit(chunk);
                if (options.progress) options.progress(result.bytesIn);
                continue;
            }
            // The end: the last chunk and what the layers held back, in order.
            writer.drain();
            writer.writeNow(chunk->output);
            const auto tail = chain.finish();
            writer.writeNow(tail);
            break;
        }
    } catch (...) {
        failed();
        throw;
    }
    writer.stop();
    result.bytesOut = writer.bytesOut();
    result.writeError = writer.error();
    if (result.writeError && !options.continueAfterWriteError)
        throw ChainIoError(result.writeError, false);
    if (options.progress) options.progress(result.bytesIn);
    return result;
}

}  // namespace qm::cipher
