#pragma once
// Every text lok shows, kept byte for byte in one place: help, usage errors,
// failures, prompts and remarks. Scripts read them; change none by accident.
// Errors about files take the wording shared with the desktop program, in
// shell/file_messages.h.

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
inline constexpr const char* kSettingsSummary =
    "show, seal or unseal the settings file of Quillmark";

// ---- the commands' --help --------------------------------------------------
inline constexpr const char* kEncryptHelp =
    "Usage: lok encrypt [-p N=PATH]... [--passphrase-fd N=FD]... [--ask N]...\n"
    "                   [--config DIR] [-o OUT] [-n] [-q] FILE|-\n"
    "Encrypts FILE through the enabled systems in the order 1, 2, 3, 4.\n"
    "\n"
    "  -p, --passphrase-file N=PATH  passphrase of system N: the text of the file\n"
    "                                at PATH, less one trailing line break\n"
    "      --passphrase-fd N=FD      the same, read from the open descriptor FD\n"
    "      --ask N                   ask for the passphrase of system N on the\n"
    "                                terminal (twice, to confirm)\n"
    "      --config DIR              the passphrases of the settings file in DIR;\n"
    "                                -p and --ask replace single ones\n"
    "  -o, --output OUT              write OUT instead of FILE.lok\n"
    "  -n, --no-clobber              refuse an output that exists (exit 1) instead\n"
    "                                of replacing it\n"
    "  -q, --quiet                   no progress line and no remarks (errors are\n"
    "                                still shown)\n"
    "  -h, --help                    show this help\n"
    "\n"
    "FILE - reads standard input; -o - writes standard output, the default for\n"
    "FILE -, refused on a terminal unless given:\n"
    "  tar -c dir | lok encrypt -p 4=key - > dir.tar.lok\n"
    "\n"
    "Systems: 1 Blowfish, 2 DES, 3 Triple-DES, 4 AES-256.\n"
    "A system without a passphrase is skipped. An existing output file is\n"
    "replaced once the new one is complete; the old one goes to the trash.\n\n"
    "Passphrase text in UTF-8 gives the same key as the same text typed (it is\n"
    "converted to Windows-1252, and a character Windows-1252 lacks is an error);\n"
    "bytes that are not UTF-8 are the passphrase as they are.\n"
    "\n"
    "Exit status: 0 when the output was written, 1 after an error (a file that\n"
    "cannot be read or written, a passphrase source that gives none, an output\n"
    "refused by -n), 2 for a bad command line, 128 + N when signal N stopped it.\n";

inline constexpr const char* kDecryptHelp =
    "Usage: lok decrypt [-p N=PATH]... [--passphrase-fd N=FD]... [--ask N]...\n"
    "                   [--config DIR] [-o OUT] [-n] [-q] FILE.lok|-\n"
    "Decrypts FILE through the enabled systems in the order 4, 3, 2, 1.\n"
    "\n"
    "  -p, --passphrase-file N=PATH  passphrase of system N: the text of the file\n"
    "                                at PATH, less one trailing line break\n"
    "      --passphrase-fd N=FD      the same, read from the open descriptor FD\n"
    "      --ask N                   ask for the passphrase of system N on the\n"
    "                                terminal\n"
    "      --config DIR              the passphrases of the settings file in DIR;\n"
    "                                -p and --ask replace single ones\n"
    "  -o, --output OUT              write OUT instead of FILE without its .lok\n"
    "  -n, --no-clobber              refuse an output that exists (exit 1) instead\n"
    "                                of replacing it\n"
    "  -q, --quiet                   no progress line and no remarks (errors are\n"
    "                                still shown)\n"
    "  -h, --help                    show this help\n"
    "\n"
    "FILE - reads standard input; -o - writes standard output, the default for\n"
    "FILE -, refused on a terminal unless given:\n"
    "  lok decrypt -p 4=key - < dir.tar.lok | tar -x\n"
    "Into a file, a decryption that fails leaves nothing. Into standard output,\n"
    "what came before the failed check of the last blocks (a wrong passphrase,\n"
    "a damaged file) has already been written: lok then exits 1, and the reader\n"
    "must drop what it got.\n"
    "\n"
    "Systems: 1 Blowfish, 2 DES, 3 Triple-DES, 4 AES-256.\n"
    "A system without a passphrase is skipped. An existing output file is\n"
    "replaced once the new one is complete; the old one goes to the trash.\n"
    "The format holds no check of the passphrases: a wrong one fails the check\n"
    "of the last blocks only about 255 times in 256 per layer, and a system left\n"
    "out fails nothing. Then lok exits 0 with garbage; see lok(1) for a guard.\n\n"
    "Passphrase text in UTF-8 gives the same key as the same text typed (it is\n"
    "converted to Windows-1252, and a character Windows-1252 lacks is an error);\n"
    "bytes that are not UTF-8 are the passphrase as they are.\n"
    "\n"
    "Exit status: 0 when the output was written (also garbage the check could not\n"
    "tell), 1 after an error (\"Invalid file format\", a file that cannot be read\n"
    "or written, a passphrase source that gives none, an output refused by -n),\n"
    "2 for a bad command line, 128 + N when signal N stopped it.\n";

