// lok encrypt and lok decrypt: one file through the enabled systems, each way.

#include <unistd.h>

#include <cstdio>

#include "app/pipeline.h"
#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/layers.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "cli/texts.h"

namespace qm {

namespace {

// The decrypted name: FILE without its last four characters, the .lok.
std::string decryptedName(const std::string& file) {
    // The ending first: a shorter name has no character before it to look at.
    if (!isLokPath(file) || file.size() == 4 || file[file.size() - 5] == '/')
        throw UsageError(lok_text::notALokName(file));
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
            std::fputs(encrypt ? lok_text::kEncryptHelp : lok_text::kDecryptHelp, stdout);
            return 0;
        }
        if (!endOfOptions && a == "--") {
            endOfOptions = true;
        } else if (!endOfOptions &&
                   (takePassphraseOption(args, i, sources) || takeConfigOption(args, i, config) ||
                    takeValueOption(args, i, "-o", "--output", output))) {
        } else if (!endOfOptions && a.size() > 1 && a[0] == '-') {
            throw UsageError(lok_text::unknownOption(a));
        } else if (file.empty()) {
            file = a;
        } else {
            throw UsageError(lok_text::kOneFileOnly);
        }
    }
    if (file.empty()) throw UsageError(lok_text::kNoFile);
    const bool outputGiven = !output.empty();
    if (!outputGiven) {
        if (file == kStandardStream)
            // Built, then moved in: assigning the literal itself draws GCC 12's
            // false -Wrestrict from inside std::string (GCC bug 105329).
            output = std::string(kStandardStream);
        else
            output = encrypt ? file + ".lok" : decryptedName(file);
    }
    // Binary data would garble the terminal; `-o -` says it is meant.
    if (output == kStandardStream && !outputGiven && ::isatty(STDOUT_FILENO))
        throw UsageError(lok_text::kTerminalOutput);
    if (file == kStandardStream)
        for (const auto& fd : sources.fd)
            if (fd == STDIN_FILENO) throw UsageError(lok_text::kStdinTwice);
    refusePassphraseFromInput(sources, {file});
    const Passphrases phrases = commandPassphrases(sources, config, encrypt);
    CancelOnSignal signals;
    try {
        runSystems(file, output, phrases, encrypt, &signals.flag());
    } catch (const CancelledError& e) {
        std::fprintf(stderr, lok_text::kFailure, e.what());
        return 128 + signals.signal();
    }
    return 0;
}

}  // namespace

int encryptCommand(const Args& args) { return runOneWay(args, true); }
int decryptCommand(const Args& args) { return runOneWay(args, false); }

}  // namespace qm
