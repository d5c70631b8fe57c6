#pragma once
// Master password protection of the program itself: the start-up check,
// secure mode at start, and the tray menu's "Secure Program" and "Release
// Program". Nothing happens while no master password is in force.

#include "shell/prompts.h"

namespace qm {

class SettingsHost;
struct Settings;

// A master password is in force: "Password Set" on and a password stored.
bool masterPasswordInForce(const Settings& settings);

// Asks for the master password ("Please enter your password"). A wrong or
// cancelled entry shows "Sorry the password you entered is not correct..."
// and gives false: the caller then ends the program.
bool askMasterPassword(const Settings& settings, Prompts& prompts);

// Start-up: the check runs when a password is asked for at start and one is
// stored (true when it passed or did not run); secure mode follows when it is
// asked for and a master password is in force.
bool startupPasswordCheck(const Settings& settings, Prompts& prompts);
bool secureModeAtStart(const Settings& settings);

// "Secure Program": secure mode on when a master password is in force.
void secureProgram(const Settings& settings, SettingsHost& host);

// "Release Program": asks for the master password even when not locked; the
// right entry switches secure mode off, a wrong one ends the program.
void releaseProgram(const Settings& settings, Prompts& prompts, SettingsHost& host);

}  // namespace qm
