#pragma once
// The drop window: a 33 x 33 red square with the program's picture,
// borderless and above every window, that takes files dropped on it, with the
// tray icon and the menu that opens everything else. A view: the program
// (ProgramCore) owns the settings and runs the files.

#include <QGuiApplication>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/drop_report.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace qm {

class DropArea;
class PlacementStore;
class ProgramCore;
class TrayIcon;
class WindowPlacementTracker;

class DropTargetWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the program's notices through its tray icon.
    DropTargetWindow(ProgramCore& program, PlacementStore& placementStore,
                     QWidget* parent = nullptr);
    ~DropTargetWindow() override;

    ProgramCore& program() { return program_; }

    // At the program's end: where the square stands, shown or not.
    void savePlacementAtEnd();

    // What the menu reaches beyond this window; the program wires them to
    // the other windows. Each runs at once, also while a file runs.
    struct Handlers {
        std::function<void()> fileAdministration;  // show the File Administration window
        std::function<void()> programSettings;     // the settings dialog, modal
        std::function<void()> secureProgram;
        std::function<void()> releaseProgram;
        std::function<void()> about;         // the About box, modal
        std::function<void()> dropLog;       // the last drop's log, from its notice
        std::function<void()> endProgram;    // save, seal, terminate
    };
    Handlers& handlers() { return handlers_; }

    // The tray icon's notification; false when nothing could show it.
    bool notify(const DropReport& report);

    // Each item enabled when it would change something: "Show Drop Target"
    // while the window is hidden, "Hide Drop Target" while it shows, "Secure
    // Program" while a master password is in force. Runs as the menu opens.
    void updateMenu();

    // End of start-up: the program waits in the tray; without a tray the
    // drop window shows instead, so the program can always be reached.
    // After the first setup a notice says where the program went and how to
    // bring the square back (the square shows when no notice can).
    void minimizeToTray(bool afterFirstSetup = false);

    // What the drop area and the menu items do.
    void dropFiles(const std::vector<std::string>& files);
    void openFileAdministration();
    void openProgramSettings();
    void showDropTarget();  // also raised and given the keyboard
    // Whether the square can keep itself above other windows: not where the
    // compositor alone stacks them (Qt's wayland platform).
    bool canStayOnTop() const { return canStayOnTop_; }
    void setCanStayOnTop(bool can) { canStayOnTop_ = can; }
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
    void run(std::function<void()> Handlers::*handler);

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
    };

    ProgramCore& program_;
    Widgets w_;
    Handlers handlers_;
    QTimer* dragSaveTimer_;
    bool placed_ = false;
    // The left button went down on the picture, at this pointer position.
    bool pressed_ = false;
    QPoint pressPoint_;
    // A drag the platform does not move for us: follow the pointer.
    bool manualDrag_ = false;
    // Moves of the window are the person's: each one saves once it settles.
    bool movingByHand_ = false;
    QPoint dragOffset_;
    Look look_ = Look::Plain;
    bool keyboardUsed_ = false;  // since the square last got the focus
    bool canStayOnTop_ = QGuiApplication::platformName() != QLatin1String("wayland");
    bool toldNotOnTop_ = false;
};

}  // namespace qm
