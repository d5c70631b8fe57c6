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

#include "app/ui/program_core.h"
#include "app/ui/window_texts.h"
#include "settings/secure_mode.h"
#include "shell/prompts.h"
#include "shell/ui/accessible_roles.h"
#include "shell/ui/desktop_resources.h"
#include "shell/ui/drop_area.h"
#include "shell/ui/tray_icon.h"
#include "shell/ui/ui_text.h"
#include "shell/ui/window_placement_tracker.h"

namespace qm {

using namespace window_text;

namespace {
// A drag the window manager carries out ends without telling us; the position
// is saved once the window has stood still this long.
constexpr int kDragSettleMs = 300;
// Arrow keys move the window this far, with Shift ten times as far.
constexpr int kKeyStep = 1;

const QColor kPlain(Qt::red);
const QColor kAccepting(0, 190, 70);
const QColor kRefusing(128, 128, 128);
const QColor kFocused(255, 205, 0);
}  // namespace

DropTargetWindow::DropTargetWindow(ProgramCore& program, PlacementStore& placementStore,
                                   QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      program_(program) {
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
    w_.panel->setAccessibleName(uiText(kDropTargetAccessibleName));
    setAccessibleRole(w_.panel, QAccessible::Grouping);

    w_.picture = new QLabel(w_.panel);
    w_.picture->setObjectName(QString::fromUtf8(kPictureName));
    w_.picture->setGeometry(0, 0, 32, 32);
    w_.picture->setPixmap(loadPicture("drop", 32));
    w_.picture->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The keyboard reaches the square too: arrows move it, the menu key,
    // Return or Space open its menu.
    w_.picture->setFocusPolicy(Qt::StrongFocus);
    w_.picture->installEventFilter(this);
    // To a screen reader the square is a button that opens the menu; it
    // says what a drop does, the keys, and the way back once it is hidden.
    setAccessibleRole(w_.picture, QAccessible::Button);
    w_.picture->setAccessibleName(uiText(kSquareAccessibleName));
    w_.picture->setAccessibleDescription(uiText(kSquareDescription));
    w_.picture->setToolTip(uiText(kSquareDescription));
    setFixedSize(33, 33);

    w_.menu = new QMenu(this);
    w_.menu->setObjectName(QString::fromUtf8(kMenuName));
    auto item = [this](const MenuItem& what, void (DropTargetWindow::*handler)()) {
        QAction* a = w_.menu->addAction(uiText(what.caption));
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
    connect(w_.trayIcon, &TrayIcon::detailsRequested, this, [this] { run(&Handlers::dropLog); });

    w_.dropArea = new DropArea(this);
    w_.dropArea->setTarget(w_.panel);
    w_.dropArea->onDrop = [this](const std::vector<std::string>& files) { dropFiles(files); };
    w_.dropArea->refusal = [this] {
        return program_.secureMode() ? translated(kDropRefusedInSecureMode) : std::string();
    };
    w_.dropArea->onRefused = [this](const std::string& why, const std::vector<std::string>& files) {
        refuseDrop(why, files);
    };
    w_.dropArea->onLost = [this] { program_.dropLost(); };
    w_.dropArea->onHover = [this](DropArea::Hover hover, const std::string& why) {
        showLook(hover == DropArea::Hover::Accepting  ? Look::Accepting
                 : hover == DropArea::Hover::Refusing ? Look::Refusing
                                                      : Look::Plain,
                 why);
    };

    w_.placement = new WindowPlacementTracker(this, placementStore, kDropTargetPlacementKey);
    w_.placement->onError = [this](const std::string& message) { program_.showError(message); };
    dragSaveTimer_ = new QTimer(this);
    dragSaveTimer_->setSingleShot(true);
    dragSaveTimer_->setInterval(kDragSettleMs);
    connect(dragSaveTimer_, &QTimer::timeout, this, [this] { w_.placement->save(); });

    connect(&program_, &ProgramCore::secureModeChanged, this, &DropTargetWindow::updateMenu);
    updateMenu();
}

DropTargetWindow::~DropTargetWindow() = default;

void DropTargetWindow::savePlacementAtEnd() { w_.placement->saveAtEnd(); }

bool DropTargetWindow::notify(const DropReport& report) {
    return w_.trayIcon->notify(QString::fromStdString(report.summary),
                               QString::fromStdString(report.body), report.problem,
                               report.urgent, report.hasLog ? uiText(kDetails) : QString());
}

void DropTargetWindow::updateMenu() {
    const bool shown = isVisible();
    const bool secure = program_.secureMode();
    w_.fileAdministration->setEnabled(!secure);
    w_.programSettings->setEnabled(!secure);
    w_.showDropTarget->setEnabled(!secure && !shown);
    w_.hideDropTarget->setEnabled(!secure && shown);
    const ProtectionCommands offered = protectionCommands(program_.state().settings, secure);
    w_.secureProgram->setEnabled(offered.secureProgram);
    w_.releaseProgram->setEnabled(offered.releaseProgram);
}

void DropTargetWindow::minimizeToTray(bool afterFirstSetup) {
    if (!TrayIcon::isAvailable()) {
        showDropTarget();
        return;
    }
    if (!afterFirstSetup) return;
    // A newcomer who just set up would otherwise see the program vanish:
    // said once where it went, or the square shown when nothing can say it.
    const DropReport report{translated(kInTraySummary), translated(kInTrayBody), false};
    if (!(program_.notify && program_.notify(report))) showDropTarget();
}

void DropTargetWindow::run(std::function<void()> Handlers::*handler) {
    if (handlers_.*handler) program_.whenStarted(handlers_.*handler);
}

void DropTargetWindow::dropFiles(const std::vector<std::string>& files) {
    program_.dropFiles(files);
}

void DropTargetWindow::refuseDrop(const std::string&, const std::vector<std::string>& files) {
    // The only refusal is secure mode's, said as for files handed over.
    program_.refuseInSecureMode(files);
}

void DropTargetWindow::openFileAdministration() { run(&Handlers::fileAdministration); }
void DropTargetWindow::openProgramSettings() { run(&Handlers::programSettings); }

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
    // Where the compositor decides the stacking (Wayland), said once a run.
    if (!canStayOnTop_ && !toldNotOnTop_) {
        toldNotOnTop_ = true;
        if (program_.notify)
            program_.notify({translated(kNotOnTopSummary), translated(kNotOnTopBody), false});
    }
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

void DropTargetWindow::secureProgram() { run(&Handlers::secureProgram); }
void DropTargetWindow::releaseProgram() { run(&Handlers::releaseProgram); }
void DropTargetWindow::showAbout() { run(&Handlers::about); }
void DropTargetWindow::exitApplication() { run(&Handlers::endProgram); }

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
