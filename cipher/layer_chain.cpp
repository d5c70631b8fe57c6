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

#include "cipher/descriptor.h"
#include "cipher/parallel.h"
#include "cipher/secure.h"

namespace qm::cipher {

void LayerChain::add(LayerStream layer) {
    layers_.push_back(std::move(layer));
    // Room for what the finishing layers hand on: per layer a block held
    // back, a final block, and the room its push may take before the data.
    tail_.assign(headroom() + 4 * kLargestBlock * (layers_.size() + 1), 0);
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

void LayerChain::transformWhole(std::uint8_t* data, std::size_t n) const {
    for (const auto& layer : layers_) layer.transformWhole(data, n);
}

void LayerChain::reset() {
    for (auto& l : layers_) l.reset();
    if (!tail_.empty()) secureZero(tail_.data(), tail_.size());
}

ChainIoError::ChainIoError(int error, bool reading)
    : std::runtime_error(std::strerror(error)), error_(error), reading_(reading) {}

ChainCancelled::ChainCancelled() : std::runtime_error("cancelled") {}

namespace {

// One chunk's memory: headroom for the layers, the bytes carried over from
// the chunk before, then the chunk. Only the part ever used is wiped, so a
// small file costs no more than its bytes.
class ChunkBuffer {
public:
    ChunkBuffer(std::size_t headroom, std::size_t size)
        : headroom_(headroom), mem_(new std::uint8_t[headroom + size]) {}
    ~ChunkBuffer() { secureZero(mem_.get(), used_); }
    std::uint8_t* data() { return mem_.get() + headroom_; }
    void touched(const std::uint8_t* end) {
        used_ = std::max(used_, std::size_t(end - mem_.get()));
    }

    std::size_t length = 0;     // bytes at data(), the carried ones included
    std::size_t bytesRead = 0;  // of them, read for this chunk
    bool final = false;         // holds the end of the input
    bool transformed = false;   // by the crew; under its lock
    std::span<const std::uint8_t> output;  // what is to be written
    std::uint64_t seenTicket = 0;  // the Seer's ticket for its bytes: reused only once seen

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

// Takes chunks through every layer on the helper threads (parallel.h), in
// any order and side by side.
class Crew {
public:
    explicit Crew(const LayerChain& chain) : chain_(chain) {}
    // Drops what it has not begun and waits for what it has.
    ~Crew() {
        std::unique_lock lock(m_);
        stop_ = true;
        done_.wait(lock, [&] { return pending_ == 0; });
    }

    void submit(ChunkBuffer* chunk) {
        expect(chunk);
        start(chunk);
    }
    // The two halves of submit, for a chunk that something else must see
    // first: waitFor holds from expect on, the transform runs from start.
    void expect(ChunkBuffer* chunk) {
        std::lock_guard lock(m_);
        chunk->transformed = false;
    }
    void start(ChunkBuffer* chunk) {
        {
            std::lock_guard lock(m_);
            ++pending_;
        }
        runOnHelper([this, chunk] { transform(chunk); });
    }

    void waitFor(const ChunkBuffer* chunk) {
        std::unique_lock lock(m_);
        done_.wait(lock, [&] { return chunk->transformed; });
    }

private:
    void transform(ChunkBuffer* c) {
        bool stopped;
        {
            std::lock_guard lock(m_);
            stopped = stop_;
        }
        if (!stopped) {
            const std::size_t n = c->length - LayerChain::kFinalReserve;
            chain_.transformWhole(c->data(), n);
            c->output = {c->data(), n};
        }
        std::lock_guard lock(m_);
        c->transformed = true;
        --pending_;
        done_.notify_all();
    }

    const LayerChain& chain_;
    std::mutex m_;
    std::condition_variable done_;
    std::size_t pending_ = 0;
    bool stop_ = false;
};

// Flushes a file to disk on its own thread whenever asked, so that the
// device (a virtual one above all) takes the data while the pass goes on and
// the flush at the end finds little left.
class Flusher {
public:
    explicit Flusher(int fd) : fd_(fd) {}
    ~Flusher() { stop(); }

    // Waits for a flush under way; none starts after.
    void stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void kick() {
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        std::lock_guard lock(m_);
        asked_ = true;
        wake_.notify_one();
    }

    // The first failed flush's errno, 0 while none failed. A write-back error
    // is told to one flush of an open file only: the closing flush would not
    // see it again.
    int error() const { return error_.load(); }

private:
    void loop() {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || asked_; });
            if (!asked_) return;  // a flush asked for is done, stop or not
            asked_ = false;
            lock.unlock();
            if (::fdatasync(fd_) != 0) {
                int expected = 0;
                error_.compare_exchange_strong(expected, errno);
            }
            lock.lock();
        }
    }

    int fd_;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable wake_;
    bool asked_ = false;
    bool stop_ = false;
    std::atomic<int> error_{0};
};

// Hands the bytes a caller wants to see (inputSeen, outputSeen: a MAC) to
// it in order on a thread of its own, so that the MAC runs beside the
// reading, the layers and the writing instead of after each. A buffer is
// reused only once its bytes were seen (waitFor its ticket).
class Seer {
public:
    explicit Seer(const std::function<void(std::span<const std::uint8_t>)>& see) : see_(see) {}
    ~Seer() { stop(); }
    // Drops what it has not begun and waits for what it has.
    void stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    explicit operator bool() const { return bool(see_); }

