#pragma once
// Every text the passphrase setup, current passphrase, program settings and
// master password windows show. Labels are worded for this desktop and carry
// their access keys; nothing here is stored or logged. Message line breaks
// are a line feed then a carriage return.

#include <array>
#include <cstddef>
#include <string>

#include "cipher/systems.h"
#include "settings/settings.h"

namespace qm {

namespace texts {

// The systems as users see them, from the one table: "4 (AES-256)".
inline std::string systemName(std::size_t system) {
    const cipher::EncryptionSystem& s = cipher::kSystems.at(system);
    return std::to_string(s.number) + " (" + s.name + ")";
}
// The system the README recommends.
inline constexpr std::size_t kRecommendedSystem = 3;
static_assert(cipher::kSystems[kRecommendedSystem].algorithm == cipher::Algorithm::Aes256);

// Passphrase setup.
inline constexpr const char* kSetupCaption = "Encryption Phrases";
inline std::string setupIntro() {
    static_assert(kMaxPassphraseLength == 2047, "the text below names the limit");
    return "To protect your files, Quillmark encrypts them with passphrases that you choose.\n"
           "It has four encryption systems and runs every one that has a passphrase, one after "
           "the other.\n"
           "\n"
           "Tick a system to switch it on: Quillmark asks for its passphrase, then asks you to "
           "type it again to confirm it.\n"
           "System " +
           systemName(kRecommendedSystem) +
           " is the recommended one, alone or with others.\n"
           "A passphrase can be up to 2047 characters long and is case sensitive: PASSWORD is "
           "not the same as password.\n"
           "A file decrypts only with the same systems and passphrases that encrypted it.\n"
           "The passphrases can be set again later (Program Settings, Clear All Passphrases), but "
           "files encrypted before then still need the old ones.";
}
// Group titles in the progress log's words ("Encryption System 1 Complete.").
inline constexpr std::array<const char*, cipher::kSystemCount> kSystemGroup = {
    "Encryption System 1", "Encryption System 2", "Encryption System 3", "Encryption System 4"};
// The system's check box; its number is the access key.
inline std::string activateSystem(std::size_t system) {
    std::string name = systemName(system);
    return "Use system &" + name + (system == kRecommendedSystem ? ", recommended" : "");
}
inline std::string enterPassphrase(std::size_t system) {
    return "Enter passphrase for system " + systemName(system);
}
inline std::string confirmPassphrase(std::size_t system) {
    return "Confirm passphrase for system " + systemName(system);
}
inline constexpr const char* kFinished = "&Finished";
inline constexpr const char* kCancel = "&Cancel";
inline constexpr const char* kNeedOnePassphrase =
    "You need to set at least one encryption passphrase\n\rto use Quillmark.";
inline constexpr const char* kCancelSetupQuestion =
    "Quillmark needs at least one passphrase to work.\n\rWithout one it ends now, and asks again "
    "at its next start.";
// Its buttons: the safe one, the default, keeps the setup open.
inline constexpr const char* kEndProgram = "&End Quillmark";
inline constexpr const char* kBackToSetup = "&Back to Setup";

// Current passphrases.
inline constexpr const char* kCurrentCaption = "Current Passphrases";
inline std::string phraseGroup(std::size_t system) { return "System " + systemName(system); }
// The name a screen reader gives a system without a passphrase.
inline constexpr const char* kNoPassphrase = "No passphrase";
inline constexpr const char* kOK = "&OK";

// Program settings: words for this desktop, each with its own access key.
inline constexpr const char* kSettingsCaption = "Program Settings";
inline constexpr const char* kGroupAutorun = "Start-up";
inline constexpr const char* kGroupFileOutput = "File Output";
inline constexpr const char* kGroupSecurity = "Program Security";
inline constexpr const char* kGroupProtection = "Protection Options";
inline constexpr const char* kGroupAssociation = "File Association";
inline constexpr const char* kGroupLink = "Launcher";
inline constexpr const char* kGroupPassphrases = "Passphrases";
inline constexpr const char* kAutostart = "&Start Quillmark when you log in";
inline constexpr const char* kSameLocation = "Save each result in its original's &folder";
inline constexpr const char* kNewLocation = "&Ask for a folder for each file";
inline constexpr const char* kDeleteOriginal =
    "De&lete the original once it is encrypted or decrypted";
inline constexpr const char* kSecureIt = "&Protect Quillmark with a master password";
// Whether a master password is set: a status line, not a control.
inline constexpr const char* kPasswordSet = "Master password: set";
inline constexpr const char* kPasswordNotSet = "Master password: not set";
inline constexpr const char* kSecureMode = "Start in secure &mode (the menu locked until released)";
inline constexpr const char* kRequestPass = "Ask for the password at every sta&rt";
inline constexpr const char* kFileAss =
    "&Open .lok files with Quillmark, with its entries in the file manager's menu";
inline constexpr const char* kShortcut = "Put a Quillmark launcher on the des&ktop";
inline constexpr const char* kClearAll = "Cl&ear All Passphrases";
inline constexpr const char* kDisplayCurrent = "&Display Current Passphrases";
inline constexpr const char* kUpdateSettings = "&Update Settings";
inline constexpr const char* kClearAllQuestion =
    "Clear all passphrases?\n\rFiles encrypted with them can be decrypted again only once the "
    "same passphrases are set. This cannot be undone.";
// Its buttons: the safe one, the default, keeps them.
inline constexpr const char* kClearPassphrases = "&Clear Passphrases";
inline constexpr const char* kKeepPassphrases = "&Keep Them";

// Master password.
inline constexpr const char* kEnterMaster = "Enter your master password";
inline constexpr const char* kConfirmMaster = "Confirm your master password";
inline constexpr const char* kMasterMismatch = "Sorry the passwords you entered do not match.";
inline constexpr const char* kPleaseEnter = "Please enter your master password";
// Said when a passphrase or master password being set is longer than
// kMaxPassphraseLength (settings.h).
inline constexpr const char* kPasswordTooLong =
    "Sorry the password you entered is too long.\n\rAt most 2047 characters can be kept.";
inline constexpr const char* kWrongPassword =
    "Sorry the password you entered is not correct.\n\rThis program will now terminate.";
// The association was made but the file managers' entries that go with it
// could not be written.
inline constexpr const char* kFileManagerEntriesNotWritten =
    "The file managers' Quillmark entries could not be written.";

// Message box titles.
inline constexpr const char* kError = "Error";
inline constexpr const char* kInformation = "Information";
inline constexpr const char* kConfirm = "Confirm";

}  // namespace texts

}  // namespace qm
