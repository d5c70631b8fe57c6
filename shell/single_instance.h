#pragma once
// One running copy per user. The first copy holds an exclusive flock on a lock
// file named after the application title ("TacOnlyOne" + title, the name
// every version of the program locks); the kernel drops the lock when the
// process ends in any way, so a killed copy never blocks the next start. The
// first copy also listens on a local socket beside the lock, through which a
// later start hands over the file it was given.
//
// Both ends talk only to a peer of the same user (SO_PEERCRED). The first
// copy never waits for a sender: it reads what has arrived and comes back, so
// a client that connects and says nothing cannot hold its event loop.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "shell/unique_fd.h"

namespace qm {

class SingleInstance {
  public:
    // folder: where the lock and socket live; empty picks defaultFolder().
    explicit SingleInstance(std::string title, std::string folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // $XDG_RUNTIME_DIR when it is a folder of this user with mode 0700, else
    // quillmark-instance (0700, ours) in the user's cache folder, never a
    // shared folder such as /tmp, where another user could take the name
    // first. Empty when neither can be had.
    static std::string defaultFolder();

    // Takes the lock. True when this copy is the first; false when another copy
    // holds it or the lock cannot be made (lastError() says which).
    bool acquire();
    bool isFirst() const { return lockFd_.get() >= 0; }
    // After a failed acquire(): true when another copy holds the lock, false
    // when the lock itself could not be made.
    bool anotherCopyRuns() const { return anotherCopy_; }

    // First copy: opens the hand-over socket (replacing a stale one, which only
    // the lock holder may do). Returns listenFd(), or -1.
    int listen();
    // The descriptor to watch: readable whenever the hand-over has something
    // to take (a new sender, or more of a message).
    int listenFd() const { return pollFd_.get(); }
    // The program is ending: later starts find nobody listening and wait for
    // the lock instead.
    void stopListening();

    // First copy: takes waiting senders and reads what they have sent, for up
    // to waitMs (0: only what has arrived). Returns a path once its sender has
    // the acknowledgement. A sender of another user, one that announces more
    // than a path may hold, and one that stays silent too long are dropped;
    // nothing a sender does escapes as an exception.
    std::optional<std::string> acceptHandOver(int waitMs = 0);

    // Second copy: gives path to the first copy. True once the first copy has
    // acknowledged it. Waits up to connectMs for the first copy to listen (it
    // takes the lock a moment before), then up to ackMs for its answer. A
    // socket served by another user is never sent the path.
    bool handOver(const std::string& path, int connectMs = 1000, int ackMs = 10000) const;

    const std::string& lockPath() const { return lockPath_; }
    const std::string& socketPath() const { return socketPath_; }
    const std::string& lastError() const { return lastError_; }

  private:
    // A sender being read.
    struct Sender {
        UniqueFd fd;
        std::chrono::steady_clock::time_point deadline;
        std::string received;  // the 4-byte length, then the path
    };
    void acceptSenders();
    // Reads what the sender has sent. True when it is done with: `path` is
    // set when its message was whole and acknowledged.
    bool readSender(Sender& sender, std::optional<std::string>& path);
    void dropSender(std::size_t index);
    std::optional<std::string> serveReady();

    std::string lockPath_;
    std::string socketPath_;
    std::string lastError_;
    UniqueFd lockFd_;
    UniqueFd socketFd_;
    UniqueFd pollFd_;
    std::vector<Sender> senders_;
    bool anotherCopy_ = false;
};

}  // namespace qm
