#pragma once
// Every text the passphrase setup, current passphrase, program settings and
// master password windows show. Labels are worded for this desktop and carry
// their access keys; nothing here is stored or logged. Message line breaks
// are a line feed then a carriage return. The constants are looked up where
// they are shown; the functions compose in the reader's language.

#include <array>
#include <cstddef>
#include <string>

#include "cipher/systems.h"
#include "settings/settings.h"
#include "shell/translation.h"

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
inline constexpr const char* kSetupCaption = QT_TRANSLATE_NOOP("Quillmark", "Encryption Phrases");
//: %1 is the recommended system, e.g. "4 (AES-256)".
inline constexpr const char* kSetupIntro = QT_TRANSLATE_NOOP(
    "Quillmark",
    "To protect your files, Quillmark encrypts them with passphrases that you choose.\n"
    "It has four encryption systems and runs every one that has a passphrase, one after the "
    "other.\n"
    "\n"
    "Tick a system to switch it on: Quillmark asks for its passphrase, then asks you to type it "
    "again to confirm it.\n"
    "System %1 is the recommended one, alone or with others.\n"
    "A passphrase can be up to 2047 characters long and is case sensitive: PASSWORD is not the "
    "same as password.\n"
    "A file decrypts only with the same systems and passphrases that encrypted it.\n"
    "The passphrases can be set again later (Program Settings, Clear All Passphrases), but files "
    "encrypted before then still need the old ones.");
inline std::string setupIntro() {
    static_assert(kMaxPassphraseLength == 2047, "the text names the limit");
    return withArgs(translated(kSetupIntro), {systemName(kRecommendedSystem)});
}
// Group titles in the progress log's words ("Encryption System 1 Complete.").
inline constexpr std::array<const char*, cipher::kSystemCount> kSystemGroup = {
    QT_TRANSLATE_NOOP("Quillmark", "Encryption System 1"),
    QT_TRANSLATE_NOOP("Quillmark", "Encryption System 2"),
    QT_TRANSLATE_NOOP("Quillmark", "Encryption System 3"),
    QT_TRANSLATE_NOOP("Quillmark", "Encryption System 4")};
// The system's check box; its number is the access key.
//: %1 is a system, e.g. "1 (Blowfish)"; the & before it makes its number the access key.
inline constexpr const char* kActivateSystem = QT_TRANSLATE_NOOP("Quillmark", "Use system &%1");
//: %1 is a system, e.g. "4 (AES-256)"; the & before it makes its number the access key.
inline constexpr const char* kActivateRecommended =
    QT_TRANSLATE_NOOP("Quillmark", "Use system &%1, recommended");
inline std::string activateSystem(std::size_t system) {
    return withArgs(
        translated(system == kRecommendedSystem ? kActivateRecommended : kActivateSystem),
        {systemName(system)});
}
//: A password prompt's label; %1 is a system, e.g. "1 (Blowfish)".
inline constexpr const char* kEnterPassphrase =
    QT_TRANSLATE_NOOP("Quillmark", "Enter passphrase for system %1");
inline std::string enterPassphrase(std::size_t system) {
    return withArgs(translated(kEnterPassphrase), {systemName(system)});
}
//: A password prompt's label; %1 is a system, e.g. "1 (Blowfish)".
inline constexpr const char* kConfirmPassphrase =
    QT_TRANSLATE_NOOP("Quillmark", "Confirm passphrase for system %1");
inline std::string confirmPassphrase(std::size_t system) {
    return withArgs(translated(kConfirmPassphrase), {systemName(system)});
}
inline constexpr const char* kFinished = QT_TRANSLATE_NOOP("Quillmark", "&Finished");
inline constexpr const char* kCancel = QT_TRANSLATE_NOOP("Quillmark", "&Cancel");
inline constexpr const char* kNeedOnePassphrase = QT_TRANSLATE_NOOP(
    "Quillmark", "You need to set at least one encryption passphrase\n\rto use Quillmark.");
inline constexpr const char* kCancelSetupQuestion = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Quillmark needs at least one passphrase to work.\n\rWithout one it ends now, and asks again "
    "at its next start.");
// Its buttons: the safe one, the default, keeps the setup open.
inline constexpr const char* kEndProgram = QT_TRANSLATE_NOOP("Quillmark", "&End Quillmark");
inline constexpr const char* kBackToSetup = QT_TRANSLATE_NOOP("Quillmark", "&Back to Setup");

// Current passphrases.
inline constexpr const char* kCurrentCaption =
    QT_TRANSLATE_NOOP("Quillmark", "Current Passphrases");
//: A group's title; %1 is a system, e.g. "1 (Blowfish)".
inline constexpr const char* kPhraseGroup = QT_TRANSLATE_NOOP("Quillmark", "System %1");
inline std::string phraseGroup(std::size_t system) {
    return withArgs(translated(kPhraseGroup), {systemName(system)});
}
// The name a screen reader gives a system without a passphrase.
inline constexpr const char* kNoPassphrase = QT_TRANSLATE_NOOP("Quillmark", "No passphrase");
inline constexpr const char* kOK = QT_TRANSLATE_NOOP("Quillmark", "&OK");

