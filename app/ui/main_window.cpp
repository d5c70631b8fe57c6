#include "app/ui/main_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <iostream>

#include "app/drop.h"
#include "app/ui/progress_window.h"
#include "shell/ui/desktop_resources.h"
#include "shell/ui/drop_target.h"
#include "shell/ui/tray_icon.h"

namespace qm {

namespace {
// A drag the window manager carries out ends without telling us; the position
// is saved once the window has stood still this long.
constexpr int kDragSettleMs = 300;
// How often queued commands look whether another window's run has ended.
constexpr int kDrainPollMs = 200;
}  // namespace

TForm1::TForm1(Prompts& prompts, TPlacementStorage& placementStorage, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      State(prompts),
      Pipeline(State),
      prompts_(prompts) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setAttribute(Qt::WA_TranslucentBackground);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 33, 33);
    Panel1->setAutoFillBackground(true);
    QPalette red = Panel1->palette();
    red.setColor(QPalette::Window, Qt::red);
    Panel1->setPalette(red);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 32, 32);
    Image1->setPixmap(loadPicture("drop", 32));
    Image1->setContextMenuPolicy(Qt::DefaultContextMenu);
    Image1->installEventFilter(this);
    setFixedSize(33, 33);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const char* caption, void (TForm1::*handler)()) {
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromUtf8(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    FileAdministration1 =
        item("FileAdministration1", "File Administration", &TForm1::FileAdministration1Click);
    ProgramSettings1 = item("ProgramSettings1", "Program Settings", &TForm1::ProgramSettings1Click);
    ShowDropTarget1 = item("ShowDropTarget1", "Show Drop Target", &TForm1::ShowDropTarget1Click);
    HideDropTarget1 = item("HideDropTarget1", "Hide Drop Target", &TForm1::HideDropTarget1Click);
    SecureProgram1 = item("SecureProgram1", "Secure Program", &TForm1::SecureProgram1Click);
    ReleaseProgram1 = item("ReleaseProgram1", "Release Program", &TForm1::ReleaseProgram1Click);
    About1 = item("About1", "About", &TForm1::About1Click);
    ExitApplication1 = item("ExitApplication1", "Exit Application", &TForm1::ExitApplication1Click);

    acTrayIcon1 = new TacTrayIcon(this);
    acTrayIcon1->SetPopupMenu(PopupMenu1);
    acTrayIcon1->Show();

    DropFileTarget1 = new TDropFileTarget(this);
    DropFileTarget1->SetTarget(Panel1);
    DropFileTarget1->OnDrop = [this](const std::vector<std::string>& files) {
        DropFileTarget1Drop(files);
    };

    JvFormPlacement1 = new TFormPlacement(this, placementStorage, "Software\\Quillmark\\TForm1");
    JvFormPlacement1->OnError = [this](const std::string& message) { ShowError(message); };

    Commands.ExternallyBusy = [this] { return Pipeline.Running(); };
    drainTimer_ = new QTimer(this);
    drainTimer_->setInterval(kDrainPollMs);
    connect(drainTimer_, &QTimer::timeout, this, [this] {
        Commands.Drain();
        if (Commands.Waiting() == 0) drainTimer_->stop();
    });
    dragSaveTimer_ = new QTimer(this);
    dragSaveTimer_->setSingleShot(true);
    dragSaveTimer_->setInterval(kDragSettleMs);
    connect(dragSaveTimer_, &QTimer::timeout, this, [this] {
        systemMove_ = false;
        JvFormPlacement1->SaveFormPlacement();
    });

    State.LinkAutoRun();

    // Nothing runs before the start-up sequence: whatever arrives first (a
    // handed-over file, a drop, a menu command) waits until it has finished.
    Commands.Hold();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
}

TForm1::~TForm1() = default;

void TForm1::SetProgressWindow(TForm7* form7) {
    form7_ = form7;
    Pipeline.OnFileStart = [this](const std::string&) {
        if (inStartup_) startupRanFile_ = true;
        form7_->ShowForFile();
    };
    Pipeline.OnFileEnd = [this](const TFileResult&) { form7_->hide(); };
    Pipeline.OnProgress = [this](std::uint64_t done, std::uint64_t total) {
        form7_->Progress(done, total);
    };
}

void TForm1::SetSecureMode(bool on) {
    secureMode_ = on;
    for (QAction* a :
         {FileAdministration1, ProgramSettings1, ShowDropTarget1, HideDropTarget1, SecureProgram1})
        a->setEnabled(!on);
}

void TForm1::MinimizeToTray() {
    if (!TacTrayIcon::Available()) ShowDropTarget1Click();
}

void TForm1::Terminate() {
    if (terminating_) return;
    terminating_ = true;
    // Several files opened at once start one copy each: the first runs its
    // own file and the others hand theirs over, which it runs before ending.
    // A run that ends without processing its file (wrong master password,
    // secure mode, setup cancelled) drops them like its own.
    endAfterQueue_ = inStartup_ && startupRanFile_;
    Commands.Clear(endAfterQueue_);
    if (Commands.Waiting() == 0) Finish();
}

void TForm1::Finish() {
    endAfterQueue_ = false;
    drainTimer_->stop();
    if (On.StopHandOver) On.StopHandOver();
    // exit, not quit: quit would first try to close every window, and a
    // dialog's close runs its Cancel.
    QCoreApplication::exit(0);
}

void TForm1::Post(std::function<void()> command, bool handedOver) {
    if (terminating_ && !(handedOver && endAfterQueue_)) return;
    Commands.Post(
        [this, handedOver, command = std::move(command)] {
            if (terminating_ && !handedOver) return;
            RunGuarded(command);
            if (terminating_ && endAfterQueue_ && Commands.Waiting() == 0) Finish();
        },
        handedOver);
    if (Commands.Waiting() > 0 && !drainTimer_->isActive()) drainTimer_->start();
}

void TForm1::RunGuarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        // The log of a file that failed stays in view while the error is
        // read; then the window goes, as it has no close button.
        ShowError(e.what());
        if (form7_ && !Pipeline.Running()) form7_->hide();
    }
}

