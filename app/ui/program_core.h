#pragma once
// The desktop program apart from its windows: the settings state, the road
// its files take (on a worker thread), and the order of its work. Windows
// are views: they send requests here and show what comes back.
//
// Nothing runs before the start-up sequence has finished: drops and files
// handed over meanwhile wait, and the person is told so, as for a drop that
// arrives while another job runs. At the end of a drop a notice says what was
// done and where, or what went wrong.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "app/drop_report.h"
#include "app/file_jobs.h"
#include "app/program_state.h"
#include "app/ui/file_runner.h"

class QTimer;

namespace qm {

class ProgressWindow;
class Prompts;

class ProgramCore : public QObject, public FileJobs {
    Q_OBJECT
public:
    explicit ProgramCore(Prompts& prompts, QObject* parent = nullptr);
    ~ProgramCore() override;

    ProgramState& state() { return state_; }
    Prompts& prompts() { return prompts_; }
    FileRunner& runner() { return runner_; }

    // The start-up sequence, run once from the event loop shortly after the
    // program is made; jobs that came meanwhile run after it.
    std::function<void()> startup;
    bool started() const { return started_; }
    QTimer* startupTimer() const { return startupTimer_; }

    // Where drops and command-line files show their log and progress.
    void setProgressWindow(ProgressWindow* window);

    // Shows a notice; false when nothing could show it.
    std::function<bool(const DropReport& report)> notify;
    // No more files from other starts (the end).
    std::function<void()> stopHandOver;
    // Ends the event loop at the end; a test's stays usable.
    std::function<void()> endEventLoop;

    // FileJobs: the program's queue (command-line file, File Administration).
    void submit(FileJob job) override;
    bool busy() const override { return runner_.busy() || !held_.empty(); }
    void cancel() override { runner_.cancel(); }
    void dropWaiting(bool keepHandedOver) override;

    // Files dropped on the square, or handed over by another start (one
    // file-manager action is one drop). Refused in secure mode.
    void dropFiles(const std::vector<std::string>& files);
    void handOverFiles(const std::vector<std::string>& files);

    bool secureMode() const { return secureMode_; }
    void setSecureMode(bool on);
    // Files not processed as secure mode is on: a remark on stderr and a
    // notice (a message box where no notice shows).
    void refuseInSecureMode(const std::vector<std::string>& files);
    // A drop whose files could not be read: said as a refusal is.
    void dropLost();

    // Runs a command, showing any error it raises.
    void guarded(const std::function<void()>& command);
    // The same once the start-up sequence has run (a menu command: nothing
    // may change the settings before they are unsealed and the master
    // password checked). Dropped when the program ends first.
    void whenStarted(std::function<void()> command);
    void showError(const std::string& message);

    // Stops everything further; the file running stops (its input kept) and
    // the event loop ends once it has. After a command-line file the files
    // other starts handed over meanwhile still run first.
    void terminate();
    bool terminating() const { return terminating_; }

signals:
    void secureModeChanged(bool on);

private:
    void runStartup();
    void submitDrop(const std::vector<std::string>& files, bool handedOver);
    void dropEnded(const std::vector<std::string>& files, const JobEnd& end);
    void reportDrop(const DropOutcome& drop);
    void finishWhenIdle();

    Prompts& prompts_;
    ProgramState state_;
    FileRunner runner_;
    ProgressWindow* progress_ = nullptr;
    QTimer* startupTimer_;
    std::vector<FileJob> held_;  // until the start-up sequence has run
    std::vector<std::function<void()>> heldCommands_;
    bool started_ = false;
    bool inStartup_ = false;
    bool ranCommandLineFile_ = false;
    bool secureMode_ = false;
    bool terminating_ = false;
    bool endAfterQueue_ = false;
    bool finished_ = false;
};

}  // namespace qm
