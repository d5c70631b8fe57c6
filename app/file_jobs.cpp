#include "app/file_jobs.h"

#include <exception>

namespace qm {

namespace {
// Lines go nowhere for a job without a view.
class NoView : public ProgressLog {
public:
    void clear() override {}
    void add(const std::string&) override {}
};
}  // namespace

JobEnd runFileJob(FilePipeline& pipeline, const FileJob& job, ProgressLog& view) {
    JobEnd end;
    std::string current;
    pipeline.onFileStart = [&](const std::string& path) {
        current = path;
        view.fileStarted(path);
    };
    pipeline.onFileEnd = [&](const FileResult& result) {
        current.clear();
        end.results.push_back(result);
        view.fileEnded(result);
    };
    pipeline.onProgress = [&](std::uint64_t done, std::uint64_t total) {
        view.progress(done, total);
    };
    try {
        if (job.direction == Direction::ByName) {
            // As returned, not as each file ended: a result whose flush failed
            // at the end of the list is reported failed.
            end.results = pipeline.processList(job.files, view, job.wording);
        } else {
            const bool decrypt = job.direction == Direction::Decrypt;
            const std::string& path = job.files.at(0);
            end.results = {decrypt ? pipeline.decryptFile(path, view, job.wording)
                                   : pipeline.encryptFile(path, view, job.wording)};
        }
    } catch (const std::exception& e) {
        end.error = e.what();
        end.failedPath = current;
    }
    pipeline.onFileStart = nullptr;
    pipeline.onFileEnd = nullptr;
    pipeline.onProgress = nullptr;
    return end;
}

void InlineFileJobs::submit(FileJob job) {
    if (job.stillWanted && !job.stillWanted()) return;
    NoView none;
    const JobEnd end = runFileJob(pipeline_, job, job.view ? *job.view : none);
    if (job.onEnd) job.onEnd(end);
}

}  // namespace qm
