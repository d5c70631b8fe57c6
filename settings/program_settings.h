#pragma once
// "Program Settings": shows the settings, and writes them back only on
// "Update Settings". The association, the desktop launcher, the master
// password entry and the two passphrase buttons act at once.
//
// The dialog edits a copy of the settings. A box is the switch field of a
// kSettingsTable row; a box that has a rule runs it whenever it changes, by
// a click or by the opening, which sets the boxes from the settings one
// after the other.

#include <string>

#include "settings/password_prompt.h"
#include "settings/settings.h"

namespace qm {

class DialogWindows;
class PassphraseSetup;
class PassphraseViewer;
class Prompts;
class SettingsHost;
class Autostart;

class ProgramSettings {
public:
    using Box = bool Settings::*;

    // `autostart` is the entry that follows the settings' autostart.
    ProgramSettings(Settings& settings, Prompts& prompts, SettingsHost& host,
                    DialogWindows& windows, PassphraseSetup& setup, PassphraseViewer& viewer,
                    Autostart& autostart);

    // Sets the boxes from the settings, then shows the window until it closes.
    void open();
    // The opening's steps, in the order the rules rely on.
    void loadFromSettings();

    bool checked(Box box) const { return shown_.*box; }
    // A click on a box, or the program setting it: when the box changes, its
    // rule runs.
    void setChecked(Box box, bool on);
    // The master password the dialog holds until "Update Settings" (a hash).
    const std::string& masterPasswordHash() const { return shown_.masterPasswordHash; }

    // "Clear All Passphrases": after a Yes, the four passphrases are emptied
    // and sealed, then the passphrase setup is shown, then a second seal.
    void clearAllPassphrases();
    // "Display Current Passphrases".
    void showCurrentPassphrases();
    // "Update Settings": the rows the dialog edits go into the settings,
    // which are sealed; then the autostart entry follows the box. A failing
    // seal throws, and the dialog stays open. "Cancel" needs no step:
    // nothing is written back.
    void applySettings();

private:
    // The rules of the boxes.
    void followRule(Box changed);
    void setOrForgetMasterPassword();
    void writeAssociation();
    void makeDesktopLauncher();
    // Adds the autostart entry when the settings want it (nothing when it
    // exists), removes it otherwise; why it could not, or empty.
    std::string followAutostart();
    // A message box with the reason, when there is one.
    void tellFailure(const std::string& error);

    Settings& settings_;
    Prompts& prompts_;
    SettingsHost& host_;
    DialogWindows& windows_;
    PassphraseSetup& setup_;
    PassphraseViewer& viewer_;
    Autostart& autostart_;
    PasswordPrompt passwordPrompt_;
    // What the boxes show, and the master password the dialog holds; only
    // the rows marked for this dialog are read.
    Settings shown_;
};

// The row a box of the dialog shows, looked up while compiling: a box bound
// to a field that has no row, or whose row the dialog does not write back,
// does not build.
consteval const SettingEntry& boxRow(ProgramSettings::Box box) {
    const SettingEntry& entry = switchEntry(box);
    if (!entry.programSettings) throw "Program Settings does not write this row back";
    return entry;
}

}  // namespace qm