void TForm1::ShowError(const std::string& message) {
    prompts_.messageBox(message, kApplicationTitle, MsgIcon::Error, MsgButtons::Ok);
}

void TForm1::Timer1Timer() {
    if (startupRan_) return;
    startupRan_ = true;
    Timer1->stop();
    inStartup_ = true;
    RunGuarded([this] {
        if (On.Startup) On.Startup();
    });
    inStartup_ = false;
    Commands.Release();
    if (Commands.Waiting() > 0 && !drainTimer_->isActive()) drainTimer_->start();
}

void TForm1::DropFileTarget1Drop(const std::vector<std::string>& files) {
    Post([this, files] { RunDrop(files); });
}

void TForm1::RunDrop(const std::vector<std::string>& files) {
    ::DropFileTarget1Drop(State, Pipeline, files, *form7_);
}

void TForm1::HandOverFile(const std::string& path) {
    Post(
        [this, path] {
            if (secureMode_) {
                std::cerr << "quillmark: secure mode is on; not processing " << path << "\n";
                return;
            }
            RunDrop({path});
        },
        true);
}

void TForm1::FileAdministration1Click() {
    if (On.FileAdministration) RunGuarded(On.FileAdministration);
}

void TForm1::ProgramSettings1Click() {
    Post([this] {
        if (On.ProgramSettings) On.ProgramSettings();
    });
}

void TForm1::ShowDropTarget1Click() {
    if (!placed_) {
        // First showing of the run: the desktop's centre, unless a saved
        // position takes over as the window shows.
        placed_ = true;
        if (QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    JvFormPlacement1->RestoreFormPlacement();
}

void TForm1::HideDropTarget1Click() {
    JvFormPlacement1->SaveFormPlacement();
    hide();
}

void TForm1::SecureProgram1Click() {
    Post([this] {
        if (On.SecureProgram) On.SecureProgram();
    });
}

void TForm1::ReleaseProgram1Click() {
    Post([this] {
        if (On.ReleaseProgram) On.ReleaseProgram();
    });
}

void TForm1::About1Click() {
    Post([this] {
        if (On.About) On.About();
    });
}

void TForm1::ExitApplication1Click() {
    Post([this] {
        if (On.EndProgram) On.EndProgram();
    });
}

void TForm1::Image1MouseDown(QMouseEvent* event) {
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

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (systemMove_) dragSaveTimer_->start();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closed by the desktop (it has no close button of its own): back to the
    // tray like "Hide Drop Target", the program goes on.
    JvFormPlacement1->SaveFormPlacement();
    QWidget::closeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Image1) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            Image1MouseDown(static_cast<QMouseEvent*>(event));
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
                JvFormPlacement1->SaveFormPlacement();
                return true;
            }
            return false;
        case QEvent::ContextMenu:
            PopupMenu1->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
    }
}

}  // namespace qm