// Program settings: words for this desktop, each with its own access key.
inline constexpr const char* kSettingsCaption = QT_TRANSLATE_NOOP("Quillmark", "Program Settings");
inline constexpr const char* kGroupAutorun = QT_TRANSLATE_NOOP("Quillmark", "Start-up");
inline constexpr const char* kGroupFileOutput = QT_TRANSLATE_NOOP("Quillmark", "File Output");
inline constexpr const char* kGroupSecurity = QT_TRANSLATE_NOOP("Quillmark", "Program Security");
inline constexpr const char* kGroupProtection =
    QT_TRANSLATE_NOOP("Quillmark", "Protection Options");
inline constexpr const char* kGroupAssociation = QT_TRANSLATE_NOOP("Quillmark", "File Association");
//: A group's title: the option that puts a Quillmark icon (a launcher) on the desktop.
inline constexpr const char* kGroupLink = QT_TRANSLATE_NOOP("Quillmark", "Launcher");
inline constexpr const char* kGroupPassphrases = QT_TRANSLATE_NOOP("Quillmark", "Passphrases");
inline constexpr const char* kAutostart =
    QT_TRANSLATE_NOOP("Quillmark", "&Start Quillmark when you log in");
inline constexpr const char* kSameLocation =
    QT_TRANSLATE_NOOP("Quillmark", "Save each result in its original's &folder");
inline constexpr const char* kNewLocation =
    QT_TRANSLATE_NOOP("Quillmark", "&Ask for a folder for each file");
inline constexpr const char* kDeleteOriginal =
    QT_TRANSLATE_NOOP("Quillmark", "De&lete the original once it is encrypted or decrypted");
inline constexpr const char* kSecureIt =
    QT_TRANSLATE_NOOP("Quillmark", "&Protect Quillmark with a master password");
// Whether a master password is set: a status line, not a control.
inline constexpr const char* kPasswordSet = QT_TRANSLATE_NOOP("Quillmark", "Master password: set");
inline constexpr const char* kPasswordNotSet =
    QT_TRANSLATE_NOOP("Quillmark", "Master password: not set");
inline constexpr const char* kSecureMode =
    QT_TRANSLATE_NOOP("Quillmark", "Start in secure &mode (the menu locked until released)");
inline constexpr const char* kRequestPass =
    QT_TRANSLATE_NOOP("Quillmark", "Ask for the password at every sta&rt");
inline constexpr const char* kFileAss = QT_TRANSLATE_NOOP(
    "Quillmark", "&Open .lok files with Quillmark, with its entries in the file manager's menu");
inline constexpr const char* kShortcut =
    QT_TRANSLATE_NOOP("Quillmark", "Put a Quillmark launcher on the des&ktop");
inline constexpr const char* kClearAll = QT_TRANSLATE_NOOP("Quillmark", "Cl&ear All Passphrases");
inline constexpr const char* kDisplayCurrent =
    QT_TRANSLATE_NOOP("Quillmark", "&Display Current Passphrases");
inline constexpr const char* kUpdateSettings = QT_TRANSLATE_NOOP("Quillmark", "&Update Settings");
inline constexpr const char* kClearAllQuestion = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Clear all passphrases?\n\rFiles encrypted with them can be decrypted again only once the "
    "same passphrases are set. This cannot be undone.");
// Its buttons: the safe one, the default, keeps them.
inline constexpr const char* kClearPassphrases =
    QT_TRANSLATE_NOOP("Quillmark", "&Clear Passphrases");
inline constexpr const char* kKeepPassphrases = QT_TRANSLATE_NOOP("Quillmark", "&Keep Them");

// Master password.
inline constexpr const char* kEnterMaster =
    QT_TRANSLATE_NOOP("Quillmark", "Enter your master password");
inline constexpr const char* kConfirmMaster =
    QT_TRANSLATE_NOOP("Quillmark", "Confirm your master password");
inline constexpr const char* kMasterMismatch =
    QT_TRANSLATE_NOOP("Quillmark", "Sorry the passwords you entered do not match.");
inline constexpr const char* kPleaseEnter =
    QT_TRANSLATE_NOOP("Quillmark", "Please enter your master password");
// Said when a passphrase or master password being set is longer than
// kMaxPassphraseLength (settings.h).
inline constexpr const char* kPasswordTooLong = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Sorry the password you entered is too long.\n\rAt most 2047 characters can be kept.");
inline constexpr const char* kWrongPassword = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Sorry the password you entered is not correct.\n\rThis program will now terminate.");
// The association was made but the file managers' entries that go with it
// could not be written.
inline constexpr const char* kFileManagerEntriesNotWritten =
    QT_TRANSLATE_NOOP("Quillmark", "The file managers' Quillmark entries could not be written.");

// Message box titles.
inline constexpr const char* kError = QT_TRANSLATE_NOOP("Quillmark", "Error");
inline constexpr const char* kInformation = QT_TRANSLATE_NOOP("Quillmark", "Information");
inline constexpr const char* kConfirm = QT_TRANSLATE_NOOP("Quillmark", "Confirm");

}  // namespace texts

}  // namespace qm
