#include "app/ui/drop_target_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <iostream>

#include "app/ui/progress_window.h"
#include "app/ui/window_texts.h"
#include "shell/ui/desktop_resources.h"
#include "shell/ui/drop_area.h"
#include "shell/ui/tray_icon.h"
#include "shell/ui/window_placement_tracker.h"

namespace qm {

using namespace window_text;

namespace {
// The start-up sequence runs this long after the window is made.
constexpr int kStartupDelayMs = 50;
// A drag the window manager carries out ends without telling us; the position
// is saved once the window has stood still this long.
constexpr int kDragSettleMs = 300;
// How often queued commands look whether another window's run has ended.
constexpr int kDrainPollMs = 200;
}  // namespace

DropTargetWindow::DropTargetWindow(Prompts& prompts, PlacementStore& placementStore,
                                   QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      pipeline_(state_.settings, prompts),
      prompts_(prompts) {
    setObjectName(QString::fromUtf8(kDropTargetName));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setAttribute(Qt::WA_TranslucentBackground);

    w_.panel = new QWidget(this);
    w_.panel->setObjectName(QString::fromUtf8(kPanelName));
    w_.panel->setGeometry(0, 0, 33, 33);
    w_.panel->setAutoFillBackground(true);
    QPalette red = w_.panel->palette();
    red.setColor(QPalette::Window, Qt::red);
    w_.panel->setPalette(red);

    w_.picture = new QLabel(w_.panel);
    w_.picture->setObjectName(QString::fromUtf8(kPictureName));
    w_.picture->setGeometry(0, 0, 32, 32);
    w_.picture->setPixmap(loadPicture("drop", 32));
    w_.picture->setContextMenuPolicy(Qt::DefaultContextMenu);
    w_.picture->installEventFilter(this);
    setFixedSize(33, 33);

    w_.menu = new QMenu(this);
    w_.menu->setObjectName(QString::fromUtf8(kMenuName));
    auto item = [this](const MenuItem& what, void (DropTargetWindow::*handler)()) {
        QAction* a = w_.menu->addAction(QString::fromUtf8(what.caption));
        a->setObjectName(QString::fromUtf8(what.objectName));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    w_.fileAdministration = item(kFileAdministration, &DropTargetWindow::openFileAdministration);
    w_.programSettings = item(kProgramSettings, &DropTargetWindow::openProgramSettings);
    w_.showDropTarget = item(kShowDropTarget, &DropTargetWindow::showDropTarget);
    w_.hideDropTarget = item(kHideDropTarget, &DropTargetWindow::hideDropTarget);
    w_.secureProgram = item(kSecureProgram, &DropTargetWindow::secureProgram);
    w_.releaseProgram = item(kReleaseProgram, &DropTargetWindow::releaseProgram);
    w_.about = item(kAbout, &DropTargetWindow::showAbout);
    w_.exitApplication = item(kExitApplication, &DropTargetWindow::exitApplication);

    w_.trayIcon = new TrayIcon(this);
    w_.trayIcon->setPopupMenu(w_.menu);
    w_.trayIcon->show();

    w_.dropArea = new DropArea(this);
    w_.dropArea->setTarget(w_.panel);
    w_.dropArea->onDrop = [this](const std::vector<std::string>& files) { dropFiles(files); };

    w_.placement = new WindowPlacementTracker(this, placementStore, kDropTargetPlacementKey);
    w_.placement->onError = [this](const std::string& message) { showError(message); };

    commands_.externallyBusy = [this] { return pipeline_.running(); };
    drainTimer_ = new QTimer(this);
    drainTimer_->setInterval(kDrainPollMs);
    connect(drainTimer_, &QTimer::timeout, this, [this] {
        commands_.drain();
        if (commands_.waiting() == 0) drainTimer_->stop();
    });
    dragSaveTimer_ = new QTimer(this);
    dragSaveTimer_->setSingleShot(true);
    dragSaveTimer_->setInterval(kDragSettleMs);
    connect(dragSaveTimer_, &QTimer::timeout, this, [this] {
        systemMove_ = false;
        w_.placement->save();
    });

    state_.linkAutostart();

    // Nothing runs before the start-up sequence: whatever arrives first (a
    // handed-over file, a drop, a menu command) waits until it has finished.
    commands_.hold();
    w_.startupTimer = new QTimer(this);
    w_.startupTimer->setObjectName(QString::fromUtf8(kStartupTimerName));
    w_.startupTimer->setInterval(kStartupDelayMs);
    w_.startupTimer->setSingleShot(true);
    connect(w_.startupTimer, &QTimer::timeout, this, &DropTargetWindow::runStartup);
    w_.startupTimer->start();
}

DropTargetWindow::~DropTargetWindow() = default;

void DropTargetWindow::setProgressWindow(ProgressWindow* window) {
    progressWindow_ = window;
    pipeline_.onFileStart = [this](const std::string&) {
        if (inStartup_) startupRanFile_ = true;
        progressWindow_->showForFile();
    };
    pipeline_.onFileEnd = [this](const FileResult&) { progressWindow_->hide(); };
    pipeline_.onProgress = [this](std::uint64_t done, std::uint64_t total) {
        progressWindow_->showProgress(done, total);
    };
}

void DropTargetWindow::setSecureMode(bool on) {
    secureMode_ = on;
    for (QAction* a : {w_.fileAdministration, w_.programSettings, w_.showDropTarget,
                       w_.hideDropTarget, w_.secureProgram})
        a->setEnabled(!on);
}

void DropTargetWindow::minimizeToTray() {
    if (!TrayIcon::isAvailable()) showDropTarget();
}

void DropTargetWindow::terminate() {
    if (terminating_) return;
    terminating_ = true;
    // Several files opened at once start one copy each: the first runs its
    // own file and the others hand theirs over, which it runs before ending.
    // A run that ends without processing its file (wrong master password,
    // secure mode, setup cancelled) drops them like its own.
    endAfterQueue_ = inStartup_ && startupRanFile_;
    commands_.clear(endAfterQueue_);
    if (commands_.waiting() == 0) finish();
}

void DropTargetWindow::finish() {
    endAfterQueue_ = false;
    drainTimer_->stop();
    if (handlers_.stopHandOver) handlers_.stopHandOver();
    // exit, not quit: quit would first try to close every window, and a
    // dialog's close runs its Cancel.
    QCoreApplication::exit(0);
}

void DropTargetWindow::post(std::function<void()> command, bool handedOver) {
    if (terminating_ && !(handedOver && endAfterQueue_)) return;
    commands_.post(
        [this, handedOver, command = std::move(command)] {
            if (terminating_ && !handedOver) return;
            runGuarded(command);
            if (terminating_ && endAfterQueue_ && commands_.waiting() == 0) finish();
        },
        handedOver);
    if (commands_.waiting() > 0 && !drainTimer_->isActive()) drainTimer_->start();
}

void DropTargetWindow::postHandler(std::function<void()> Handlers::*handler) {
    post([this, handler] {
        if (handlers_.*handler) (handlers_.*handler)();
    });
}

void DropTargetWindow::runGuarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        // The log of a file that failed stays in view while the error is
        // read; then the window goes, as it has no close button.
        showError(e.what());
        if (progressWindow_ && !pipeline_.running()) progressWindow_->hide();
    }
}

void DropTargetWindow::showError(const std::string& message) {
    prompts_.messageBox(message, kApplicationTitle, MsgIcon::Error, MsgButtons::Ok);
}

void DropTargetWindow::runStartup() {
    if (startupRan_) return;
    startupRan_ = true;
    w_.startupTimer->stop();
    inStartup_ = true;
    runGuarded([this] {
        if (handlers_.startup) handlers_.startup();
    });
    inStartup_ = false;
    commands_.release();
    if (commands_.waiting() > 0 && !drainTimer_->isActive()) drainTimer_->start();
}

void DropTargetWindow::dropFiles(const std::vector<std::string>& files) {
    post([this, files] {
        // Secure mode refuses a drop as it refuses a handed-over file.
        if (secureMode_) {
            for (const auto& path : files)
                std::cerr << kRemark << kRefusedInSecureMode << path << "\n";
            return;
        }
        runDrop(files);
    });
}

void DropTargetWindow::runDrop(const std::vector<std::string>& files) {
    pipeline_.processList(files, *progressWindow_, PipelineCaller::DropWindow);
}

void DropTargetWindow::handOverFile(const std::string& path) { handOverFiles({path}); }

void DropTargetWindow::handOverFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    post(
        [this, paths] {
            if (secureMode_) {
                for (const auto& path : paths)
                    std::cerr << kRemark << kRefusedInSecureMode << path << "\n";
                return;
            }
            runDrop(paths);
        },
        true);
}

