#include "settings/ui/settings_dialog_windows.h"

#include "settings/ui/passphrase_setup_window.h"
#include "settings/ui/passphrase_viewer_window.h"
#include "settings/ui/program_settings_window.h"

namespace qm {

void SettingsDialogWindows::show(PassphraseSetup& dialog) {
    PassphraseSetupWindow window(dialog, owner_.data());
    window.setErrorTitle(errorTitle_);
    window.exec();
}

void SettingsDialogWindows::show(ProgramSettings& dialog) {
    ProgramSettingsWindow window(dialog, owner_.data());
    window.setErrorTitle(errorTitle_);
    window.exec();
}

void SettingsDialogWindows::show(PassphraseViewer& dialog) {
    PassphraseViewerWindow window(dialog, owner_.data());
    window.setErrorTitle(errorTitle_);
    window.exec();
}

}  // namespace qm
