// lok encrypt and lok decrypt: one file through the enabled systems, each way.

#include <cstdio>

#include "app/pipeline.h"
#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/layers.h"
#include "cli/options.h"

namespace qm {

namespace {

const char* const kEncryptHelp =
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

const char* const kDecryptHelp =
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

// The decrypted name: FILE without its last four characters, the .lok.
std::string decryptedName(const std::string& file) {
    const bool onlyExtension = file.size() == 4 || file[file.size() - 5] == '/';
    if (!isLokPath(file) || onlyExtension)
        throw UsageError("\"" + file + "\" does not end in .lok; name the output with -o");
    return file.substr(0, file.size() - 4);
}

int runOneWay(const Args& args, bool encrypt) {
    PassphraseSources sources;
    std::optional<std::string> config;
    std::string output, file;
    bool endOfOptions = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!endOfOptions && (a == "-h" || a == "--help")) {
            std::fputs(encrypt ? kEncryptHelp : kDecryptHelp, stdout);
            return 0;
        }
        if (!endOfOptions && a == "--") {
            endOfOptions = true;
        } else if (!endOfOptions &&
                   (takePassphraseOption(args, i, sources) || takeConfigOption(args, i, config) ||
                    takeValueOption(args, i, "-o", "--output", output))) {
        } else if (!endOfOptions && a.size() > 1 && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            throw UsageError("only one FILE may be given");
        }
    }
    if (file.empty()) throw UsageError("no FILE given");
    if (output.empty()) output = encrypt ? file + ".lok" : decryptedName(file);
    runSystems(file, output, commandPassphrases(sources, config, encrypt), encrypt);
    return 0;
}

}  // namespace

int encryptCommand(const Args& args) { return runOneWay(args, true); }
int decryptCommand(const Args& args) { return runOneWay(args, false); }

}  // namespace qm
