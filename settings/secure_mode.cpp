#include "settings/secure_mode.h"

#include "settings/dialog_texts.h"
#include "settings/master_password.h"

namespace qm {

bool MasterPasswordSet(const MainWindowControls& main) {
    return main.startpass.Checked() && !main.mp.Caption.empty();
}

bool AskMasterPassword(const MainWindowControls& main, TProPasswordDialog& pas1,
                       Prompts& prompts) {
    pas1.Password.clear();
    pas1.Caption = texts::kPleaseEnter;
    pas1.Execute();
    // A cancelled prompt leaves an empty entry, which never matches a set password.
    const bool right = MasterPasswordMatches(pas1.Password, main.mp.Caption);
    WipeSecret(pas1.Password);
    if (!right)
        prompts.messageBox(texts::kWrongPassword, texts::kError, MsgIcon::Error, MsgButtons::Ok);
    return right;
}

bool StartupPasswordCheck(const MainWindowControls& main, TProPasswordDialog& pas1,
                          Prompts& prompts) {
    if (!main.reqpass.Checked() || main.mp.Caption.empty()) return true;
    return AskMasterPassword(main, pas1, prompts);
}

bool SecureModeAtStart(const MainWindowControls& main) {
    return main.runsecure.Checked() && MasterPasswordSet(main);
}

void SecureProgram(const MainWindowControls& main, SettingsHost& host) {
    if (MasterPasswordSet(main)) host.SetSecureMode(true);
}

void ReleaseProgram(const MainWindowControls& main, TProPasswordDialog& pas1, Prompts& prompts,
                    SettingsHost& host) {
    if (!MasterPasswordSet(main)) return;
    if (AskMasterPassword(main, pas1, prompts))
        host.SetSecureMode(false);
    else
        host.EndProgram();
}

}  // namespace qm
