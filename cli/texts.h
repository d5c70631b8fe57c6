#pragma once
// Every text lok shows, kept byte for byte in one place: help, usage errors,
// failures, prompts and remarks. Scripts read them; change none by accident.
// Errors about files take the wording shared with the desktop program, in
// shell/file_messages.h.

#include <cinttypes>
#include <cstddef>
#include <string>

#include "cipher/systems.h"

namespace qm::lok_text {

// ---- lok --help ------------------------------------------------------------
inline constexpr const char* kUsageHead =
    "Usage: lok COMMAND [OPTION]... [ARGUMENT]...\n"
    "Encrypts files into .lok files and back, as Quillmark does.\n\nCommands:\n";
inline constexpr const char* kUsageCommandLine = "  %-10s %s\n";
inline constexpr const char* kUsageTail =
    "\n  lok COMMAND --help    options of one command\n"
    "  lok --version         version\n";
inline constexpr const char* kVersion = "lok (Quillmark) %s\n";

inline constexpr const char* kEncryptSummary =
    "encrypt a file through the enabled systems 1, 2, 3, 4";
inline constexpr const char* kDecryptSummary =
    "decrypt a .lok file through the enabled systems 4, 3, 2, 1";
inline constexpr const char* kKdfSummary = "print derived key bytes of a passphrase as hexadecimal";
inline constexpr const char* kProcessSummary =
    "run files through the pipeline as a drop on the drop target does";
inline constexpr const char* kCheckSummary =
    "tell whether .lok files match their records, writing nothing";
inline constexpr const char* kSettingsSummary =
    "show, seal or unseal the settings file of Quillmark";

// ---- pieces of the commands' --help (cli/command_table.cpp) ----------------
// "Systems: 1 Blowfish, 2 DES, 3 Triple-DES, 4 AES-256."
inline std::string systemsLine() {
    std::string line = "Systems:";
    for (const auto& s : cipher::kSystems)
        line += (s.number == 1 ? " " : ", ") + std::to_string(s.number) + " " + s.name;
    return line + ".\n";
}
inline constexpr const char* kSkippedAndReplaced =
    "A system without a passphrase is skipped. An existing output file is\n"
    "replaced once the new one is complete; the old one goes to the trash.\n";
inline constexpr const char* kPassphraseText =
    "Passphrase text in UTF-8 gives the same key as the same text typed (it is\n"
    "converted to Windows-1252, and a character Windows-1252 lacks is an error);\n"
    "bytes that are not UTF-8 are the passphrase as they are.\n";

// ---- how lok ends ------------------------------------------------------------
inline constexpr const char* kUnknownCommand = "lok: unknown command \"%s\"\nTry 'lok --help'.\n";
inline constexpr const char* kUnexpectedArgument = "lok: unexpected argument \"%s\"\nTry 'lok --help'.\n";
inline constexpr const char* kUsageError = "lok %s: %s\nTry 'lok %s --help'.\n";
inline constexpr const char* kFailure = "lok: %s\n";
inline constexpr const char* kFileFailure = "lok: %s: %s\n";
inline constexpr const char* kNote = "lok: %s\n";

// ---- usage errors ------------------------------------------------------------
inline std::string needsValue(const std::string& option) {
    return "option " + option + " needs a value";
}
inline std::string notASystem(const std::string& option, const std::string& text) {
    std::string systems;
    for (const auto& s : cipher::kSystems)
        systems += (systems.empty() ? "" : ", ") + std::to_string(s.number) + " (" + s.name + ")";
    return "option " + option + ": system \"" + text + "\" is not one of " + systems;
}
inline std::string givenTwice(int system) {
    return "the passphrase of system " + std::to_string(system) + " is given twice";
}
inline std::string notSystemAndPath(const std::string& value) {
    return "option -p expects N=PATH, got \"" + value + "\"";
}
inline std::string notSystemAndDescriptor(const std::string& value) {
    return "option --passphrase-fd expects N=FD, got \"" + value + "\"";
}
inline std::string givenTwiceOption(const std::string& option) {
    return "option " + option + " may be given only once";
}
inline std::string emptyValue(const std::string& option) {
    return "option " + option + " needs a value, not an empty one";
}
inline std::string unknownOption(const std::string& option) { return "unknown option " + option; }
inline constexpr const char* kNoFile = "no FILE given";
inline constexpr const char* kOneFileOnly = "only one FILE may be given";
inline std::string notALokName(const std::string& file) {
    return "\"" + file + "\" does not end in .lok; name the output with -o";
}
inline constexpr const char* kTerminalOutput =
    "standard output is a terminal; redirect it, or give -o - to write there anyway";
inline constexpr const char* kStdinTwice =
    "standard input cannot carry both the FILE and a passphrase (--passphrase-fd N=0)";
inline constexpr const char* kNewLocationNeedsFolder = "--new-location needs a folder";

// ---- passphrases ---------------------------------------------------------------
// "system 1 (Blowfish)"
inline std::string systemLabel(int system, const char* name) {
    return "system " + std::to_string(system) + " (" + name + ")";
}
inline std::string askPassphrase(const std::string& label) {
    return "Passphrase for " + label + ": ";
}
inline std::string askPassphraseAgain(const std::string& label) {
    return "Repeat the passphrase for " + label + ": ";
}
inline std::string passphrasesDiffer(const std::string& label) {
    return "The passphrases for " + label + " do not match";
}
// "The passphrase for system 1 (Blowfish) from key.txt is empty"
inline std::string emptyPassphrase(const std::string& label, const std::string& source) {
    return "The passphrase for " + label + " from " + source + " is empty";
}
inline std::string passphraseDescriptor(int fd) { return "descriptor " + std::to_string(fd); }
inline constexpr const char* kPassphraseTerminal = "the terminal";
inline std::string passphraseTooLong(const std::string& label, std::size_t most) {
    return "The passphrase for " + label + " is longer than " + std::to_string(most) +
           " characters, the most the settings file keeps";
}
// "the passphrase of system 4 cannot come from the FILE itself (/dev/stdin)"
inline std::string passphraseIsInput(int system, const std::string& source) {
    return "the passphrase of system " + std::to_string(system) +
           " cannot come from the FILE itself (" + source + ")";
}
inline constexpr const char* kNoTerminal =
    "Cannot ask for a passphrase without a terminal; use -p N=PATH";
inline constexpr const char* kNoPassphrase = "No passphrase was entered";
inline std::string cannotReadDescriptor(int fd, const std::string& why) {
    return "Cannot read the passphrase from descriptor " + std::to_string(fd) + ". " + why;
}
inline std::string descriptorTooLong(int fd) {
    return "passphrase from descriptor " + std::to_string(fd) + " too long";
}
inline std::string cannotOpenPassphraseFile(const std::string& path, const std::string& why) {
    return "Cannot open the passphrase file \"" + path + "\". " + why;
}
inline std::string passphraseFileTooLong(const std::string& path) {
    return "passphrase file too long: " + path;
}
inline std::string passphraseFileReadable(const std::string& path) {
    return "warning: other users may read the passphrase file " + path;
}

// ---- the layers ----------------------------------------------------------------
inline constexpr const char* kNoSystemPassphrase =
    "no passphrase given for any system (-p N=PATH, --passphrase-fd N=FD, --ask N or --config); "
    "without one the output would be a plain copy";
// "Encrypting: system 1 (Blowfish)"
inline std::string layerProgress(bool encrypt, const std::string& label) {
    return std::string(encrypt ? "Encrypting" : "Decrypting") + ": " + label;
}
// Errors about files and the standard streams come from the road
// (app/file_pass.h) in the wording of shell/file_messages.h, shared with the
// desktop program.
// "the existing report.pdf.lok went to the trash: /home/ann/.local/share/Trash/files/report.pdf.lok"
inline std::string existingTrashed(const std::string& path, const std::string& trashed) {
    return "the existing " + path + " went to the trash: " + trashed;
}
inline constexpr const char* kCancelled = "cancelled; no result was written and no file deleted";
inline constexpr const char* kStandardInput = "standard input";
// After "Invalid file format" of a decryption, on a line that names the file.
inline constexpr const char* kInvalidFormatMeans =
    "this can mean a wrong passphrase for one of the systems, a system left out that "
    "encrypted the file or one added that did not, or a file damaged or cut short";
// ---- lok check -----------------------------------------------------------------
// The exit status for a file without a record (none failed to match).
inline constexpr int kCheckNoRecord = 3;
// "/home/ann/report.pdf.lok: matches its record"
inline constexpr const char* kCheckLine = "%s: %s\n";
inline constexpr const char* kCheckMatches = "matches its record";
inline constexpr const char* kCheckMismatch =
    "does not match its record: the passphrases are not the ones it was encrypted with, or the "
    "file was changed after it was encrypted";
inline constexpr const char* kCheckNone = "has no record";
inline constexpr const char* kCheckUnknownRecord = "has a record this lok cannot read (a newer version)";
// "/home/ann/report.pdf.lok: record version 1, systems 1 (Blowfish), 4 (AES-256), original length 1200 bytes"
inline constexpr const char* kShowRecord =
    "%s: record version %u, systems %s, original length %" PRIu64 " bytes\n";

// A file of lok process that the error before it kept from being processed.
inline constexpr const char* kNotReached = "not processed: an error ended the run before it";

}  // namespace qm::lok_text
