/*
 * Runs the inverse layer chain on a thread of its own. It reads the result through a ReadAhead
 * gated by written_, so it never reads past the bytes reported written, and compares each decoded
 * span with the input read alongside. The thread publishes its verdict under m_, and wait polls
 * for it every 50 ms while reporting matched_. The destructor sets stop_ and ends written_ before
 * the join, so a reader blocked on bytes not yet written wakes up.
 */
#include "app/read_back.h"

#include <chrono>
#include <exception>
#include <span>

namespace qm {

ReadBack::ReadBack(cipher::LayerChain inverse, int resultFd, int inputFd)
    : inverse_(std::move(inverse)), resultFd_(resultFd), inputFd_(inputFd) {
    thread_ = std::thread([this] { run(); });
}

ReadBack::~ReadBack() {
    stop_ = true;
    written_.end();
    thread_.join();
}

void ReadBack::run() {
    bool same = true;
    try {
        cipher::ReadAhead back(resultFd_, true, &stop_, &written_);
        cipher::ReadAhead original(inputFd_, false, &stop_);
        cipher::ChainOptions options;
        options.cancel = &stop_;
        options.read = [&](std::uint8_t* to, std::size_t n) { return back.read(to, n); };
        options.consume = [&](std::span<const std::uint8_t> out) {
            // matches is called before the && with the earlier verdict, so the input keeps pace
            // with every span even after a mismatch.
            same = original.matches(out) && same;
            matched_ += out.size();
        };
        cipher::runChain(inverse_, -1, -1, options);
        // Nothing of the input may be left over.
        std::uint8_t extra = 0;
        // An input longer than what the result decodes to is a mismatch too.
        same = same && original.read(&extra, 1) == 0;
    } catch (const std::exception&) {
        // A read that failed, a final block that does not decrypt, a stop.
        same = false;
    }
    {
        std::lock_guard lock(m_);
        done_ = true;
        same_ = same;
    }
    finished_.notify_all();
}

bool ReadBack::wait(const std::function<void(std::uint64_t)>& progress, const std::atomic<bool>& cancel) {
    std::unique_lock lock(m_);
    while (!finished_.wait_for(lock, std::chrono::milliseconds(50), [&] { return done_; })) {
        if (cancel.load()) {
            stop_ = true;
            throw cipher::ChainCancelled();
        }
        lock.unlock();
        if (progress) progress(matched_.load());
        lock.lock();
    }
    // A cancel that comes just as the thread finished still wins over the verdict.
    if (cancel.load()) throw cipher::ChainCancelled();
    return same_;
}

}  // namespace qm
