#pragma once
// TForm1, the drop window: a 33 x 33 red square with the program's picture,
// borderless and above every window, that takes files dropped on it; the home
// of the settings, the cipher components and the desktop components (tray
// icon, drop target, placement). Its menu PopupMenu1 opens everything else.
//
// Commands run one at a time (TCommandQueue): a drop, a handed-over file or a
// menu command that arrives while another one runs waits for it.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_state.h"
#include "app/pipeline.h"
#include "app/ui/command_queue.h"
#include "shell/ui/form_placement.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace qm {

class TacTrayIcon;
class TDropFileTarget;
class TForm7;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    TForm1(Prompts& prompts, TPlacementStorage& placementStorage, QWidget* parent = nullptr);
    ~TForm1() override;

    MainWindowState State;
    TPipeline Pipeline;
    TCommandQueue Commands;

    QWidget* Panel1;
    QLabel* Image1;
    QMenu* PopupMenu1;
    QAction* FileAdministration1;
    QAction* ProgramSettings1;
    QAction* ShowDropTarget1;
    QAction* HideDropTarget1;
    QAction* SecureProgram1;
    QAction* ReleaseProgram1;
    QAction* About1;
    QAction* ExitApplication1;
    TacTrayIcon* acTrayIcon1;
    TDropFileTarget* DropFileTarget1;
    TFormPlacement* JvFormPlacement1;
    QTimer* Timer1;

    // What the menu and the start-up timer reach beyond this window; the
    // program wires them to the other windows and the start-up sequence.
    struct Handlers {
        std::function<void()> Startup;             // the start-up sequence
        std::function<void()> FileAdministration;  // show TForm6
        std::function<void()> ProgramSettings;     // TForm3, modal
        std::function<void()> SecureProgram;
        std::function<void()> ReleaseProgram;
        std::function<void()> About;         // TForm9, modal
        std::function<void()> EndProgram;    // save, seal, terminate
        std::function<void()> StopHandOver;  // no more files from other starts
    } On;

    // The progress window of drops and command-line files (created later).
    void SetProgressWindow(TForm7* form7);

    // Items 1 to 5 greyed out while secure mode is on.
    void SetSecureMode(bool on);
    bool SecureMode() const { return secureMode_; }

    // End of start-up: the program waits in the tray; without a tray the
    // drop window shows instead, so the program can always be reached.
    void MinimizeToTray();

    // Stops every further command; the event loop ends when the current
    // event returns. A command-line run that processed its file first takes
    // the files other starts handed over meanwhile.
    void Terminate();
    bool Terminating() const { return terminating_; }

    // A file another start of the program handed over: processed as a drop
    // once start-up and any run in progress are over; refused in secure mode.
    void HandOverFile(const std::string& path);

    // Handlers.
    void Timer1Timer();
    void DropFileTarget1Drop(const std::vector<std::string>& files);
    void FileAdministration1Click();
    void ProgramSettings1Click();
    void ShowDropTarget1Click();
    void HideDropTarget1Click();
    void SecureProgram1Click();
    void ReleaseProgram1Click();
    void About1Click();
    void ExitApplication1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Image1MouseDown(QMouseEvent* event);
    // Runs a command through the queue, showing any error it raises.
    void Post(std::function<void()> command, bool handedOver = false);
    void Finish();
    void RunGuarded(const std::function<void()>& command);
    void ShowError(const std::string& message);
    void RunDrop(const std::vector<std::string>& files);

    Prompts& prompts_;
    TForm7* form7_ = nullptr;
    QTimer* drainTimer_;
    QTimer* dragSaveTimer_;
    bool secureMode_ = false;
    bool terminating_ = false;
    bool endAfterQueue_ = false;
    bool startupRan_ = false;
    bool inStartup_ = false;
    bool startupRanFile_ = false;
    bool placed_ = false;
    // A drag the platform does not move for us: follow the pointer.
    bool manualDrag_ = false;
    bool systemMove_ = false;
    QPoint dragOffset_;
};

// The title of the error display, and of the lock that keeps one copy running.
inline constexpr const char* kApplicationTitle = "Quill Mark Encryptor";

}  // namespace qm
