/*
 * Declares every lok command once, as constant tables of OptionSpec and CommandSpec, and builds
 * each command's --help text and its short-option letters from those tables. lokCommands and
 * findCommand hand out the table entries; commandHelp lays out the usage, an aligned column of
 * options and the detail pieces; optionLetters sorts the short letters into plain flags and ones
 * that take a value, for splitShortOptions. The shared OptionSpec constants are copied into
 * several option arrays, so editing one changes every command that lists it.
 */
#include "cli/command_table.h"

#include <algorithm>

#include "cli/texts.h"

namespace qm {

namespace {

// Every command's option array ends with this entry, so 'h' is among each command's flag letters;
// the commands still test "-h" and "--help" themselves.
constexpr OptionSpec kHelpOption{'h', "--help", nullptr, "show this help"};
// Having an argument puts 'p' among the letters that take a value and "--passphrase-file" among
// the long names that take one. The "\n" in its help makes commandHelp start the second line at
// the command's help column.
constexpr OptionSpec kPassphraseFile{
    'p', "--passphrase-file", "N=PATH",
    "passphrase of system N: the text of the file\nat PATH, less one trailing line break",
    Completes::SystemAndFile};
// With no short letter, only its long name reaches optionLetters, and its help line starts with
// six spaces in place of "-x, ".
constexpr OptionSpec kPassphraseFd{0, "--passphrase-fd", "N=FD",
                                   "the same, read from the open descriptor FD",
                                   Completes::SystemAndDescriptor};
// Shared by decrypt, process and check; encrypt declares its own --ask whose help adds the
// confirming second prompt.
constexpr OptionSpec kAsk{0, "--ask", "N", "ask for the passphrase of system N on the\nterminal",
                          Completes::System};
// Used by encrypt, decrypt and check; process and settings declare their own --config with other
// help texts, under the same long name.
constexpr OptionSpec kConfig{0, "--config", "DIR",
                             "the passphrases of the settings file in DIR;\n-p and --ask replace single ones",
                             Completes::Folder};
// Shared by encrypt and decrypt; process declares its own -n with a text about the trash.
constexpr OptionSpec kNoClobber{'n', "--no-clobber", nullptr,
                                "refuse an output that exists (exit 1) instead\nof replacing it"};
// Shared by encrypt and decrypt; the other commands declare their own -q text.
constexpr OptionSpec kQuiet{'q', "--quiet", nullptr,
                            "no progress line and no remarks (errors are\nstill shown)"};

// ---- encrypt, decrypt --------------------------------------------------------
constexpr OptionSpec kEncryptOptions[] = {
    kPassphraseFile,
    kPassphraseFd,
    {0, "--ask", "N", "ask for the passphrase of system N on the\nterminal (twice, to confirm)",
     Completes::System},
    kConfig,
    {'o', "--output", "OUT", "write OUT instead of FILE.lok", Completes::FileOrStream},
    kNoClobber,
    kQuiet,
    kHelpOption,
};
// Pieces printed after the option list, joined with nothing in between, so each piece carries its
// own line breaks. The null piece is replaced by lok_text::systemsLine() when the help is built.
constexpr const char* kEncryptDetails[] = {
    "\n"
    "FILE - reads standard input; -o - writes standard output, the default for\n"
    "FILE -, refused on a terminal unless given:\n"
    "  tar -c dir | lok encrypt -p 4=key - > dir.tar.lok\n"
    "\n",
    nullptr,  // the systems
    lok_text::kSkippedAndReplaced,
    "\n",
    lok_text::kPassphraseText,
    "\n"
    "Exit status: 0 when the output was written, 1 after an error (a file that\n"
    "cannot be read or written, a passphrase source that gives none, an output\n"
    "refused by -n), 2 for a bad command line, 128 + N when signal N stopped it.\n",
};

// --require-record has neither a short letter nor an argument, so optionLetters adds nothing for
// it; only the command's own parser recognises it.
constexpr OptionSpec kDecryptOptions[] = {
    kPassphraseFile,
    kPassphraseFd,
    kAsk,
    kConfig,
    {'o', "--output", "OUT", "write OUT instead of FILE without its .lok", Completes::FileOrStream},
    kNoClobber,
    {0, "--require-record", nullptr,
     "refuse a FILE without a record (exit 1): the\npassphrases and the bytes are then always checked"},
    kQuiet,
    kHelpOption,
};
// The null piece again stands for the systems line and must stay between the first paragraph and
// the text on skipped and replaced passphrases.
constexpr const char* kDecryptDetails[] = {
    "\n"
    "FILE - reads standard input; -o - writes standard output, the default for\n"
    "FILE -, refused on a terminal unless given:\n"
    "  lok decrypt -p 4=key - < dir.tar.lok | tar -x\n"
    "Into a file, a decryption that fails leaves nothing. Into standard output,\n"
    "what came before the failed check of the last blocks (a wrong passphrase,\n"
    "a damaged file) has already been written: lok then exits 1, and the reader\n"
    "must drop what it got.\n"
    "\n",
    nullptr,  // the systems
    lok_text::kSkippedAndReplaced,
    "A FILE that has a record (every .lok file this version writes to a file\n"
    "system that keeps extended attributes) is checked against it as it is read:\n"
    "other passphrases, a system left out or added, or changed bytes fail (exit 1)\n"
    "and leave no output file. A FILE without a record has no check of the\n"
    "passphrases: a wrong one fails the check of the last blocks only about 255\n"
    "times in 256 per layer, and a system left out fails nothing.\n"
    "Then lok exits 0 with garbage; --require-record refuses such a file.\n\n",
    lok_text::kPassphraseText,
    "\n"
    "Exit status: 0 when the output was written (also garbage the check could not\n"
    "tell, for a FILE without a record), 1 after an error (\"Invalid file format\",\n"
    "a FILE that does not match its record, or has none with --require-record,\n"
    "a file that cannot be read or written, a passphrase source that gives none,\n"
    "an output refused by -n), 2 for a bad command line, 128 + N when signal N\n"
    "stopped it.\n",
};

// ---- process -------------------------------------------------------------------
constexpr OptionSpec kProcessOptions[] = {
    kPassphraseFile,
    kPassphraseFd,
    kAsk,
    {0, "--same-location", nullptr,
     "write each result next to its file (the\ndefault without --new-location)"},
    {0, "--no-same-location", nullptr, "do not"},
    {0, "--new-location", "DIR",
     "write each result into DIR instead (the answer\nto every folder prompt); with --same-location\n"
     "into both",
     Completes::Folder},
    {0, "--new-location-cancel", nullptr, "ask for a new location, and cancel the prompt"},
    {0, "--delete-original", nullptr,
     "delete each file once its results are written\nand read back from the disk as it"},
    {0, "--no-verify", nullptr, "delete without reading the results back"},
    {'n', "--no-clobber", nullptr,
     "refuse a result whose name is taken (that\nresult is not written; exit 1) instead of\n"
     "sending what is there to the trash"},
    {'q', "--quiet", nullptr, "no log on stdout and no remarks (errors are\nstill shown)"},
    {0, "--config", "DIR",
     "the passphrases and output options of the\nsettings file in DIR; the options above\n"
     "replace single ones",
     Completes::Folder},
    kHelpOption,
};
// Starts with a blank line, so the systems line comes directly after the option list's gap.
constexpr const char* kProcessDetails[] = {
    "\n",
    nullptr,  // the systems
    lok_text::kPassphraseText,
    "Exit status: 0 when every result was written, 1 after an error, when a\n"
    "result could not be written everywhere asked for or a FILE was left out (not\n"
    "a regular file), 2 for a bad command line, 128 + N when signal N stopped it.\n",
};

// ---- kdf -----------------------------------------------------------------------
constexpr OptionSpec kKdfOptions[] = {
    {'l', "--length", "L", "number of key bytes"},
    {'p', "--passphrase-file", "PATH",
     "the passphrase: the text of the file, less\none trailing line break, read as for\n"
     "lok encrypt (UTF-8 into Windows-1252)",
     Completes::File},
    {'q', "--quiet", nullptr, "no remarks (errors are still shown)"},
    kHelpOption,
};

// ---- check ---------------------------------------------------------------------
constexpr OptionSpec kCheckOptions[] = {
    kPassphraseFile,
    kPassphraseFd,
    kAsk,
    kConfig,
    {0, "--show", nullptr,
     "print each FILE's record instead (its version,\nsystems and original length; no passphrase\n"
     "needed, and nothing secret shown)"},
    {'q', "--quiet", nullptr, "no remarks (errors are still shown)"},
    kHelpOption,
};
// Has no passphrase text piece: the text ends right after the systems line with the exit statuses.
constexpr const char* kCheckDetails[] = {
    "\n"
    "Each FILE is read once; nothing is decrypted or written. One line per FILE on\n"
    "standard output: \"matches its record\", \"does not match its record\" or\n"
    "\"has no record\". A match proves that the passphrases given and the file's\n"
    "bytes are the ones it was encrypted with; a file without a record (made by\n"
    "an earlier installation, or kept where extended attributes are not) cannot\n"
    "be checked.\n"
    "\n",
    nullptr,  // the systems
    "\n"
    "Exit status: 0 when every FILE matches its record (--show: every FILE has\n"
    "one), 1 when one does not match or cannot be read, 3 when one has no record\n"
    "and none failed, 2 for a bad command line.\n",
};

// ---- settings ------------------------------------------------------------------
constexpr OptionSpec kSettingsOptions[] = {
    {0, "--config", "DIR", "the settings folder (default: the program's own)", Completes::Folder},
    {0, "--reveal", nullptr, "show passphrases and the master password"},
    kHelpOption,
};

// Each entry gives the name, the summary for lok --help, the function to run, the usage text, the
// options, the detail pieces and the help column. kdf and settings pass {} as details, so nothing
// follows their options. Settings uses column 20 because its longest option, "      --config DIR",
// is 18 characters.
constexpr CommandSpec kCommands[] = {
    {"encrypt", lok_text::kEncryptSummary, encryptCommand,
     "Usage: lok encrypt [-p N=PATH]... [--passphrase-fd N=FD]... [--ask N]...\n"
     "                   [--config DIR] [-o OUT] [-n] [-q] FILE|-\n"
     "Encrypts FILE through the enabled systems in the order 1, 2, 3, 4.\n"
     "\n",
     kEncryptOptions, kEncryptDetails, 32},
    {"decrypt", lok_text::kDecryptSummary, decryptCommand,
     "Usage: lok decrypt [-p N=PATH]... [--passphrase-fd N=FD]... [--ask N]...\n"
     "                   [--config DIR] [-o OUT] [-n] [--require-record] [-q]\n"
     "                   FILE.lok|-\n"
     "Decrypts FILE through the enabled systems in the order 4, 3, 2, 1.\n"
     "\n",
     kDecryptOptions, kDecryptDetails, 32},
    {"kdf", lok_text::kKdfSummary, kdfCommand,
     "Usage: lok kdf --length L -p PATH\n"
     "Prints the first L bytes (at most 256) of the key derived from the\n"
     "passphrase in PATH, as lowercase hexadecimal.\n"
     "\n",
     kKdfOptions, {}, 32},
    {"process", lok_text::kProcessSummary, processCommand,
     "Usage: lok process [OPTION]... FILE...\n"
     "Runs each FILE as a drop on the drop target does: a .lok file is decrypted\n"
     "through the enabled systems 4, 3, 2, 1, any other file encrypted through\n"
     "1, 2, 3, 4 into FILE.lok. The progress log goes to stdout, one line per log\n"
     "line. An error ends the run: stderr names its file and each file not\n"
     "processed after it, as it names every file that failed or was left out.\n"
     "\n",
     kProcessOptions, kProcessDetails, 32},
    {"check", lok_text::kCheckSummary, checkCommand,
     "Usage: lok check [-p N=PATH]... [--passphrase-fd N=FD]... [--ask N]...\n"
     "                 [--config DIR] [-q] FILE.lok...\n"
     "       lok check --show FILE.lok...\n"
     "Tells whether each FILE matches its record for the given passphrases.\n"
     "\n",
     kCheckOptions, kCheckDetails, 32},
    {"settings", lok_text::kSettingsSummary, settingsCommand,
     "Usage: lok settings show [--reveal] [--config DIR]\n"
     "       lok settings seal [--config DIR]\n"
     "       lok settings unseal [--config DIR]\n"
     "The settings file of Quillmark (quillmark.ini), sealed or plain.\n"
     "\n"
     "  show      print the entries of its [Set] section as KEY=VALUE lines, in\n"
     "            the file's order; passphrases and the master password masked\n"
     "  seal      save and encrypt it, as the program does when it ends\n"
     "  unseal    decrypt it (both it and quillmark.cfg then hold the plain\n"
     "            settings), as the program does when it starts\n"
     "\n",
     kSettingsOptions, {}, 20},
};

}  // namespace

// The span covers the whole static array in declared order and stays valid for the program's life.
std::span<const CommandSpec> lokCommands() { return kCommands; }

// A linear search by exact name; an unknown name gives nullptr. settingsCommand dereferences the
// result for "settings" without a check, so that entry's name must stay as it is.
const CommandSpec* findCommand(const std::string& name) {
    for (const CommandSpec& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// Example for -p under encrypt (column 32): "  -p, --passphrase-file N=PATH" is 30 characters,
// padded to 32, followed by the first help line; the second help line then starts after 32 spaces.
std::string commandHelp(const CommandSpec& command) {
    std::string help = command.usage;
    // Continuation lines of an option's help start at this column, below the first line's text.
    const std::string indent(command.helpColumn, ' ');
    for (const OptionSpec& o : command.options) {
        // "  -p, " is six characters, the same as the six spaces used without a short letter, so
        // all long names start in one column.
        std::string names = o.shortName ? std::string("  -") + o.shortName + ", " : std::string(6, ' ');
        names += o.longName;
        if (o.argument) names += std::string(" ") + o.argument;
        // Pads to the help column, or leaves at least two spaces when the names already reach it;
        // in that case only the first help line is pushed right, while the continuation lines keep
        // to the column.
        names.resize(std::max(names.size() + 2, command.helpColumn), ' ');
        help += names;
        // Copies the help one character at a time, inserting the indent after each line break; a
        // help text ending in "\n" would therefore leave a line of spaces before the newline added
        // below.
        for (const char* c = o.help; *c; ++c) {
            help += *c;
            if (*c == '\n') help += indent;
        }
        help += '\n';
    }
    // An empty details span adds nothing; each null piece is filled in with the systems line made
    // from the systems' table.
    for (const char* piece : command.details) help += piece ? piece : lok_text::systemsLine();
    return help;
}

// Example for encrypt: flags "nqh", letters with a value "po", and long names with a value
// --passphrase-file, --passphrase-fd, --ask, --config and --output. Options without a short letter
// still add their long name when they take a value.
OptionLetters optionLetters(const CommandSpec& command) {
    OptionLetters letters;
    for (const OptionSpec& o : command.options) {
        // The conditional picks which string receives the letter: an option with an argument goes
        // among the value letters, a switch among the flags.
        if (o.shortName) (o.argument ? letters.withValue : letters.flags) += o.shortName;
        if (o.argument) letters.longWithValue.push_back(o.longName);
    }
    return letters;
}

}  // namespace qm
