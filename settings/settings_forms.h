#pragma once
// The settings windows' logic, created once per run in the program's window
// order (TForm2 to TForm5) and living until it ends. The start-up sequence
// shows Form2 at the first start and asks for the master password with
// Form3.pas1; the tray menu opens Form3 and runs the two secure mode commands.

#include "settings/current_passphrases.h"
#include "settings/main_controls.h"
#include "settings/passphrase_setup.h"
#include "settings/program_settings.h"
#include "settings/secure_mode.h"
#include "settings/settings_host.h"
#include "shell/autorun.h"
#include "shell/prompts.h"

namespace qm {

class SettingsForms {
public:
    // mainWindow holds the settings controls; autoRun is its AMAutoRun1.
    SettingsForms(TComponentOwner& mainWindow, TAMAutoRun& autoRun, Prompts& prompts,
                  SettingsHost& host)
        : Main(MainWindowControls::From(mainWindow)),
          Form2(Main, prompts, host),
          Form3(Main, prompts, host, Form4, Form5, autoRun),
          Form5(Main, prompts, host),
          prompts_(prompts),
          host_(host) {}
    SettingsForms(const SettingsForms&) = delete;
    SettingsForms& operator=(const SettingsForms&) = delete;

    MainWindowControls Main;
    TForm2 Form2;
    TForm3 Form3;
    TForm4 Form4;
    TForm5 Form5;

    // The tray menu's "Secure Program" and "Release Program".
    void SecureProgram1Click() { SecureProgram(Main, host_); }
    void ReleaseProgram1Click() { ReleaseProgram(Main, Form3.pas1, prompts_, host_); }

private:
    Prompts& prompts_;
    SettingsHost& host_;
};

}  // namespace qm
