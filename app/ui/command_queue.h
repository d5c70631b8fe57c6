#pragma once
// Commands of the desktop program run one at a time. A drop, a handed-over
// file or a menu command that arrives while another one is still running
// (its modal dialogs and progress keep the event loop alive) waits here and
// runs, in order of arrival, once the program is free again. No Qt here.

#include <deque>
#include <functional>
#include <utility>

namespace qm {

class TCommandQueue {
  public:
    // Something else may hold the program too (a run of another window).
    std::function<bool()> ExternallyBusy;

    bool Busy() const { return holds_ > 0 || (ExternallyBusy && ExternallyBusy()); }
    std::size_t Waiting() const { return waiting_.size(); }

    // Runs the command now when the program is free, else queues it. A kept
    // command survives Clear(true).
    void Post(std::function<void()> command, bool keep = false) {
        waiting_.push_back({std::move(command), keep});
        Drain();
    }

    // Keeps queued commands waiting until the matching Release (start-up).
    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0) --holds_;
        Drain();
    }

    // Runs waiting commands while the program is free; call again when an
    // outside run has ended.
    void Drain() {
        while (!Busy() && !waiting_.empty()) {
            auto command = std::move(waiting_.front().command);
            waiting_.pop_front();
            Hold();
            struct Unhold {
                TCommandQueue* q;
                ~Unhold() { --q->holds_; }
            } unhold{this};
            command();
        }
    }

    // Drops what waits (all of it, or all but the kept commands).
    void Clear(bool keepKept = false) {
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
