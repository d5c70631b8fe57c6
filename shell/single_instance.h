#pragma once
// One running copy per user. The first copy holds an exclusive flock on a lock
// file named after the application title; the kernel drops the lock when the
// process ends in any way, so a killed copy never blocks the next start. The
// first copy also listens on a local socket beside the lock, through which a
// later start hands over the file it was given.

#include <optional>
#include <string>

namespace qm {

class TacOnlyOne {
  public:
    // folder: where the lock and socket live; empty picks DefaultFolder().
    explicit TacOnlyOne(std::string title, std::string folder = {});
    ~TacOnlyOne();
    TacOnlyOne(const TacOnlyOne&) = delete;
    TacOnlyOne& operator=(const TacOnlyOne&) = delete;

    // $XDG_RUNTIME_DIR when it is a folder, else a private folder (0700, ours)
    // in the temporary folder. Empty when neither can be had.
    static std::string DefaultFolder();

    // Takes the lock. True when this copy is the first; false when another copy
    // holds it or the lock cannot be made (LastError says which).
    bool Acquire();
    bool IsFirst() const { return lockFd_ >= 0; }
    // After a failed Acquire: true when another copy holds the lock, false
    // when the lock itself could not be made.
    bool AnotherCopyRuns() const { return anotherCopy_; }

    // First copy: opens the hand-over socket (replacing a stale one, which only
    // the lock holder may do). Returns the listening descriptor, or -1.
    int Listen();
    int ListenFd() const { return listenFd_; }
    // The program is ending: later starts find nobody listening and wait for
    // the lock instead.
    void StopListening();

    // First copy, when ListenFd() is readable: takes one waiting connection,
    // reads the path it hands over and acknowledges it. Nullopt when nothing
    // usable arrived within timeoutMs.
    std::optional<std::string> AcceptHandOver(int timeoutMs = 1000);

    // Second copy: gives path to the first copy. True once the first copy has
    // acknowledged it. Waits up to connectMs for the first copy to listen (it
    // takes the lock a moment before), then up to ackMs for its answer.
    bool HandOver(const std::string& path, int connectMs = 1000, int ackMs = 10000) const;

    const std::string& LockPath() const { return lockPath_; }
    const std::string& SocketPath() const { return socketPath_; }
    const std::string& LastError() const { return lastError_; }

  private:
    std::string lockPath_;
    std::string socketPath_;
    std::string lastError_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    bool anotherCopy_ = false;
};

}  // namespace qm
