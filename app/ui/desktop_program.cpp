#include "app/ui/desktop_program.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <iostream>
#include <utility>

#include "app/end_procedure.h"
#include "app/end_signals.h"
#include "app/startup_sequence.h"
#include "app/ui/about_dialog.h"
#include "app/ui/drop_target_window.h"
#include "app/ui/file_admin_window.h"
#include "app/ui/log_window.h"
#include "app/ui/program_core.h"
#include "app/ui/progress_window.h"
#include "app/ui/window_texts.h"
#include "settings/settings_dialogs.h"
#include "settings/ui/settings_dialog_windows.h"
#include "shell/single_instance.h"
#include "shell/ui/accessible_roles.h"
#include "shell/ui/window_placement_tracker.h"

namespace qm {

namespace {
// Shown, above the program's other windows and with the keyboard.
void bringForward(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}
}  // namespace

DesktopProgram::DesktopProgram(SingleInstance& singleInstance, std::vector<std::string> arguments,
                               std::string placementFile)
    : placementFile_(std::move(placementFile)), singleInstance_(singleInstance) {
    installAccessibleRoles();
    core_ = std::make_unique<ProgramCore>(prompts_);
    dropTarget_ = std::make_unique<DropTargetWindow>(*core_, placementFile_);
    prompts_.setOwner(dropTarget_.get());
    ProgramState& state = core_->state();
    end_ = std::make_unique<EndProcedure>(state, prompts_, *this);
    startup_ = std::make_unique<StartupSequence>(state, *end_, *core_, log_, prompts_, *this,
                                                 std::move(arguments));
    startup_->mainWindowCreated();

    dialogWindows_ = std::make_unique<SettingsDialogWindows>(
        dropTarget_.get(), QString::fromUtf8(window_text::kApplicationTitle));
    settingsDialogs_ = std::make_unique<SettingsDialogs>(state.settings, state.autostart,
                                                         prompts_, *end_, *dialogWindows_);
    // Every window of the program belongs to the drop target: the desktop
    // stacks a window above the one it belongs to, so none opens under the
    // square, which stays above other programs' windows. Its own window is
    // made now, so that windows opened before it first shows belong to it.
    (void)dropTarget_->winId();
    fileAdmin_ = std::make_unique<FileAdminWindow>(*core_, prompts_, &placementFile_,
                                                   dropTarget_.get());
    progress_ = std::make_unique<ProgressWindow>(dropTarget_.get());
    log_.target = progress_.get();
    core_->setProgressWindow(progress_.get());
    about_ = std::make_unique<AboutDialog>(dropTarget_.get());
    logWindow_ = std::make_unique<LogWindow>(dropTarget_.get());

    core_->startup = [this] { startup_->run(); };
    core_->notify = [this](const DropReport& report) { return dropTarget_->notify(report); };
    core_->stopHandOver = [this] {
        if (handOver_) handOver_->setEnabled(false);
        singleInstance_.stopListening();
    };
    DropTargetWindow::Handlers& on = dropTarget_->handlers();
    on.fileAdministration = [this] { bringForward(fileAdmin_.get()); };
    // While a settings window is open, the commands that would ask or
    // change what it shows bring it forward instead.
    auto unlessSettingsOpen = [this](std::function<void()> command) {
        return [this, command = std::move(command)] {
            if (QWidget* open = dialogWindows_->openWindow())
                bringForward(open);
            else
                command();
        };
    };
    on.programSettings = unlessSettingsOpen([this] { settingsDialogs_->programSettings.open(); });
    on.secureProgram = unlessSettingsOpen([this] { settingsDialogs_->secureProgram(); });
    on.releaseProgram =
        unlessSettingsOpen([this] { settingsDialogs_->releaseProgram(core_->secureMode()); });
    // Beside the other windows, as the settings are: nothing waits for it.
    on.about = [this] { bringForward(about_.get()); };
    on.dropLog = [this] {
        logWindow_->setLines(progress_->dropLog());
        bringForward(logWindow_.get());
    };
    on.endProgram = unlessSettingsOpen([this] { end_->endProgram(); });

    if (singleInstance_.listenFd() >= 0) {
        handOver_ = new QSocketNotifier(singleInstance_.listenFd(), QSocketNotifier::Read, this);
        connect(handOver_, &QSocketNotifier::activated, this, &DesktopProgram::acceptHandOver);
    }
    // While the windows still stand as the person left them.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { dropTarget_->savePlacementAtEnd(); });
    endSignals_ = new QSocketNotifier(end_signals::install(), QSocketNotifier::Read, this);
    connect(endSignals_, &QSocketNotifier::activated, this, &DesktopProgram::endOnSignal);
}

DesktopProgram::~DesktopProgram() {
    if (dropTarget_) end_->mainWindowDestroying();
    // Before the windows its file reports to.
    core_->runner().stop();
    // Windows go in the reverse of their making; the settings dialogs' logic
    // (which their windows point into) outlives the windows' owner.
    logWindow_.reset();
    about_.reset();
    progress_.reset();
    fileAdmin_.reset();
    dropTarget_.reset();
    settingsDialogs_.reset();
    dialogWindows_.reset();
    startup_.reset();
    end_.reset();
    core_.reset();
}

void DesktopProgram::dropFiles(const std::vector<std::string>& files) {
    core_->handOverFiles(files);
}

void DesktopProgram::acceptHandOver() {
    std::optional<std::string> path = singleInstance_.acceptHandOver();
    if (!path) return;
    // A later start without a file: the person is looking for the program.
    const std::string show = window_text::kShowDropTargetRequest;
    if (path->rfind(show, 0) == 0 && (path->size() == show.size() || (*path)[show.size()] == '\n')) {
        // Its activation token, if any, is what lets a Wayland compositor
        // raise the square for it; Qt takes it from the environment.
        if (path->size() > show.size())
            qputenv(window_text::kActivationTokenVariable,
                    QByteArray::fromStdString(path->substr(show.size() + 1)));
        dropTarget_->showDropTarget();
    } else {
        core_->handOverFiles({*path});
    }
}

void DesktopProgram::endOnSignal() {
    if (end_signals::take() == 0 || core_->terminating()) return;
    // Not queued behind a dialog that waits for a person: the session may be
    // ending, and the settings file must be sealed before it does.
    try {
        end_->endProgram();
    } catch (const std::exception& e) {
        std::cerr << window_text::kRemark << e.what() << "\n";
        prompts_.messageBox(e.what(), window_text::kApplicationTitle, MsgIcon::Error, MsgButtons::Ok);
    }
}

void DesktopProgram::showPassphraseSetup() {
    firstSetup_ = true;
    settingsDialogs_->passphraseSetup.open();
}

void DesktopProgram::setSecureMode(bool on) { core_->setSecureMode(on); }

void DesktopProgram::minimize() { dropTarget_->minimizeToTray(std::exchange(firstSetup_, false)); }

void DesktopProgram::terminate() { core_->terminate(); }

}  // namespace qm
