#pragma once
// A result read back from the device (never from what the page cache or
// another program's mapping holds of it), through the layers the other way,
// and compared with the input as both stream: the proof an original needs
// before it may go. It runs on a thread of its own, either behind the pass
// that writes the result (written() as the pass goes, end() once it is
// done), so that by the end of the pass most of the result is checked, or
// after it (end() at once). A reader thread on each file keeps the disks
// busy while the layers run on the helper threads.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "cipher/layer_chain.h"
#include "cipher/read_ahead.h"

namespace qm {

class ReadBack {
public:
    // `inverse` undoes what made the result; both descriptors stay the
    // caller's and must outlive this.
    ReadBack(cipher::LayerChain inverse, int resultFd, int inputFd);
    ~ReadBack();  // stops, and waits for the thread
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;

    // The result's bytes written so far, complete.
    void written(std::uint64_t bytes) { written_.advance(bytes); }
    // The result is written whole (or given up): the rest can be read.
    void end() { written_.end(); }

    // The verdict once all is read: true when the result gives back the
    // input exactly. Meanwhile progress(bytes of the input matched) comes
    // every few moments; `cancel` ends the wait (cipher::ChainCancelled).
    bool wait(const std::function<void(std::uint64_t)>& progress, const std::atomic<bool>& cancel);

private:
    void run();

    cipher::LayerChain inverse_;
    int resultFd_, inputFd_;
    cipher::WrittenSoFar written_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> matched_{0};
    std::mutex m_;
    std::condition_variable finished_;
    bool done_ = false, same_ = false;
    std::thread thread_;
};

}  // namespace qm