inline constexpr const char* kProcessHelp =
    "Usage: lok process [OPTION]... FILE...\n"
    "Runs each FILE as a drop on the drop target does: a .lok file is decrypted\n"
    "through the enabled systems 4, 3, 2, 1, any other file encrypted through\n"
    "1, 2, 3, 4 into FILE.lok. The progress log goes to stdout, one line per log\n"
    "line. An error ends the run: stderr names its file and each file not\n"
    "processed after it, as it names every file that failed or was left out.\n"
    "\n"
    "  -p, --passphrase-file N=PATH  passphrase of system N: the text of the file\n"
    "                                at PATH, less one trailing line break\n"
    "      --passphrase-fd N=FD      the same, read from the open descriptor FD\n"
    "      --ask N                   ask for the passphrase of system N on the\n"
    "                                terminal\n"
    "      --same-location           write each result next to its file (the\n"
    "                                default without --new-location)\n"
    "      --no-same-location        do not\n"
    "      --new-location DIR        write each result into DIR instead (the answer\n"
    "                                to every folder prompt); with --same-location\n"
    "                                into both\n"
    "      --new-location-cancel     ask for a new location, and cancel the prompt\n"
    "      --delete-original         delete each file once its results are written\n"
    "                                and read back from the disk as it\n"
    "      --no-verify               delete without reading the results back\n"
    "  -n, --no-clobber              refuse a result whose name is taken (that\n"
    "                                result is not written; exit 1) instead of\n"
    "                                sending what is there to the trash\n"
    "  -q, --quiet                   no log on stdout and no remarks (errors are\n"
    "                                still shown)\n"
    "      --config DIR              the passphrases and output options of the\n"
    "                                settings file in DIR; the options above\n"
    "                                replace single ones\n"
    "  -h, --help                    show this help\n"
    "\n"
    "Systems: 1 Blowfish, 2 DES, 3 Triple-DES, 4 AES-256.\n"
    "Passphrase text in UTF-8 gives the same key as the same text typed (it is\n"
    "converted to Windows-1252, and a character Windows-1252 lacks is an error);\n"
    "bytes that are not UTF-8 are the passphrase as they are.\n"
    "Exit status: 0 when every result was written, 1 after an error, when a\n"
    "result could not be written everywhere asked for or a FILE was left out (not\n"
    "a regular file), 2 for a bad command line, 128 + N when signal N stopped it.\n";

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
// (app/road.h) in the wording of shell/file_messages.h, shared with the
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
// A file of lok process that the error before it kept from being processed.
inline constexpr const char* kNotReached = "not processed: an error ended the run before it";

}  // namespace qm::lok_text
