#pragma once
// One running copy per user. The first copy holds an exclusive flock on a lock
// file named after the application title ("TacOnlyOne" + title, the name
// every version of the program locks); the kernel drops the lock when the
// process ends in any way, so a killed copy never blocks the next start. The
// first copy also listens on a local socket beside the lock, through which a
// later start hands over the file it was given.

#include <optional>
#include <string>

namespace qm {

class SingleInstance {
  public:
    // folder: where the lock and socket live; empty picks defaultFolder().
    explicit SingleInstance(std::string title, std::string folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // $XDG_RUNTIME_DIR when it is a folder, else a private folder (0700, ours)
    // in the temporary folder. Empty when neither can be had.
    static std::string defaultFolder();

    // Takes the lock. True when this copy is the first; false when another copy
    // holds it or the lock cannot be made (lastError() says which).
    bool acquire();
    bool isFirst() const { return lockFd_ >= 0; }
    // After a failed acquire(): true when another copy holds the lock, false
    // when the lock itself could not be made.
    bool anotherCopyRuns() const { return anotherCopy_; }

    // First copy: opens the hand-over socket (replacing a stale one, which only
    // the lock holder may do). Returns the listening descriptor, or -1.
    int listen();
    int listenFd() const { return listenFd_; }
    // The program is ending: later starts find nobody listening and wait for
    // the lock instead.
    void stopListening();

    // First copy, when listenFd() is readable: takes one waiting connection,
    // reads the path it hands over and acknowledges it. Nullopt when nothing
    // usable arrived within timeoutMs.
    std::optional<std::string> acceptHandOver(int timeoutMs = 1000);

    // Second copy: gives path to the first copy. True once the first copy has
    // acknowledged it. Waits up to connectMs for the first copy to listen (it
    // takes the lock a moment before), then up to ackMs for its answer.
    bool handOver(const std::string& path, int connectMs = 1000, int ackMs = 10000) const;

    const std::string& lockPath() const { return lockPath_; }
    const std::string& socketPath() const { return socketPath_; }
    const std::string& lastError() const { return lastError_; }

  private:
    std::string lockPath_;
    std::string socketPath_;
    std::string lastError_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    bool anotherCopy_ = false;
};

}  // namespace qm
