/*
 * Parses the lok encrypt arguments and runs RunSystems with its last flag true. The parsing is the
 * same as for lok decrypt. Without -o, the output is FILE with ".lok" appended.
 */
#include <cstdio>

#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/layers.h"
#include "cli/options.h"

namespace {

const char* const kHelp =
    "Usage: lok encrypt [-p N=PATH]... [--ask N]... [--config DIR] [-o OUT] FILE\n"
    "Encrypts FILE through the enabled systems in the order 1, 2, 3, 4.\n"
    "\n"
    "  -p, --passphrase-file N=PATH  passphrase of system N: the bytes of the file\n"
    "                                at PATH, less one trailing line break\n"
    "      --ask N                   ask for the passphrase of system N on the\n"
    "                                terminal (twice, to confirm)\n"
    "      --config DIR              the passphrases of the settings file in DIR;\n"
    "                                -p and --ask replace single ones\n"
    "  -o, --output OUT              write OUT instead of FILE.lok\n"
    "  -h, --help                    show this help\n"
    "\n"
    "Systems: 1 Blowfish, 2 DES, 3 Triple-DES, 4 Rijndael (256-bit key).\n"
    "A system without a passphrase is skipped. An existing output is replaced.\n";

}  // namespace

int CmdEncrypt(const Args& args) {
    PassphraseSources sources;
    std::optional<std::string> config;
    std::string output, file;
    bool endOfOptions = false;
    // Arguments after "--" are all FILE candidates, so "--" followed by "-x" encrypts a file named
    // "-x".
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
            throw UsageError("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            // A second non-option argument is refused, not queued.
            throw UsageError("only one FILE may be given");
        }
    }
    if (file.empty()) throw UsageError("no FILE given");
    // For example, "a.txt" becomes "a.txt.lok". This also applies when -o was given an empty
    // value, since only emptiness is tested.
    if (output.empty()) output = file + ".lok";
    // CommandPassphrases gets true here, where lok decrypt passes false.
    RunSystems(file, output, CommandPassphrases(sources, config, true), true);
    return 0;
}