void DropTargetWindow::openFileAdministration() {
    if (handlers_.fileAdministration) runGuarded(handlers_.fileAdministration);
}

void DropTargetWindow::openProgramSettings() { postHandler(&Handlers::programSettings); }

void DropTargetWindow::showDropTarget() {
    if (!placed_) {
        // First showing of the run: the desktop's centre, unless a saved
        // position takes over as the window shows.
        placed_ = true;
        if (QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    w_.placement->restore();
}

void DropTargetWindow::hideDropTarget() {
    w_.placement->save();
    hide();
}

void DropTargetWindow::secureProgram() { postHandler(&Handlers::secureProgram); }
void DropTargetWindow::releaseProgram() { postHandler(&Handlers::releaseProgram); }
void DropTargetWindow::showAbout() { postHandler(&Handlers::about); }
void DropTargetWindow::exitApplication() { postHandler(&Handlers::endProgram); }

void DropTargetWindow::startDrag(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The platform moves the window with the pointer; where it cannot (no
    // window manager), the window follows the pointer itself.
    if (windowHandle() && windowHandle()->startSystemMove()) {
        systemMove_ = true;
        dragSaveTimer_->start();
        return;
    }
    manualDrag_ = true;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void DropTargetWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (systemMove_) dragSaveTimer_->start();
}

void DropTargetWindow::closeEvent(QCloseEvent* event) {
    // Closed by the desktop (it has no close button of its own): back to the
    // tray like "Hide Drop Target", the program goes on.
    w_.placement->save();
    QWidget::closeEvent(event);
}

bool DropTargetWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != w_.picture) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            startDrag(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            if (manualDrag_) {
                auto* e = static_cast<QMouseEvent*>(event);
                move(e->globalPosition().toPoint() - dragOffset_);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (manualDrag_) {
                manualDrag_ = false;
                w_.placement->save();
                return true;
            }
            return false;
        case QEvent::ContextMenu:
            w_.menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
    }
}

}  // namespace qm
