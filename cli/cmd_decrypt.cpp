/*
 * Parses the lok decrypt arguments and passes the input, the output and the passphrases to
 * RunSystems with its last flag false. Options are recognised only before "--", and exactly one
 * FILE is taken. When -o is not given, the output name is FILE with its .lok suffix removed.
 */
#include <cstdio>

#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/layers.h"
#include "cli/options.h"

namespace {

// The help says system 4 runs first, but the order itself is whatever RunSystems does with its
// false flag.
const char* const kHelp =
    "Usage: lok decrypt [-p N=PATH]... [--ask N]... [--config DIR] [-o OUT] FILE.lok\n"
    "Decrypts FILE through the enabled systems in the order 4, 3, 2, 1.\n"
    "\n"
    "  -p, --passphrase-file N=PATH  passphrase of system N: the bytes of the file\n"
    "                                at PATH, less one trailing line break\n"
    "      --ask N                   ask for the passphrase of system N on the\n"
    "                                terminal\n"
    "      --config DIR              the passphrases of the settings file in DIR;\n"
    "                                -p and --ask replace single ones\n"
    "  -o, --output OUT              write OUT instead of FILE without its .lok\n"
    "  -h, --help                    show this help\n"
    "\n"
    "Systems: 1 Blowfish, 2 DES, 3 Triple-DES, 4 Rijndael (256-bit key).\n"
    "A system without a passphrase is skipped. An existing output is replaced.\n";

}  // namespace

int CmdDecrypt(const Args& args) {
    PassphraseSources sources;
    std::optional<std::string> config;
    std::string output, file;
    bool endOfOptions = false;
    // A lone "-" is not an option because of the size check, so it becomes FILE.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!endOfOptions && (a == "-h" || a == "--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (!endOfOptions && a == "--") {
            endOfOptions = true;
        } else if (!endOfOptions && (TakePassphraseOption(args, i, sources) || TakeConfigOption(args, i, config) ||
                                     TakeValueOption(args, i, "-o", "--output", output))) {
        } else if (!endOfOptions && a.size() > 1 && a[0] == '-') {
            // Once "--" is seen, anything starting with "-" is taken as FILE instead of being
            // rejected.
            throw UsageError("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            throw UsageError("only one FILE may be given");
        }
    }
    if (file.empty()) throw UsageError("no FILE given");
    if (output.empty()) {
        // FILE without its last four characters, which must be the .lok.
        const std::string ext = file.size() > 4 ? file.substr(file.size() - 4) : "";
        std::string lower = ext;
        // Only ASCII capitals are lowered, so "Notes.LOK" passes and becomes "Notes".
        for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // Rejects "dir/.lok", which would give the output "dir/". file[size-5] exists here because
        // ext is only non-empty when the size is above four.
        if (lower != ".lok" || file[file.size() - 5] == '/')
            throw UsageError("\"" + file + "\" does not end in .lok; name the output with -o");
        output = file.substr(0, file.size() - 4);
    }
    // An empty -o value also ends up at the default name, because the default is chosen by
    // output.empty().
    RunSystems(file, output, CommandPassphrases(sources, config, false), false);
    return 0;
}
