#include "settings/program_settings.h"

#include "settings/dialog_texts.h"
#include "settings/dialog_windows.h"
#include "settings/master_password.h"
#include "settings/passphrase_setup.h"
#include "settings/passphrase_viewer.h"
#include "settings/settings.h"
#include "settings/settings_host.h"
#include "shell/autostart.h"
#include "shell/desktop_launcher.h"
#include "shell/file_manager_actions.h"
#include "shell/folders.h"
#include "shell/lok_association.h"

namespace qm {

ProgramSettings::ProgramSettings(Settings& settings, Prompts& prompts, SettingsHost& host,
                                 DialogWindows& windows, PassphraseSetup& setup,
                                 PassphraseViewer& viewer, Autostart& autostart)
    : settings_(settings),
      prompts_(prompts),
      host_(host),
      windows_(windows),
      setup_(setup),
      viewer_(viewer),
      autostart_(autostart),
      passwordPrompt_(prompts) {}

bool ProgramSettings::Boxes::*ProgramSettings::field(Box box) {
    switch (box) {
        case Box::Autostart:
            return &Boxes::autostart;
        case Box::SameLocation:
            return &Boxes::sameLocation;
        case Box::NewLocation:
            return &Boxes::newLocation;
        case Box::DeleteOriginal:
            return &Boxes::deleteOriginal;
        case Box::ProtectWithPassword:
            return &Boxes::protectWithPassword;
        case Box::PasswordSet:
            return &Boxes::passwordSet;
        case Box::SecureModeOnly:
            return &Boxes::secureModeOnly;
        case Box::AskPasswordAtStart:
            return &Boxes::askPasswordAtStart;
        case Box::AssociateLok:
            return &Boxes::associateLok;
        case Box::DesktopShortcut:
            return &Boxes::desktopShortcut;
    }
    return &Boxes::autostart;
}

void ProgramSettings::open() {
    loadFromSettings();
    windows_.show(*this);
}

void ProgramSettings::loadFromSettings() {
    // Each box that changes runs its rule here, so this order decides what
    // the dialog ends with: the later box of a pair wins, and the master
    // password entry that checking "Secure Program With Password ?" may ask
    // for is overwritten by the two steps after it.
    setChecked(Box::Autostart, settings_.autostart);
    setChecked(Box::SameLocation, settings_.sameLocation);
    setChecked(Box::NewLocation, settings_.newLocation);
    masterPasswordHash_ = settings_.masterPasswordHash;
    setChecked(Box::ProtectWithPassword, settings_.protectWithPassword);
    // "Password Set" shows what is in force: a file left with the switch on
    // but no password (by a cancelled entry of an earlier version) shows it off.
    setChecked(Box::PasswordSet, settings_.passwordSet && !settings_.masterPasswordHash.empty());
    masterPasswordHash_ = settings_.masterPasswordHash;
    setChecked(Box::SecureModeOnly, settings_.secureModeOnly);
    setChecked(Box::AskPasswordAtStart, settings_.askPasswordAtStart);
    setChecked(Box::DeleteOriginal, settings_.deleteOriginal);
    setChecked(Box::AssociateLok, settings_.associateLok);
    setChecked(Box::DesktopShortcut, settings_.desktopShortcut);
}

void ProgramSettings::setChecked(Box box, bool on) {
    bool& shown = boxes_.*field(box);
    if (shown == on) return;
    shown = on;
    switch (box) {
        case Box::SameLocation:
            keepOneOfPairChecked(box, Box::NewLocation);
            break;
        case Box::NewLocation:
            keepOneOfPairChecked(box, Box::SameLocation);
            break;
        case Box::SecureModeOnly:
            keepOneOfPairChecked(box, Box::AskPasswordAtStart);
            break;
        case Box::AskPasswordAtStart:
            keepOneOfPairChecked(box, Box::SecureModeOnly);
            break;
        case Box::ProtectWithPassword:
            setOrForgetMasterPassword();
            break;
        case Box::AssociateLok:
            writeAssociation();
            break;
        case Box::DesktopShortcut:
            makeDesktopLauncher();
            break;
        case Box::Autostart:
        case Box::DeleteOriginal:
        case Box::PasswordSet:
            break;
    }
}

void ProgramSettings::keepOneOfPairChecked(Box changed, Box other) {
    setChecked(other, !checked(changed));
}

void ProgramSettings::setOrForgetMasterPassword() {
    if (!boxes_.protectWithPassword) {
        setChecked(Box::PasswordSet, false);
        masterPasswordHash_.clear();
        return;
    }
    if (!masterPasswordHash_.empty()) return;

    std::optional<std::string> first = passwordPrompt_.askNew(translated(texts::kEnterMaster));
    std::optional<std::string> second;
    if (first) second = passwordPrompt_.askNew(translated(texts::kConfirmMaster));
    const bool cancelled = !first || !second;
    const bool equal = !cancelled && *first == *second;
    if (second) wipeSecret(*second);
    if (equal) {
        setChecked(Box::PasswordSet, true);
        masterPasswordHash_ = hashMasterPassword(*first);
        wipeSecret(*first);
        return;
    }
    if (first) wipeSecret(*first);
    // A cancel backs out without a word; either way no password is set and
    // the box goes off again (its rule clears "Password Set").
    setChecked(Box::ProtectWithPassword, false);
    if (!cancelled)
        prompts_.messageBox(translated(texts::kMasterMismatch), translated(texts::kError),
                            MsgIcon::Error, MsgButtons::Ok);
}

void ProgramSettings::writeAssociation() {
    // Checked again while on, it is rewritten from scratch. A change that
    // could not be made is said (an unreadable mimeapps.list stops it with
    // the file left as it was); the box keeps what was asked.
    const LokAssociation association;
    Result<> result = association.unassociate();
    if (result) {
        if (boxes_.associateLok) result = association.associate();
        // The file managers' Encrypt and Decrypt entries follow the association.
        const FileManagerActions actions;
        Result<> entries = actions.uninstall();
        if (entries && boxes_.associateLok) entries = actions.install();
        if (result && !entries)
            result = {translated(texts::kFileManagerEntriesNotWritten) + "\n" + entries.error};
    }
    tellFailure(result.error);
}

void ProgramSettings::makeDesktopLauncher() {
    // Unchecking never removes a launcher made earlier.
    if (!boxes_.desktopShortcut) return;
    tellFailure(DesktopLauncher().save(DesktopLauncher::pathIn(desktopFolder())).error);
}

std::string ProgramSettings::followAutostart() {
    return (settings_.autostart ? autostart_.registerEntry() : autostart_.unregisterEntry()).error;
}

void ProgramSettings::tellFailure(const std::string& error) {
    if (!error.empty())
        prompts_.messageBox(error, translated(texts::kError), MsgIcon::Error, MsgButtons::Ok);
}

void ProgramSettings::clearAllPassphrases() {
    if (prompts_.confirmAction(translated(texts::kClearAllQuestion), translated(texts::kConfirm),
                               MsgIcon::Warning, translated(texts::kClearPassphrases),
                               translated(texts::kKeepPassphrases)) != MsgResult::Yes)
        return;
    for (std::string& passphrase : settings_.passphrases) wipeSecret(passphrase);
    host_.sealSettings();
    setup_.open();
    host_.sealSettings();
}

void ProgramSettings::showCurrentPassphrases() {
    viewer_.open(settings_);
}

void ProgramSettings::applySettings() {
    const bool autostartBefore = settings_.autostart;
    settings_.autostart = boxes_.autostart;
    settings_.sameLocation = boxes_.sameLocation;
    settings_.newLocation = boxes_.newLocation;
    settings_.protectWithPassword = boxes_.protectWithPassword;
    settings_.passwordSet = boxes_.passwordSet;
    settings_.masterPasswordHash = masterPasswordHash_;
    settings_.secureModeOnly = boxes_.secureModeOnly;
    settings_.askPasswordAtStart = boxes_.askPasswordAtStart;
    settings_.associateLok = boxes_.associateLok;
    settings_.desktopShortcut = boxes_.desktopShortcut;
    settings_.deleteOriginal = boxes_.deleteOriginal;
    // The entry follows every change of the setting at once, as at a restore,
    // so a seal that fails below leaves it changed all the same.
    std::string failure;
    if (settings_.autostart != autostartBefore) tellFailure(failure = followAutostart());
    host_.sealSettings();
    const std::string again = followAutostart();
    if (failure.empty()) tellFailure(again);  // said once
}

}  // namespace qm
