#include "settings/program_settings.h"

#include <utility>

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

namespace {

// Either/or pairs: a change of one sets the other to its opposite. At the
// opening the second is set after the first, so it wins.
constexpr std::pair<ProgramSettings::Box, ProgramSettings::Box> kPairs[] = {
    {&Settings::sameLocation, &Settings::newLocation},
    {&Settings::secureModeOnly, &Settings::askPasswordAtStart},
};

}  // namespace

void ProgramSettings::open() {
    loadFromSettings();
    windows_.show(*this);
}

void ProgramSettings::loadFromSettings() {
    Settings wanted = settings_;
    for (const auto& [first, second] : kPairs) wanted.*first = !(wanted.*second);
    // "Password Set" shows what is in force: a file left with the switch on
    // but no password (by a cancelled entry of an earlier version) shows it off.
    wanted.passwordSet = wanted.passwordSet && !wanted.masterPasswordHash.empty();
    // The texts first: checking "Secure Program With Password ?" asks for a
    // master password only when none is held.
    for (const SettingEntry& row : kSettingsTable)
        if (row.programSettings && row.kind == SettingKind::Text)
            row.text(shown_) = row.text(wanted);
    // Each box that changes runs its rule here, in the table's order.
    for (const SettingEntry& row : kSettingsTable)
        if (row.programSettings && row.kind == SettingKind::Switch)
            setChecked(row.flag, wanted.*row.flag);
    // What the master password entry may have set during the opening is
    // overwritten: only a mismatch lasts, leaving its box unchecked.
    shown_.passwordSet = wanted.passwordSet;
    shown_.masterPasswordHash = wanted.masterPasswordHash;
}

void ProgramSettings::setChecked(Box box, bool on) {
    if (shown_.*box == on) return;
    shown_.*box = on;
    followRule(box);
}

void ProgramSettings::followRule(Box changed) {
    for (const auto& [first, second] : kPairs) {
        if (changed == first) setChecked(second, !(shown_.*first));
        if (changed == second) setChecked(first, !(shown_.*second));
    }
    if (changed == &Settings::protectWithPassword) setOrForgetMasterPassword();
    if (changed == &Settings::associateLok) writeAssociation();
    if (changed == &Settings::desktopShortcut) makeDesktopLauncher();
}

void ProgramSettings::setOrForgetMasterPassword() {
    if (!shown_.protectWithPassword) {
        setChecked(&Settings::passwordSet, false);
        shown_.masterPasswordHash.clear();
        return;
    }
    if (!shown_.masterPasswordHash.empty()) return;

    std::optional<std::string> first = passwordPrompt_.askNew(translated(texts::kEnterMaster));
    std::optional<std::string> second;
    if (first) second = passwordPrompt_.askNew(translated(texts::kConfirmMaster));
    const bool cancelled = !first || !second;
    const bool equal = !cancelled && *first == *second;
    if (second) wipeSecret(*second);
    if (equal) {
        setChecked(&Settings::passwordSet, true);
        shown_.masterPasswordHash = hashMasterPassword(*first);
        wipeSecret(*first);
        return;
    }
    if (first) wipeSecret(*first);
    // A cancel backs out without a word; either way no password is set and
    // the box goes off again (its rule clears "Password Set").
    setChecked(&Settings::protectWithPassword, false);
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
        if (shown_.associateLok) result = association.associate();
        // The file managers' Encrypt and Decrypt entries follow the association.
        const FileManagerActions actions;
        Result<> entries = actions.uninstall();
        if (entries && shown_.associateLok) entries = actions.install();
        if (result && !entries)
            result = {translated(texts::kFileManagerEntriesNotWritten) + "\n" + entries.error};
    }
    tellFailure(result.error);
}

void ProgramSettings::makeDesktopLauncher() {
    // Unchecking never removes a launcher made earlier.
    if (!shown_.desktopShortcut) return;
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
    for (const SettingEntry& row : kSettingsTable) {
        if (!row.programSettings) continue;
        if (row.kind == SettingKind::Switch)
            settings_.*row.flag = shown_.*row.flag;
        else
            row.text(settings_) = row.text(shown_);
    }
    // The entry follows every change of the setting at once, as at a restore,
    // so a seal that fails below leaves it changed all the same.
    std::string failure;
    if (settings_.autostart != autostartBefore) tellFailure(failure = followAutostart());
    host_.sealSettings();
    const std::string again = followAutostart();
    if (failure.empty()) tellFailure(again);  // said once
}

}  // namespace qm
