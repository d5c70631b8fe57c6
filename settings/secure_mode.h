#pragma once
// Master password protection of the program itself: the start-up check,
// secure mode at start, and the tray menu's "Secure Program" and "Release
// Program". Every prompt is the settings dialog's `pas1`; nothing happens
// while no master password is set.

#include "settings/main_controls.h"
#include "settings/password_dialog.h"
#include "settings/settings_host.h"
#include "shell/prompts.h"

namespace qm {

// A master password is in force: `startpass` on and `mp` not empty.
bool MasterPasswordSet(const MainWindowControls& main);

// Asks for the master password ("Please enter your password"). A wrong or
// cancelled entry shows "Sorry the password you entered is not correct..."
// and gives false: the caller then ends the program.
bool AskMasterPassword(const MainWindowControls& main, TProPasswordDialog& pas1, Prompts& prompts);

// Start-up: the check runs when `reqpass` is on and `mp` not empty (true when
// it passed or did not run); secure mode follows when `runsecure` is on and a
// master password is in force.
bool StartupPasswordCheck(const MainWindowControls& main, TProPasswordDialog& pas1,
                          Prompts& prompts);
bool SecureModeAtStart(const MainWindowControls& main);

// "Secure Program": secure mode on when a master password is in force.
void SecureProgram(const MainWindowControls& main, SettingsHost& host);

// "Release Program": asks for the master password even when not locked; the
// right entry switches secure mode off, a wrong one ends the program.
void ReleaseProgram(const MainWindowControls& main, TProPasswordDialog& pas1, Prompts& prompts,
                    SettingsHost& host);

}  // namespace qm
