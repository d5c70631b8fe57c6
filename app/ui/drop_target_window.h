#pragma once
// The drop window: a 33 x 33 red square with the program's picture,
// borderless and above every window, that takes files dropped on it; the home
// of the program's state, its pipeline and the desktop parts (tray icon, drop
// area, placement). Its menu opens everything else.
//
// Commands run one at a time (CommandQueue): a drop, a handed-over file or a
// menu command that arrives while another one runs waits for it. At the end
// of a drop a notice says what was done and where, or what went wrong.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/command_queue.h"
#include "app/drop_report.h"
#include "app/pipeline.h"
#include "app/program_state.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace qm {

class DropArea;
class PlacementStore;
class ProgressWindow;
class Prompts;
class TrayIcon;
class WindowPlacementTracker;

class DropTargetWindow : public QWidget {
    Q_OBJECT
public:
    DropTargetWindow(Prompts& prompts, PlacementStore& placementStore,
                     QWidget* parent = nullptr);
    ~DropTargetWindow() override;

    ProgramState& state() { return state_; }
    FilePipeline& pipeline() { return pipeline_; }
    CommandQueue& commands() { return commands_; }

    struct Widgets {
        QWidget* panel;
        QLabel* picture;
        QMenu* menu;
        QAction* fileAdministration;
        QAction* programSettings;
        QAction* showDropTarget;
        QAction* hideDropTarget;
        QAction* secureProgram;
        QAction* releaseProgram;
        QAction* about;
        QAction* exitApplication;
        TrayIcon* trayIcon;
        DropArea* dropArea;
        WindowPlacementTracker* placement;
        QTimer* startupTimer;
    };
    const Widgets& widgets() const { return w_; }

    // What the menu and the start-up timer reach beyond this window; the
    // program wires them to the other windows and the start-up sequence.
    struct Handlers {
        std::function<void()> startup;             // the start-up sequence
        std::function<void()> fileAdministration;  // show the File Administration window
        std::function<void()> programSettings;     // the settings dialog, modal
        std::function<void()> secureProgram;
        std::function<void()> releaseProgram;
        std::function<void()> about;         // the About box, modal
        std::function<void()> endProgram;    // save, seal, terminate
        std::function<void()> stopHandOver;  // no more files from other starts
    };
    Handlers& handlers() { return handlers_; }

    // The progress window of drops and command-line files (created later).
    void setProgressWindow(ProgressWindow* window);

    // Shows the notice at the end of a drop; false when nothing could show
    // it. The tray icon's notification by default.
    std::function<bool(const DropReport& report)> notify;

    // Items 1 to 5 greyed out while secure mode is on, "Release Program"
    // while it is off.
    void setSecureMode(bool on);
    bool secureMode() const { return secureMode_; }
    // Each item enabled when it would change something: "Show Drop Target"
    // while the window is hidden, "Hide Drop Target" while it shows, "Secure
    // Program" while a master password is in force. Runs as the menu opens.
    void updateMenu();

    // End of start-up: the program waits in the tray; without a tray the
    // drop window shows instead, so the program can always be reached.
    void minimizeToTray();

    // Stops every further command; the event loop ends when the current
    // event returns. A command-line run that processed its file first takes
    // the files other starts handed over meanwhile.
    void terminate();
    bool terminating() const { return terminating_; }

    // A file another start of the program handed over: processed as a drop
    // once start-up and any run in progress are over; refused in secure mode.
    void handOverFile(const std::string& path);
    // Files of one file-manager action (quillmark --drop): one drop.
    void handOverFiles(const std::vector<std::string>& paths);

    // What the start-up timer, the drop area and the menu items do.
    void runStartup();
    void dropFiles(const std::vector<std::string>& files);
    void openFileAdministration();
    void openProgramSettings();
    void showDropTarget();  // also raised and given the keyboard
    void hideDropTarget();
    void secureProgram();
    void releaseProgram();
    void showAbout();
    void exitApplication();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A press only arms a move; it begins once the pointer has moved the
    // platform's drag distance with the button held, and ends on release.
    void beginMove(const QPoint& pointer);
    void movedByHand();
    bool keyPressed(QKeyEvent* event);
    // The square's colour: red; while files are dragged over it, green when
    // it would take them, grey when it would not; yellow while it has the
    // keyboard.
    enum class Look { Plain, Accepting, Refusing };
    void showLook(Look look, const std::string& why = {});
    void refuseDrop(const std::string& why, const std::vector<std::string>& files);
    void reportDrop(const DropOutcome& drop);
    // Runs a command through the queue, showing any error it raises.
    void post(std::function<void()> command, bool handedOver = false);
    void postHandler(std::function<void()> Handlers::*handler);
    void finish();
    void runGuarded(const std::function<void()>& command);
    void showError(const std::string& message);
    void runDrop(const std::vector<std::string>& files);

    ProgramState state_;
    FilePipeline pipeline_;
    CommandQueue commands_;
    Widgets w_;
    Handlers handlers_;
    Prompts& prompts_;
    ProgressWindow* progressWindow_ = nullptr;
    QTimer* drainTimer_;
    QTimer* dragSaveTimer_;
    bool secureMode_ = false;
    bool terminating_ = false;
    bool endAfterQueue_ = false;
    bool startupRan_ = false;
    bool inStartup_ = false;
    bool startupRanFile_ = false;
    bool placed_ = false;
    // The left button went down on the picture, at this pointer position.
    bool pressed_ = false;
    QPoint pressPoint_;
    // A drag the platform does not move for us: follow the pointer.
    bool manualDrag_ = false;
    // Moves of the window are the person's: each one saves once it settles.
    bool movingByHand_ = false;
    QPoint dragOffset_;
    // The file of the run in progress (for an error's explanation).
    std::string currentFile_;
    // How the drop in progress went so far.
    DropOutcome drop_;
    Look look_ = Look::Plain;
    bool keyboardUsed_ = false;  // since the square last got the focus
};

}  // namespace qm
