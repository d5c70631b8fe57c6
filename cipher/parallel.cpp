#include "cipher/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qm::cipher {
namespace {

unsigned defaultThreads() {
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(hw, 1u, 8u);
}

std::atomic<unsigned> g_threads{0};
thread_local bool t_serial = false;

// Helpers live for the whole process and sleep between jobs: a thread start
// per call would cost more than a megabyte of AES.
class Pool {
public:
    static Pool& instance() {
        static Pool pool;
        return pool;
    }

    // Runs job(i) for every i in [0, shares): the caller and `helpers` helper
    // threads take the next undone share until none is left, so a thread
    // slowed by other work on the machine simply does fewer. Only one caller
    // at a time uses the helpers; a second one runs everything itself.
    void run(unsigned shares, unsigned helpers, const std::function<void(unsigned)>& job) {
        std::unique_lock busy(busy_, std::try_to_lock);
        if (!busy.owns_lock()) {
            for (unsigned i = 0; i < shares; ++i) job(i);
            return;
        }
        ensureHelpers(helpers);
        std::unique_lock lock(m_);
        job_ = &job;
        shares_ = shares;
        next_ = 0;
        pending_ = shares;
        ++generation_;
        wake_.notify_all();
        takeShares(lock);
        done_.wait(lock, [&] { return pending_ == 0; });
        job_ = nullptr;
    }

    ~Pool() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : helpers_) t.join();
    }

private:
    void ensureHelpers(unsigned n) {
        while (helpers_.size() < n) helpers_.emplace_back([this] { loop(); });
    }

    void loop() {
        std::uint64_t seen = 0;
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || (generation_ != seen && next_ < shares_); });
            if (stop_) return;
            seen = generation_;
            takeShares(lock);
        }
    }

    // Called with m_ held; runs shares without it until none is left.
    void takeShares(std::unique_lock<std::mutex>& lock) {
        while (next_ < shares_) {
            const unsigned i = next_++;
            const auto* job = job_;
            lock.unlock();
            (*job)(i);
            lock.lock();
            if (--pending_ == 0) done_.notify_all();
        }
    }

    std::mutex busy_;
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> helpers_;
    const std::function<void(unsigned)>* job_ = nullptr;
    unsigned shares_ = 0, next_ = 0, pending_ = 0;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
};

}  // namespace

SerialOnThisThread::SerialOnThisThread() : before_(t_serial) { t_serial = true; }
SerialOnThisThread::~SerialOnThisThread() { t_serial = before_; }

unsigned parallelThreads() {
    const unsigned n = g_threads.load();
    return n ? n : defaultThreads();
}

void setParallelThreads(unsigned n) { g_threads.store(std::min(n, 8u)); }

void parallelFor(std::size_t count, std::size_t granule, std::size_t minShare,
                 const std::function<void(std::size_t, std::size_t)>& fn) {
    granule = std::max<std::size_t>(granule, 1);
    const unsigned threads = t_serial ? 1 : parallelThreads();
    // A few shares per thread, so that the threads even out among themselves.
    std::size_t shares = std::min<std::size_t>(std::size_t(threads) * 4,
                                               count / std::max<std::size_t>(minShare, 1));
    if (threads <= 1 || shares <= 1) {
        if (count > 0) fn(0, count);
        return;
    }
    // Equal shares rounded up to the granule; the last one takes the rest.
    const std::size_t per = ((count + shares - 1) / shares + granule - 1) / granule * granule;
    shares = (count + per - 1) / per;
    Pool::instance().run(unsigned(shares), threads - 1, [&](unsigned i) {
        const std::size_t begin = std::size_t(i) * per;
        fn(begin, std::min(count, begin + per));
    });
}

}  // namespace qm::cipher
