#pragma once
// The desktop's jobs on a worker thread, so that the windows, the tray menu
// and the drop target answer while a file runs. The worker reads the
// settings as they were when its job began (a copy: the settings dialog may
// change them meanwhile), asks a person through the GUI thread (the folder
// prompt), and sends its log lines, progress and end back as queued calls,
// in the order they happened. A cancelled job asks nobody anything more.

#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/file_jobs.h"
#include "settings/settings.h"

namespace qm {

class Prompts;

class FileRunner : public QObject, public FileJobs {
    Q_OBJECT
public:
    // Each job reads `settings` as it begins; prompts are answered on the
    // thread that makes the runner.
    FileRunner(const Settings& settings, Prompts& prompts, QObject* parent = nullptr);
    ~FileRunner() override;
    // At the end: forgets what waits, stops the running file and waits for
    // it; nothing more is heard of it.
    void stop();

    void submit(FileJob job) override;
    bool busy() const override { return running() || !waiting_.empty(); }
    void cancel() override;
    void dropWaiting(bool keepHandedOver) override;

    bool running() const { return current_.has_value(); }
    // The running job waits for a person's answer (the folder prompt).
    bool asking() const;
    std::size_t waiting() const { return waiting_.size(); }

    // For options (not while a job runs).
    FilePipeline& pipeline() { return *pipeline_; }

    // Nothing runs or waits any more.
    std::function<void()> onIdle;
    // An error a job's end raised (see FileJob::onEnd).
    std::function<void(const std::string& message)> onError;

private:
    class GuiPrompts;
    class ViewProxy;
    void startNext();
    void ended(JobEnd end);

    const Settings& settings_;
    Settings snapshot_;
    std::unique_ptr<GuiPrompts> prompts_;
    std::unique_ptr<FilePipeline> pipeline_;
    std::deque<FileJob> waiting_;
    std::optional<FileJob> current_;
    std::thread worker_;
};

}  // namespace qm
