#pragma once
// Passphrase setup, "Encryption Phrases": one box per encryption system;
// checking it asks for the passphrase twice and holds it when both entries
// agree. "Finished" hands all four to the settings. Shown at the first start
// and by "Clear All Passphrases".

#include <array>
#include <cstddef>
#include <string>

#include "cipher/systems.h"
#include "settings/password_prompt.h"

namespace qm {

class DialogWindows;
class Prompts;
class SettingsHost;
struct Settings;

class PassphraseSetup {
public:
    static constexpr std::size_t kSystems = cipher::kSystemCount;

    PassphraseSetup(Settings& settings, Prompts& prompts, SettingsHost& host,
                    DialogWindows& windows);

    // Resets the boxes, then shows the window until it closes.
    void open();

    // System 0 to 3 (encryption systems 1 to 4): whether its box is checked,
    // and the passphrase held for it.
    bool systemActive(std::size_t system) const { return systems_.at(system).active; }
    const std::string& heldPassphrase(std::size_t system) const { return systems_.at(system).held; }

    // The box of a system set, by a click or by the program; nothing happens
    // when it shows `on` already. Checked: the passphrase is asked for and
    // confirmed, and held when the entries agree. Otherwise the box goes off
    // again holding nothing: disagreeing entries say so, a cancelled prompt
    // says nothing and asks nothing more. An entry longer than the settings
    // file keeps is refused and asked for again. Unchecked: the held
    // passphrase is forgotten.
    void setSystemActive(std::size_t system, bool on);

    // "Finished": all four go to the settings, empty ones too, so a system
    // not set here is switched off. True (close) unless none is set, which
    // is shown as an error.
    bool finish();
    // "Cancel": asks whether to end the program; true (close) on Yes, after
    // asking the program to end. The caller still finishes first.
    bool cancel();

    // Unchecks the four boxes and forgets every held passphrase.
    void reset();

private:
    struct System {
        bool active = false;
        std::string held;
    };
    void askForPassphrase(std::size_t system);

    std::array<System, kSystems> systems_;
    Settings& settings_;
    Prompts& prompts_;
    SettingsHost& host_;
    DialogWindows& windows_;
    PasswordPrompt passwordPrompt_;
};

}  // namespace qm
