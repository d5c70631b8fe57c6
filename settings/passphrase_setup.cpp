#include "settings/passphrase_setup.h"

#include "settings/dialog_texts.h"
#include "settings/dialog_windows.h"
#include "settings/master_password.h"
#include "settings/settings.h"
#include "settings/settings_host.h"

namespace qm {

PassphraseSetup::PassphraseSetup(Settings& settings, Prompts& prompts, SettingsHost& host,
                                 DialogWindows& windows)
    : settings_(settings),
      prompts_(prompts),
      host_(host),
      windows_(windows),
      passwordPrompt_(prompts) {}

void PassphraseSetup::open() {
    reset();
    windows_.show(*this);
}

void PassphraseSetup::setSystemActive(std::size_t system, bool on) {
    System& s = systems_.at(system);
    if (s.active == on) return;
    s.active = on;
    if (on)
        askForPassphrase(system);
    else
        wipeSecret(s.held);
}

void PassphraseSetup::askForPassphrase(std::size_t system) {
    // A ticked box has to mean a layer that protects the files. A cancel at
    // either prompt backs out: nothing more is asked, and the box goes off.
    std::optional<std::string> first = passwordPrompt_.askNew(texts::enterPassphrase(system));
    std::optional<std::string> second;
    if (first) second = passwordPrompt_.askNew(texts::confirmPassphrase(system));
    System& s = systems_[system];
    const bool agreed = first && second && *first == *second;
    const bool mismatch = first && second && !agreed;
    if (agreed)
        s.held = *first;
    else
        s.active = false;
    if (first) wipeSecret(*first);
    if (second) wipeSecret(*second);
    if (mismatch)  // in the master password's words
        prompts_.messageBox(translated(texts::kMasterMismatch), translated(texts::kError),
                            MsgIcon::Error, MsgButtons::Ok);
}

bool PassphraseSetup::finish() {
    bool any = false;
    for (std::size_t n = 0; n < kSystems; ++n) {
        settings_.passphrases[n] = systems_[n].held;
        any = any || !systems_[n].held.empty();
    }
    if (!any) {
        prompts_.messageBox(translated(texts::kNeedOnePassphrase), translated(texts::kError),
                            MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    settings_.firstRun = false;
    return true;
}

bool PassphraseSetup::cancel() {
    if (prompts_.confirmAction(translated(texts::kCancelSetupQuestion),
                               translated(texts::kInformation), MsgIcon::Question,
                               translated(texts::kEndProgram),
                               translated(texts::kBackToSetup)) != MsgResult::Yes)
        return false;
    host_.terminate();
    return true;
}

void PassphraseSetup::reset() {
    for (std::size_t n = 0; n < kSystems; ++n) setSystemActive(n, false);
    for (System& s : systems_) wipeSecret(s.held);
}

}  // namespace qm
