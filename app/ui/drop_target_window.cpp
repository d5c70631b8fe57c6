#include "app/ui/drop_target_window.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <iostream>
#include <utility>

#include "app/ui/progress_window.h"
#include "app/ui/window_texts.h"
#include "settings/secure_mode.h"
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
// Arrow keys move the window this far, with Shift ten times as far.
constexpr int kKeyStep = 1;

const QColor kPlain(Qt::red);
const QColor kAccepting(0, 190, 70);
const QColor kRefusing(128, 128, 128);
const QColor kFocused(255, 205, 0);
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
    // The keyboard reaches the square too: arrows move it, the menu key,
    // Return or Space open its menu.
    w_.picture->setFocusPolicy(Qt::StrongFocus);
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
    // Groups: the windows; the drop target; protection; about and the end.
    w_.fileAdministration = item(kFileAdministration, &DropTargetWindow::openFileAdministration);
    w_.programSettings = item(kProgramSettings, &DropTargetWindow::openProgramSettings);
    w_.menu->addSeparator();
    w_.showDropTarget = item(kShowDropTarget, &DropTargetWindow::showDropTarget);
    w_.hideDropTarget = item(kHideDropTarget, &DropTargetWindow::hideDropTarget);
    w_.menu->addSeparator();
    w_.secureProgram = item(kSecureProgram, &DropTargetWindow::secureProgram);
    w_.releaseProgram = item(kReleaseProgram, &DropTargetWindow::releaseProgram);
    w_.menu->addSeparator();
    w_.about = item(kAbout, &DropTargetWindow::showAbout);
    w_.exitApplication = item(kExitApplication, &DropTargetWindow::exitApplication);
    connect(w_.menu, &QMenu::aboutToShow, this, &DropTargetWindow::updateMenu);

    w_.trayIcon = new TrayIcon(this);
    w_.trayIcon->setPopupMenu(w_.menu);
    w_.trayIcon->show(QString::fromUtf8(kApplicationTitle));
    notify = [this](const DropReport& r) {
        return w_.trayIcon->notify(QString::fromStdString(r.summary),
                                   QString::fromStdString(r.body), r.problem);
    };

    w_.dropArea = new DropArea(this);
    w_.dropArea->setTarget(w_.panel);
    w_.dropArea->onDrop = [this](const std::vector<std::string>& files) { dropFiles(files); };
    w_.dropArea->refusal = [this] {
        return std::string(secureMode_ ? kDropRefusedInSecureMode : "");
    };
    w_.dropArea->onRefused = [this](const std::string& why, const std::vector<std::string>& files) {
        refuseDrop(why, files);
    };
    w_.dropArea->onHover = [this](DropArea::Hover hover, const std::string& why) {
        showLook(hover == DropArea::Hover::Accepting  ? Look::Accepting
                 : hover == DropArea::Hover::Refusing ? Look::Refusing
                                                      : Look::Plain,
                 why);
    };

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
    connect(dragSaveTimer_, &QTimer::timeout, this, [this] { w_.placement->save(); });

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
    updateMenu();
}

DropTargetWindow::~DropTargetWindow() = default;

void DropTargetWindow::setProgressWindow(ProgressWindow* window) {
    progressWindow_ = window;
    progressWindow_->onCancel = [this] { pipeline_.requestCancel(); };
    pipeline_.onFileStart = [this](const std::string& path) {
        if (inStartup_) startupRanFile_ = true;
        currentFile_ = path;
        progressWindow_->showForFile();
    };
    pipeline_.onFileEnd = [this](const FileResult& result) {
        currentFile_.clear();
        drop_.results.push_back(result);
        progressWindow_->hide();
    };
    pipeline_.onProgress = [this](std::uint64_t done, std::uint64_t total) {
        progressWindow_->showProgress(done, total);
    };
}

void DropTargetWindow::setSecureMode(bool on) {
    secureMode_ = on;
    updateMenu();
}

void DropTargetWindow::updateMenu() {
    const bool shown = isVisible();
    w_.fileAdministration->setEnabled(!secureMode_);
    w_.programSettings->setEnabled(!secureMode_);
    w_.showDropTarget->setEnabled(!secureMode_ && !shown);
    w_.hideDropTarget->setEnabled(!secureMode_ && shown);
    const ProtectionCommands offered = protectionCommands(state_.settings, secureMode_);
    w_.secureProgram->setEnabled(offered.secureProgram);
    w_.releaseProgram->setEnabled(offered.releaseProgram);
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
        const std::string file = std::exchange(currentFile_, {});
        showError(file.empty() ? e.what() : explainError(e.what(), isLokPath(file)));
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
    drop_ = {};
    try {
        // As returned, not as each file ended: a result whose flush failed at
        // the end of the drop is reported failed.
        drop_.results = pipeline_.processList(files, *progressWindow_, PipelineCaller::DropWindow);
    } catch (const std::exception& e) {
        if (currentFile_.empty()) throw;  // refused before its first file
        drop_.failedPath = std::exchange(currentFile_, {});
        drop_.error = e.what();
        drop_.notReached = files.size() - drop_.results.size() - 1;
        reportDrop(drop_);
        std::string text = explainError(e.what(), isLokPath(drop_.failedPath));
        if (const std::string rest = restSkipped(drop_.notReached); !rest.empty())
            text += "\n\r" + rest;
        showError(text);
        if (!pipeline_.running()) progressWindow_->hide();
        return;
    }
    // Only a cancel ends a list early without an error.
    drop_.notReached = files.size() - drop_.results.size();
    reportDrop(drop_);
}

