#include "settings/secure_mode.h"

#include "settings/dialog_texts.h"
#include "settings/master_password.h"
#include "settings/password_prompt.h"
#include "settings/settings.h"
#include "settings/settings_host.h"

namespace qm {

bool masterPasswordInForce(const Settings& settings) {
    return settings.passwordSet && !settings.masterPasswordHash.empty();
}

bool askMasterPassword(const Settings& settings, Prompts& prompts) {
    // A cancel counts as an empty entry, which never matches a set password.
    // No length rule here: a longer password set earlier still opens.
    std::string entry =
        PasswordPrompt(prompts).ask(translated(texts::kPleaseEnter)).value_or(std::string());
    const bool right = masterPasswordMatches(entry, settings.masterPasswordHash);
    wipeSecret(entry);
    if (!right)
        prompts.messageBox(translated(texts::kWrongPassword), translated(texts::kError),
                           MsgIcon::Error, MsgButtons::Ok);
    return right;
}

bool startupPasswordCheck(const Settings& settings, Prompts& prompts) {
    if (!settings.askPasswordAtStart || settings.masterPasswordHash.empty()) return true;
    return askMasterPassword(settings, prompts);
}

bool secureModeAtStart(const Settings& settings) {
    return settings.secureModeOnly && masterPasswordInForce(settings);
}

ProtectionCommands protectionCommands(const Settings& settings, bool secureModeOn) {
    return {!secureModeOn && masterPasswordInForce(settings), secureModeOn};
}

void secureProgram(const Settings& settings, SettingsHost& host) {
    if (masterPasswordInForce(settings)) host.setSecureMode(true);
}

void releaseProgram(const Settings& settings, Prompts& prompts, SettingsHost& host,
                    bool secureModeOn) {
    // Secure mode is only ever on with a password in force; both are asked
    // for all the same, so a stray command can never end the program.
    if (!secureModeOn || !masterPasswordInForce(settings)) return;
    if (askMasterPassword(settings, prompts))
        host.setSecureMode(false);
    else
        host.endProgram();
}

}  // namespace qm
