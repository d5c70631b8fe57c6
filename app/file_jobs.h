#pragma once
// The desktop's work as jobs: a list of files for the road, the view that
// shows its log and progress, and what to do at its end. One job runs at a
// time, in the order they came; the desktop runs them on a worker thread
// (FileRunner), tests and headless callers at once on their own
// (InlineFileJobs).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/pipeline.h"

namespace qm {

enum class Direction { ByName, Encrypt, Decrypt };

struct JobEnd {
    std::vector<FileResult> results;  // of the files that ended, in order
    std::string error;                // the error that ended the job, if any
    std::string failedPath;           // the file it ended; empty when refused before the first
};

struct FileJob {
    std::vector<std::string> files;
    // The caller's words for the lines it words differently.
    RunWording wording;
    // The file named on the program's command line, which its start runs
    // before the drops that wait for it.
    bool startupFile = false;
    // Encrypt or Decrypt: one file, whatever its name.
    Direction direction = Direction::ByName;
    // Where lines and progress go; lives longer than the job.
    ProgressLog* view = nullptr;
    // Handed over by another start: still run when the program ends after a
    // command-line file (see FileJobs::dropWaiting).
    bool handedOver = false;
    // Just before the job runs: false leaves it out (secure mode came on).
    std::function<bool()> stillWanted;
    // At its end, on the thread that submitted it. An exception it throws is
    // the caller's error to show.
    std::function<void(const JobEnd&)> onEnd;
};

class FileJobs {
public:
    virtual ~FileJobs() = default;
    // Runs the job when those before it have ended.
    virtual void submit(FileJob job) = 0;
    // A job runs or waits.
    virtual bool busy() const = 0;
    // Asks the running job's file to stop (it ends as Cancelled).
    virtual void cancel() = 0;
    // Forgets the waiting jobs (all, or all but the handed-over ones).
    virtual void dropWaiting(bool keepHandedOver) = 0;
};

// Runs one job's files on `pipeline`, telling `view` (the job's, or a
// stand-in that carries its calls to another thread). Errors end up in the
// JobEnd, never thrown.
JobEnd runFileJob(FilePipeline& pipeline, const FileJob& job, ProgressLog& view);

// At once, on the calling thread.
class InlineFileJobs : public FileJobs {
public:
    explicit InlineFileJobs(FilePipeline& pipeline) : pipeline_(pipeline) {}
    void submit(FileJob job) override;
    bool busy() const override { return false; }
    void cancel() override { pipeline_.requestCancel(); }
    void dropWaiting(bool) override {}

private:
    FilePipeline& pipeline_;
};

}  // namespace qm
