#pragma once
// The settings dialogs' logic, made once per run and living until it ends,
// and the two secure mode commands of the tray menu. The start-up sequence
// shows the passphrase setup at the first start; the tray menu opens the
// program settings.

#include "settings/passphrase_setup.h"
#include "settings/passphrase_viewer.h"
#include "settings/program_settings.h"
#include "settings/secure_mode.h"
#include "settings/settings_host.h"

namespace qm {

class SettingsDialogs {
public:
    SettingsDialogs(Settings& settings, Autostart& autostart, Prompts& prompts, SettingsHost& host,
                    DialogWindows& windows)
        : passphraseSetup(settings, prompts, host, windows),
          passphraseViewer(windows),
          programSettings(settings, prompts, host, windows, passphraseSetup, passphraseViewer,
                          autostart),
          settings_(settings),
          prompts_(prompts),
          host_(host) {}
    SettingsDialogs(const SettingsDialogs&) = delete;
    SettingsDialogs& operator=(const SettingsDialogs&) = delete;

    PassphraseSetup passphraseSetup;
    PassphraseViewer passphraseViewer;
    ProgramSettings programSettings;

    // The tray menu's "Secure Program" and "Release Program".
    void secureProgram() { qm::secureProgram(settings_, host_); }
    void releaseProgram(bool secureModeOn) {
        qm::releaseProgram(settings_, prompts_, host_, secureModeOn);
    }

private:
    Settings& settings_;
    Prompts& prompts_;
    SettingsHost& host_;
};

}  // namespace qm
