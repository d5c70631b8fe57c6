#include "settings/ui/settings_dialog_windows.h"

#include <QEventLoop>

#include "settings/ui/passphrase_setup_window.h"
#include "settings/ui/passphrase_viewer_window.h"
#include "settings/ui/program_settings_window.h"
#include "shell/ui/focus_return.h"

namespace qm {

template <class Window, class Dialog>
void SettingsDialogWindows::run(Dialog& dialog) {
    // One opened from another belongs to it, so the desktop stacks it there.
    const FocusReturn focus;
    Window window(dialog, open_ ? open_.data() : owner_.data());
    window.setErrorTitle(errorTitle_);
    // A window opened from another one (the current passphrases, the setup
    // after clearing them) is modal: the one under it waits for its answer.
    if (open_) {
        window.exec();
        return;
    }
    // The first one blocks no other window: the drop target goes on taking
    // drops, which the program queues. Menu commands raise it instead of
    // opening a second one (openWindow()).
    open_ = &window;
    window.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
    window.show();
    window.raise();
    window.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    open_ = nullptr;
}

void SettingsDialogWindows::show(PassphraseSetup& dialog) { run<PassphraseSetupWindow>(dialog); }

void SettingsDialogWindows::show(ProgramSettings& dialog) { run<ProgramSettingsWindow>(dialog); }

void SettingsDialogWindows::show(PassphraseViewer& dialog) { run<PassphraseViewerWindow>(dialog); }

}  // namespace qm
