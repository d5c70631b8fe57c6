#pragma once
// "Program Settings": shows the settings, and writes them back only on
// "Update Settings". The association, the desktop launcher, the master
// password entry and the two passphrase buttons act at once.
//
// Each box has a rule that runs whenever the box changes, by a click or by
// the opening, which sets the boxes from the settings one after the other.

#include <string>

#include "settings/password_prompt.h"

namespace qm {

class DialogWindows;
class PassphraseSetup;
class PassphraseViewer;
class Prompts;
class SettingsHost;
class Autostart;
struct Settings;

class ProgramSettings {
public:
    enum class Box {
        Autostart,
        SameLocation,
        NewLocation,
        DeleteOriginal,
        ProtectWithPassword,
        PasswordSet,  // shows state only: the window disables it
        SecureModeOnly,
        AskPasswordAtStart,
        AssociateLok,
        DesktopShortcut,
    };

    // `autostart` is the entry that follows the settings' autostart.
    ProgramSettings(Settings& settings, Prompts& prompts, SettingsHost& host,
                    DialogWindows& windows, PassphraseSetup& setup, PassphraseViewer& viewer,
                    Autostart& autostart);

    // Sets the boxes from the settings, then shows the window until it closes.
    void open();
    // The opening's steps, in the order the rules rely on.
    void loadFromSettings();

    bool checked(Box box) const { return boxes_.*field(box); }
    // A click on a box, or the program setting it: when the box changes, its
    // rule runs.
    void setChecked(Box box, bool on);
    // The master password the dialog holds until "Update Settings" (a hash).
    const std::string& masterPasswordHash() const { return masterPasswordHash_; }

    // "Clear All Passphrases": after a Yes, the four passphrases are emptied
    // and sealed, then the passphrase setup is shown, then a second seal.
    void clearAllPassphrases();
    // "Display Current Passphrases".
    void showCurrentPassphrases();
    // "Update Settings": the boxes go into the settings, which are sealed;
    // then the autostart entry follows the box. A failing seal throws, and the
    // dialog stays open. "Cancel" needs no step: nothing is written back.
    void applySettings();

private:
    // The dialog as first made: two boxes start checked.
    struct Boxes {
        bool autostart = false;
        bool sameLocation = true;
        bool newLocation = false;
        bool deleteOriginal = false;
        bool protectWithPassword = false;
        bool passwordSet = false;
        bool secureModeOnly = true;
        bool askPasswordAtStart = false;
        bool associateLok = false;
        bool desktopShortcut = false;
    };
    static bool Boxes::*field(Box box);

    // The rules of the boxes.
    void keepOneOfPairChecked(Box changed, Box other);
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
    Boxes boxes_;
    std::string masterPasswordHash_;
};

}  // namespace qm
