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

// Asks for the master password ("Please enter your master password"). A wrong or
// cancelled entry shows "Sorry the password you entered is not correct..."
// and gives false: the caller then ends the program.
bool askMasterPassword(const Settings& settings, Prompts& prompts);

// Start-up: the check runs when a password is asked for at start and one is
// stored (true when it passed or did not run); secure mode follows when it is
// asked for and a master password is in force.
bool startupPasswordCheck(const Settings& settings, Prompts& prompts);
bool secureModeAtStart(const Settings& settings);

// Which of the two protection commands the menu offers: "Secure Program"
// while a master password is in force and secure mode is off, "Release
// Program" only while secure mode is on.
struct ProtectionCommands {
    bool secureProgram = false;
    bool releaseProgram = false;
};
ProtectionCommands protectionCommands(const Settings& settings, bool secureModeOn);

// "Secure Program": secure mode on when a master password is in force.
void secureProgram(const Settings& settings, SettingsHost& host);

// "Release Program", while secure mode is on: the right master password
// switches it off, a wrong or cancelled entry ends the program. While it is
// off there is nothing to release, and nothing is asked.
void releaseProgram(const Settings& settings, Prompts& prompts, SettingsHost& host,
                    bool secureModeOn);

}  // namespace qm