    // Queues bytes, and what to do once they are seen; their ticket. The
    // last bytes of an input that needed no thread so far (a small file)
    // are seen at once: a thread would cost more than it saves.
    std::uint64_t add(std::span<const std::uint8_t> bytes, std::function<void()> then = {},
                      bool last = false) {
        if (last && !thread_.joinable()) {
            see_(bytes);
            if (then) then();
            std::lock_guard lock(m_);
            ++seen_;
            return ++added_;
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        std::lock_guard lock(m_);
        queue_.push_back({bytes, std::move(then)});
        wake_.notify_all();
        return ++added_;
    }
    void waitFor(std::uint64_t ticket) {
        std::unique_lock lock(m_);
        wake_.wait(lock, [&] { return seen_ >= ticket; });
    }
    void drain() { waitFor(added_); }

private:
    struct Piece {
        std::span<const std::uint8_t> bytes;
        std::function<void()> then;
    };
    void loop() {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            Piece piece = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            see_(piece.bytes);
            if (piece.then) piece.then();
            lock.lock();
            ++seen_;
            wake_.notify_all();
        }
    }

    const std::function<void(std::span<const std::uint8_t>)>& see_;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable wake_;
    std::deque<Piece> queue_;
    std::uint64_t added_ = 0, seen_ = 0;
    bool stop_ = false;
};

// The output side: writes in order, starts the disk on what it wrote, and
// keeps a failed write's error.
class Output {
public:
    Output(int fd, bool startWriteback,
           const std::function<void(std::span<const std::uint8_t>)>& consume,
           const std::function<void(std::uint64_t)>& written,
           Seer& seen)
        : fd_(fd), writeback_(startWriteback && fd >= 0), consume_(consume), written_(written),
          seen_(seen), flusher_(fd) {
        if (fd_ >= 0) {
            const off_t at = ::lseek(fd_, 0, SEEK_CUR);
            offset_ = at > 0 ? at : 0;
        }
    }

    // `last`: the input's last bytes, which the Seer may see at once.
    void put(std::span<const std::uint8_t> out, bool last = false) {
        if (out.empty() || error_ != 0) return;
        if (fd_ < 0) {
            if (consume_) consume_(out);
            bytesOut_ += out.size();
            return;
        }
        if (const int err = writeAll(fd_, out.data(), out.size())) {
            error_ = err;
            return;
        }
        if (seen_) ticket_ = seen_.add(out, {}, last);
        if (writeback_) {
            if (::sync_file_range(fd_, offset_, off_t(out.size()), SYNC_FILE_RANGE_WRITE) != 0 &&
                errno != ESPIPE && errno != EINVAL) {
                error_ = errno;
                return;
            }
            if (const int err = flusher_.error()) {
                error_ = err;
                return;
            }
            sinceFlush_ += out.size();
            if (sinceFlush_ >= kFlushEvery) {
                flusher_.kick();
                sinceFlush_ = 0;
            }
        }
        offset_ += off_t(out.size());
        bytesOut_ += out.size();
        if (written_) written_(std::uint64_t(offset_));
    }

    // Lets a flush under way end, so that error() has its word.
    void finish() { flusher_.stop(); }
    // The ticket of the last bytes handed to the Seer.
    std::uint64_t ticket() const { return ticket_; }

    // The first failed write or flush; 0 while all went well.
    int error() const { return error_ != 0 ? error_ : flusher_.error(); }
    std::uint64_t bytesOut() const { return bytesOut_; }

private:
    int fd_;
    bool writeback_;
    const std::function<void(std::span<const std::uint8_t>)>& consume_;
    const std::function<void(std::uint64_t)>& written_;
    Seer& seen_;
    off_t offset_ = 0;
    int error_ = 0;
    std::uint64_t bytesOut_ = 0;
    static constexpr std::uint64_t kFlushEvery = 64u << 20;
    std::uint64_t sinceFlush_ = 0;
    std::uint64_t ticket_ = 0;
    Flusher flusher_;
};

}  // namespace

