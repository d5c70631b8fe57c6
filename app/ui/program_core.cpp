#include "app/ui/program_core.h"

#include <QCoreApplication>
#include <QTimer>
#include <iostream>
#include <utility>

#include "app/ui/progress_window.h"
#include "app/ui/window_texts.h"
#include "shell/prompts.h"
#include "shell/translation.h"

namespace qm {

using namespace window_text;

namespace {
// The start-up sequence runs this long after the program is made.
constexpr int kStartupDelayMs = 50;

}  // namespace

ProgramCore::ProgramCore(Prompts& prompts, QObject* parent)
    : QObject(parent), prompts_(prompts), runner_(state_.settings, prompts, this) {
    runner_.onIdle = [this] {
        if (terminating_) finishWhenIdle();
    };
    runner_.onError = [this](const std::string& message) {
        showError(message);
        if (progress_ && !runner_.running()) progress_->hide();
    };
    // exit, not quit: quit would first try to close every window, and a
    // dialog's close runs its Cancel.
    endEventLoop = [] { QCoreApplication::exit(0); };
    state_.linkAutostart();

    startupTimer_ = new QTimer(this);
    startupTimer_->setObjectName(QString::fromUtf8(kStartupTimerName));
    startupTimer_->setInterval(kStartupDelayMs);
    startupTimer_->setSingleShot(true);
    connect(startupTimer_, &QTimer::timeout, this, &ProgramCore::runStartup);
    startupTimer_->start();
}

ProgramCore::~ProgramCore() = default;

void ProgramCore::setProgressWindow(ProgressWindow* window) {
    progress_ = window;
    progress_->onCancel = [this] { runner_.cancel(); };
}

void ProgramCore::runStartup() {
    if (started_ || inStartup_) return;
    startupTimer_->stop();
    inStartup_ = true;
    guarded([this] {
        if (startup) startup();
    });
    inStartup_ = false;
    started_ = true;
    for (FileJob& job : std::exchange(held_, {})) runner_.submit(std::move(job));
    for (auto& command : std::exchange(heldCommands_, {}))
        if (!terminating_) guarded(command);
}

void ProgramCore::whenStarted(std::function<void()> command) {
    if (terminating_) return;
    if (started_)
        guarded(command);
    else
        heldCommands_.push_back(std::move(command));
}

void ProgramCore::submit(FileJob job) {
    if (terminating_ && !(job.handedOver && endAfterQueue_)) return;
    const bool startupsOwn = inStartup_ && job.startupFile;
    if (!started_ && !startupsOwn) {
        held_.push_back(std::move(job));
        return;
    }
    if (startupsOwn) ranCommandLineFile_ = true;
    runner_.submit(std::move(job));
}

void ProgramCore::dropWaiting(bool keepHandedOver) {
    std::erase_if(held_, [&](const FileJob& j) { return !(keepHandedOver && j.handedOver); });
    runner_.dropWaiting(keepHandedOver);
}

void ProgramCore::dropFiles(const std::vector<std::string>& files) { submitDrop(files, false); }

void ProgramCore::handOverFiles(const std::vector<std::string>& files) {
    if (!files.empty()) submitDrop(files, true);
}

void ProgramCore::submitDrop(const std::vector<std::string>& files, bool handedOver) {
    if (terminating_ && !(handedOver && endAfterQueue_)) return;
    FileJob job;
    job.files = files;
    job.view = progress_;
    job.handedOver = handedOver;
    // Secure mode may have come on while the files waited.
    job.stillWanted = [this, files] {
        if (secureMode_) refuseInSecureMode(files);
        return !secureMode_;
    };
    job.onEnd = [this, files](const JobEnd& end) { dropEnded(files, end); };
    const bool waits = busy() || !started_;
    submit(std::move(job));
    if (waits && notify) notify(describeQueued(files.size()));
}

void ProgramCore::dropEnded(const std::vector<std::string>& files, const JobEnd& end) {
    // Stopped by the end of the program: nobody waits for a notice.
    if (terminating_ && !endAfterQueue_) return;
    if (!end.error.empty() && end.failedPath.empty()) {  // refused before its first file
        showError(end.error);
        if (progress_) progress_->hide();
        return;
    }
    DropOutcome drop;
    drop.results = end.results;
    drop.originalsDeleted = state_.settings.deleteOriginal;
    if (end.error.empty()) {
        // Only a cancel ends a list early without an error.
        drop.notReached = files.size() - drop.results.size();
        reportDrop(drop);
        return;
    }
    drop.failedPath = end.failedPath;
    drop.error = end.error;
    drop.notReached = files.size() - drop.results.size() - 1;
    reportDrop(drop);
    std::string text = explainError(end.error, isLokPath(end.failedPath));
    if (const std::string rest = restSkipped(drop.notReached); !rest.empty()) text += "\n\r" + rest;
    // The log of the file that failed stays in view while the error is read;
    // then the window goes, as it has no close button.
    showError(text);
    if (progress_) progress_->hide();
}

void ProgramCore::reportDrop(const DropOutcome& drop) {
    DropReport report = describeDrop(drop);
    if (progress_) {
        progress_->dropEnded();
        report.hasLog = !progress_->dropLog().isEmpty();
    }
    for (const FileResult& r : drop.results)
        if (r.outcome == FileOutcome::Skipped)
            std::cerr << kRemark << r.path << ": " << r.message << "\n";
    const bool shown = notify && notify(report);
    // Without a notice, what was left out still reaches the person; an
    // error has a message box of its own.
    if (!shown && report.problem && drop.failedPath.empty())
        prompts_.messageBox(report.summary + "\n\r" + report.body, kApplicationTitle,
                            MsgIcon::Warning, MsgButtons::Ok);
}

void ProgramCore::refuseInSecureMode(const std::vector<std::string>& files) {
    for (const auto& path : files) std::cerr << kRemark << kRefusedInSecureMode << path << "\n";
    // Said as a drag onto the square says it: a file handed over by the
    // file manager's entry is no less the person's.
    const DropReport report{translated(kDropRefusedSummary), translated(kDropRefusedInSecureMode),
                            true};
    if (!(notify && notify(report)))
        prompts_.messageBox(report.body, kApplicationTitle, MsgIcon::Information, MsgButtons::Ok);
}

void ProgramCore::dropLost() {
    std::cerr << kRemark << kDropLostLine << "\n";
    const DropReport report{translated(kDropRefusedSummary), translated(kDropLost), true};
    if (!(notify && notify(report)))
        prompts_.messageBox(report.body, kApplicationTitle, MsgIcon::Warning, MsgButtons::Ok);
}

void ProgramCore::setSecureMode(bool on) {
    secureMode_ = on;
    emit secureModeChanged(on);
}

void ProgramCore::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        showError(e.what());
        if (progress_ && !runner_.running()) progress_->hide();
    }
}

void ProgramCore::showError(const std::string& message) {
    prompts_.messageBox(message, kApplicationTitle, MsgIcon::Error, MsgButtons::Ok);
}

void ProgramCore::terminate() {
    if (terminating_) return;
    terminating_ = true;
    // Several files opened at once start one copy each: the first runs its
    // own file and the others hand theirs over, which it runs before ending.
    // A run that ends without processing its file (wrong master password,
    // secure mode, setup cancelled) drops them like its own.
    endAfterQueue_ = ranCommandLineFile_;
    dropWaiting(endAfterQueue_);
    if (!endAfterQueue_) runner_.cancel();
    finishWhenIdle();
}

void ProgramCore::finishWhenIdle() {
    // A question the stopped file still waits on would hold the end up (and
    // a session's SIGTERM with it): the end of the event loops closes it,
    // and the file, told to stop, is waited for as the program goes.
    const bool held = runner_.busy() && !(!endAfterQueue_ && runner_.asking());
    if (finished_ || held) return;
    finished_ = true;
    if (stopHandOver) stopHandOver();
    if (endEventLoop) endEventLoop();
}

}  // namespace qm
