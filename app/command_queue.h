#pragma once
// Commands of the desktop program run one at a time. A drop, a handed-over
// file or a menu command that arrives while another one is still running
// (its modal dialogs and progress keep the event loop alive) waits here and
// runs, in order of arrival, once the program is free again.

#include <deque>
#include <functional>
#include <utility>

namespace qm {

class CommandQueue {
public:
    // Something else may hold the program too (a run of another window).
    std::function<bool()> externallyBusy;

    bool busy() const { return holds_ > 0 || (externallyBusy && externallyBusy()); }
    std::size_t waiting() const { return waiting_.size(); }

    // Runs the command now when the program is free, else queues it. A kept
    // command survives clear(true).
    void post(std::function<void()> command, bool keep = false) {
        waiting_.push_back({std::move(command), keep});
        drain();
    }

    // Keeps queued commands waiting until the matching release (start-up).
    void hold() { ++holds_; }
    void release() {
        if (holds_ > 0) --holds_;
        drain();
    }

    // Runs waiting commands while the program is free; call again when an
    // outside run has ended.
    void drain() {
        while (!busy() && !waiting_.empty()) {
            auto command = std::move(waiting_.front().command);
            waiting_.pop_front();
            hold();
            struct Unhold {
                CommandQueue* queue;
                ~Unhold() { --queue->holds_; }
            } unhold{this};
            command();
        }
    }

    // Drops what waits (all of it, or all but the kept commands).
    void clear(bool keepKept = false) {
        std::erase_if(waiting_, [keepKept](const Entry& e) { return !(keepKept && e.keep); });
    }

private:
    struct Entry {
        std::function<void()> command;
        bool keep;
    };
    int holds_ = 0;
    std::deque<Entry> waiting_;
};

}  // namespace qm