void DropTargetWindow::reportDrop(const DropOutcome& drop) {
    const DropReport report = describeDrop(drop);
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

void DropTargetWindow::refuseDrop(const std::string& why, const std::vector<std::string>& files) {
    for (const auto& path : files) std::cerr << kRemark << kRefusedInSecureMode << path << "\n";
    const DropReport report{kDropRefusedSummary, why, true};
    if (!(notify && notify(report)))
        prompts_.messageBox(why, kApplicationTitle, MsgIcon::Information, MsgButtons::Ok);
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
    // Reached from the keyboard through the menu, it takes the keyboard.
    activateWindow();
    w_.picture->setFocus(Qt::OtherFocusReason);
}

void DropTargetWindow::hideDropTarget() {
    w_.placement->save();
    hide();
}

void DropTargetWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateMenu();
}

void DropTargetWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateMenu();
}

void DropTargetWindow::showLook(Look look, const std::string& why) {
    look_ = look;
    QColor colour = kPlain;
    if (look == Look::Accepting) colour = kAccepting;
    if (look == Look::Refusing) colour = kRefusing;
    if (look == Look::Plain && w_.picture->hasFocus() && keyboardUsed_) colour = kFocused;
    QPalette palette = w_.panel->palette();
    palette.setColor(QPalette::Window, colour);
    w_.panel->setPalette(palette);
    if (look == Look::Refusing && !why.empty())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), QString::fromStdString(why), this);
    else
        QToolTip::hideText();
}

void DropTargetWindow::secureProgram() { postHandler(&Handlers::secureProgram); }
void DropTargetWindow::releaseProgram() { postHandler(&Handlers::releaseProgram); }
void DropTargetWindow::showAbout() { postHandler(&Handlers::about); }
void DropTargetWindow::exitApplication() { postHandler(&Handlers::endProgram); }

void DropTargetWindow::beginMove(const QPoint& pointer) {
    movingByHand_ = true;
    // Where windows may place themselves (X11), the square follows the
    // pointer itself, from the press on, to the release. Elsewhere only the
    // desktop can move it: its move starts where the pointer is now, and the
    // place is saved once the window has stood still a moment.
    if (QGuiApplication::platformName() != QLatin1String("xcb") && windowHandle() &&
        windowHandle()->startSystemMove()) {
        dragSaveTimer_->start();
        return;
    }
    manualDrag_ = true;
    dragOffset_ = pressPoint_ - frameGeometry().topLeft();
    move(pointer - dragOffset_);
}

void DropTargetWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (movingByHand_) dragSaveTimer_->start();
}

bool DropTargetWindow::keyPressed(QKeyEvent* event) {
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 * kKeyStep : kKeyStep;
    QPoint by;
    switch (event->key()) {
        case Qt::Key_Left:
            by = {-step, 0};
            break;
        case Qt::Key_Right:
            by = {step, 0};
            break;
        case Qt::Key_Up:
            by = {0, -step};
            break;
        case Qt::Key_Down:
            by = {0, step};
            break;
        case Qt::Key_F10:
            if (!(event->modifiers() & Qt::ShiftModifier)) return false;
            [[fallthrough]];
        case Qt::Key_Menu:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            w_.menu->popup(mapToGlobal(QPoint(0, height())));
            return true;
        default:
            return false;
    }
    movingByHand_ = true;
    move(pos() + by);
    return true;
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
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // A tap is no move: a move that starts at the press would never
            // see its release, and the square would follow the pointer.
            if (e->button() == Qt::LeftButton) {
                pressed_ = true;
                pressPoint_ = e->globalPosition().toPoint();
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint pointer = e->globalPosition().toPoint();
            if (manualDrag_) {
                move(pointer - dragOffset_);
                return true;
            }
            if (pressed_ && (e->buttons() & Qt::LeftButton) &&
                (pointer - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
                pressed_ = false;
                beginMove(pointer);
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease:
            pressed_ = false;
            if (manualDrag_) {
                manualDrag_ = false;
                w_.placement->save();
                return true;
            }
            return false;
        case QEvent::KeyPress: {
            // The focus shows once the keyboard is in use, as in other windows.
            const bool first = !keyboardUsed_;
            keyboardUsed_ = true;
            const bool used = keyPressed(static_cast<QKeyEvent*>(event));
            if (first) showLook(look_);
            return used;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (event->type() == QEvent::FocusOut) keyboardUsed_ = false;
            showLook(look_);
            return false;
        case QEvent::ContextMenu:
            w_.menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
    }
}

}  // namespace qm
