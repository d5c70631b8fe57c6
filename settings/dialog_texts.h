#pragma once
// Every text the passphrase setup, current passphrase, program settings and
// master password windows show, exactly as the program has always shown it
// (its typos included). Message line breaks are a line feed then a carriage
// return.

#include <array>

#include "cipher/systems.h"

namespace qm {

namespace texts {

// Passphrase setup.
inline constexpr const char* kSetupCaption = "Encryption Phrases";
inline constexpr const char* kSetupIntro =
    "To increase the security of your encrypted files, Quillmark uses a specific passphrase set "
    "by YOU.\n"
    "Quillmark can use up to 4 individual forms of encryption per file.\n"
    "\n"
    "How many of these Quillmark should use is set by you.\n"
    "You may use either 1,2,3 or 4 encryption processes.\n"
    "To activate each Encryption process, click the checkbox associated with it.\n"
    "Once you have checked a box, you will be asked to enter a passphrase for that encryption "
    "system.\n"
    "Your passphrase can be any length up to 50 characters long.\n"
    "REMEMBER PASSWORD is not the same as password, all phrases are case sensitive.\n"
    "One you have entered your passphrase, you will be asked to confirm the phrase again.\n"
    "Althought not recommended, the phrases can be re-set later in the program settings menu.";
inline constexpr std::array<const char*, cipher::kSystemCount> kSystemGroup = {
    "Encryption System 1", "Encryption System 2", "Encryption System 3", "Encryption System 4"};
inline constexpr std::array<const char*, cipher::kSystemCount> kActivate = {
    "Activate Encryption  Method 1", "Activate Encryption Method 2", "Activate Encryption Method 3",
    "Activate Encryption Method 4"};
inline constexpr std::array<const char*, cipher::kSystemCount> kEnterPassphrase = {
    "Enter passphrase for method 1", "Enter passphrase for method 2",
    "Enter passphrase for method 3", "Enter passphrase for method 4"};
inline constexpr std::array<const char*, cipher::kSystemCount> kConfirmPassphrase = {
    "Confirm passphrase for method 1", "Confirm passphrase for method 2",
    "Confirm passphrase for method 3", "Confirm passphrase for method 4"};
inline constexpr const char* kFinished = "Finished";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kNeedOnePassphrase =
    "You need to set at least one encryption passphrase \n\rto use Quillmar";
inline constexpr const char* kCancelSetupQuestion =
    "Quillmark needs at least one passphrase to work.\n\rWithout one it ends now, and asks again "
    "at its next start.";
// Its buttons: the safe one, the default, keeps the setup open.
inline constexpr const char* kEndProgram = "&End Quillmark";
inline constexpr const char* kBackToSetup = "&Back to Setup";

// Current passphrases.
inline constexpr const char* kCurrentCaption = "Current Passphrase Settings";
inline constexpr std::array<const char*, cipher::kSystemCount> kPhraseGroup = {"Phrase 1", "Phrase 2", "Phrase 3",
                                                            "Phrase 4"};
inline constexpr const char* kOK = "OK";

// Program settings.
inline constexpr const char* kSettingsCaption = "Program Settings";
inline constexpr const char* kGroupAutorun = "Autorun";
inline constexpr const char* kGroupFileOutput = "File Output";
inline constexpr const char* kGroupSecurity = "Program Security";
inline constexpr const char* kGroupProtection = "Protection Options";
inline constexpr const char* kGroupAssociation = "File Association";
inline constexpr const char* kGroupLink = "Link";
inline constexpr const char* kGroupPassphrases = "Passphrase Setup";
inline constexpr const char* kAutostart = "Autostart Quillmark with Windows ?";
inline constexpr const char* kSameLocation =
    "Write output file to the same location as the original ?";
inline constexpr const char* kNewLocation = "Prompt for new save location for each file ?";
inline constexpr const char* kDeleteOriginal =
    "Delete Original File After Encryption / Decryption ?";
inline constexpr const char* kSecureIt = "Secure Program With Password ?";
inline constexpr const char* kPasswordSet = "Password Set";
inline constexpr const char* kSecureMode = "Run in secure Mode only ?";
inline constexpr const char* kRequestPass = "Request password at startup ?";
inline constexpr const char* kFileAss = "Integrate Encrypted Files Into Explorer Shell ?";
inline constexpr const char* kShortcut = "Create Desktop Shortcut ?";
inline constexpr const char* kClearAll = "Clear All Passphrases";
inline constexpr const char* kDisplayCurrent = "Display Current Passphrases";
inline constexpr const char* kUpdateSettings = "Update Settings";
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