ChainResult runChain(LayerChain& chain, int inFd, int outFd, const ChainOptions& options) {
    constexpr std::size_t kReserve = LayerChain::kFinalReserve;
    const std::size_t chunkSize = std::max<std::size_t>(options.chunkSize, 4096) /
                                  LayerChain::kWholeAlign * LayerChain::kWholeAlign;
    const unsigned helpers = std::max(parallelThreads(), 1u);
    const std::size_t buffersMax = helpers + 2;
    if (!options.read) ::posix_fadvise(inFd, 0, 0, POSIX_FADV_SEQUENTIAL);

    // Declared before the crew, so the buffers outlive its threads.
    std::vector<std::unique_ptr<ChunkBuffer>> buffers;
    std::vector<ChunkBuffer*> spare;
    std::deque<ChunkBuffer*> inFlight;  // in input order; transformed unless final
    std::uint8_t carry[kReserve];
    std::size_t carried = 0;
    bool ended = false;
    Crew crew(chain);
    // Destroyed before the crew and the buffers: nothing is seen after them.
    Seer inSeer(options.inputSeen), outSeer(options.outputSeen);
    Output out(outFd, options.startWriteback, options.consume, options.written, outSeer);
    ChainResult result;
    auto cancelled = [&] { return options.cancel && options.cancel->load(); };

    // Reads the next chunk behind the bytes carried over. A chunk that fills
    // up is not the last: all but its last kReserve bytes go to the crew, and
    // those are carried into the next one.
    auto readNext = [&] {
        ChunkBuffer* chunk;
        if (!spare.empty()) {
            chunk = spare.back();
            spare.pop_back();
            // Its bytes written before are seen before they are overwritten.
            if (outSeer) outSeer.waitFor(chunk->seenTicket);
        } else {
            chunk = buffers.emplace_back(std::make_unique<ChunkBuffer>(chain.headroom(),
                                                                       kReserve + chunkSize)).get();
        }
        std::uint8_t* data = chunk->data();
        std::memcpy(data, carry, carried);
        const std::size_t n = options.read ? options.read(data + carried, chunkSize)
                                           : readChunk(inFd, data + carried, chunkSize, options.cancel);
        chunk->touched(data + carried + n);
        chunk->length = carried + n;
        chunk->bytesRead = n;
        chunk->final = n < chunkSize;
        if (!chunk->final) {
            carried = kReserve;
            std::memcpy(carry, data + chunk->length - kReserve, kReserve);
        }
        if (chunk->final) {
            ended = true;
            carried = 0;
            // Seen before the layers take it in place, on this thread.
            if (inSeer) chunk->seenTicket = inSeer.add({data + (chunk->length - n), n}, {}, true);
        } else if (inSeer) {
            // Seen before the crew transforms it in place.
            crew.expect(chunk);
            chunk->seenTicket = inSeer.add({data + (chunk->length - n), n}, [&crew, chunk] { crew.start(chunk); });
        } else {
            crew.submit(chunk);
        }
        inFlight.push_back(chunk);
    };

    try {
        for (;;) {
            while (!ended && buffers.size() - spare.size() < buffersMax) {
                if (cancelled()) throw ChainCancelled();
                readNext();
            }
            if (inFlight.empty()) break;
            ChunkBuffer* chunk = inFlight.front();
            inFlight.pop_front();
            if (chunk->final) {
                if (inSeer) inSeer.waitFor(chunk->seenTicket);
                // The end: what the layers held back, through their final blocks.
                const auto head = chain.push(chunk->data(), chunk->length);
                chunk->touched(chunk->data() + chunk->length);
                const auto tail = chain.finish();
                if (cancelled()) throw ChainCancelled();
                out.put(head, true);
                out.put(tail, true);
            } else {
                crew.waitFor(chunk);
                if (cancelled()) throw ChainCancelled();
                out.put(chunk->output);
            }
            if (out.error() && !options.continueAfterWriteError)
                throw ChainIoError(out.error(), false);
            result.bytesIn += chunk->bytesRead;
            chunk->seenTicket = out.ticket();
            spare.push_back(chunk);
            if (options.progress && !chunk->final) options.progress(result.bytesIn);
        }
    } catch (...) {
        // Nothing is seen while the buffers are wiped.
        inSeer.stop();
        outSeer.stop();
        // The crew drops what it has not begun; the buffers outlive it.
        chain.reset();
        secureZero(carry, sizeof carry);
        throw;
    }
    secureZero(carry, sizeof carry);
    // Every byte seen before the caller looks at what saw them.
    inSeer.drain();
    outSeer.drain();
    out.finish();
    if (out.error() && !options.continueAfterWriteError) throw ChainIoError(out.error(), false);
    result.bytesOut = out.bytesOut();
    result.writeError = out.error();
    if (options.progress) options.progress(result.bytesIn);
    return result;
}

}  // namespace qm::cipher
