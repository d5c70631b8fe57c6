#include "cipher/parallel.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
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
thread_local bool t_helper = false;

// Helpers live for the whole process and sleep between jobs: a thread start
// per call would cost more than a megabyte of AES.
class Pool {
public:
    static Pool& instance() {
        static Pool pool;
        return pool;
    }

    void post(std::function<void()> job) {
        std::lock_guard lock(m_);
        const std::size_t want = std::max(parallelThreads(), 1u);
        while (helpers_.size() < want) helpers_.emplace_back([this] { loop(); });
        queue_.push_back(std::move(job));
        wake_.notify_one();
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
    void loop() {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
        t_helper = true;
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            auto job = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex m_;
    std::condition_variable wake_;
    std::vector<std::thread> helpers_;
    std::deque<std::function<void()>> queue_;
    bool stop_ = false;
};

// The shares of one parallelFor. A helper that comes late finds none left
// and leaves without touching the caller's function, which may be gone.
struct Shares {
    std::mutex m;
    std::condition_variable done;
    const std::function<void(unsigned)>* job = nullptr;
    unsigned count = 0, next = 0, running = 0;

    // Takes the next undone share until none is left, so a thread slowed by
    // other work on the machine simply does fewer.
    void take() {
        std::unique_lock lock(m);
        while (next < count) {
            const unsigned i = next++;
            ++running;
            lock.unlock();
            (*job)(i);
            lock.lock();
            if (--running == 0 && next == count) done.notify_all();
        }
    }
};

}  // namespace

void runOnHelper(std::function<void()> job) { Pool::instance().post(std::move(job)); }

unsigned parallelThreads() {
    const unsigned n = g_threads.load();
    return n ? n : defaultThreads();
}

void setParallelThreads(unsigned n) { g_threads.store(std::min(n, 8u)); }

void parallelFor(std::size_t count, std::size_t granule, std::size_t minShare,
                 const std::function<void(std::size_t, std::size_t)>& fn) {
    granule = std::max<std::size_t>(granule, 1);
    const unsigned threads = t_helper ? 1 : parallelThreads();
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
    const std::function<void(unsigned)> job = [&](unsigned i) {
        const std::size_t begin = std::size_t(i) * per;
        fn(begin, std::min(count, begin + per));
    };
    auto state = std::make_shared<Shares>();
    state->job = &job;
    state->count = unsigned(shares);
    for (unsigned h = 1; h < std::min<std::size_t>(threads, shares); ++h)
        runOnHelper([state] { state->take(); });
    state->take();
    std::unique_lock lock(state->m);
    state->done.wait(lock, [&] { return state->running == 0; });
}

}  // namespace qm::cipher
