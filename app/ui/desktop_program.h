#pragma once
// The desktop program as a whole: the program core (settings, the road, the
// order of work) and its windows, created once and living until it ends, the start-up sequence and end procedure wired to them, files
// handed over by later starts, and the end on SIGTERM, SIGINT and SIGHUP
// (those the caller did not ignore).

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_actions.h"
#include "app/pipeline.h"
#include "shell/ui/qt_prompts.h"
#include "shell/window_placement.h"

class QSocketNotifier;

namespace qm {

class AboutDialog;
class LogWindow;
class DropTargetWindow;
class EndProcedure;
class FileAdminWindow;
class ProgramCore;
class ProgressWindow;
class SettingsDialogWindows;
class SettingsDialogs;
class SingleInstance;
class StartupSequence;

class DesktopProgram : public QObject, public MainWindowActions {
    Q_OBJECT
public:
    // singleInstance holds the lock (and listens, when it could) already.
    // arguments: the command line's, without the program's name.
    DesktopProgram(SingleInstance& singleInstance, std::vector<std::string> arguments,
                   std::string placementFile = PlacementFile::defaultPath());
    ~DesktopProgram() override;

    // MainWindowActions, for the start-up sequence and the end procedure.
    void showPassphraseSetup() override;
    void setSecureMode(bool on) override;
    void minimize() override;
    void terminate() override;

    // Files this start was given with --drop: one drop once start-up is over.
    void dropFiles(const std::vector<std::string>& files);

private:
    void acceptHandOver();
    void endOnSignal();

    // The progress log the start-up sequence gets before the progress
    // window exists.
    class LateLog : public ProgressLog {
    public:
        ProgressLog* target = nullptr;
        void clear() override {
            if (target) target->clear();
        }
        void add(const std::string& line) override {
            if (target) target->add(line);
        }
        void fileStarted(const std::string& path) override {
            if (target) target->fileStarted(path);
        }
        void fileEnded(const FileResult& result) override {
            if (target) target->fileEnded(result);
        }
        void progress(std::uint64_t done, std::uint64_t total) override {
            if (target) target->progress(done, total);
        }
    } log_;

    QtPrompts prompts_;
    PlacementFile placementFile_;
    SingleInstance& singleInstance_;
    std::unique_ptr<ProgramCore> core_;
    std::unique_ptr<DropTargetWindow> dropTarget_;
    std::unique_ptr<EndProcedure> end_;
    std::unique_ptr<StartupSequence> startup_;
    std::unique_ptr<SettingsDialogWindows> dialogWindows_;
    std::unique_ptr<SettingsDialogs> settingsDialogs_;
    std::unique_ptr<FileAdminWindow> fileAdmin_;
    std::unique_ptr<ProgressWindow> progress_;
    std::unique_ptr<AboutDialog> about_;
    std::unique_ptr<LogWindow> logWindow_;
    bool firstSetup_ = false;  // this start set up the passphrases
    QSocketNotifier* handOver_ = nullptr;
    QSocketNotifier* endSignals_ = nullptr;
};

}  // namespace qm
