// lok encrypt and lok decrypt: one file through the enabled systems, each way,
// on the app core's road; here only the command line and what is printed.

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "app/road.h"
#include "cipher/stream.h"
#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "cli/texts.h"

namespace qm {

namespace {

// "Encrypting: system 1 (Blowfish), system 4 (AES-256)"
std::string progressLabel(const Passphrases& phrases, bool encrypt) {
    std::string labels;
    for (const std::size_t s : enabledSystems(phrases, !encrypt)) {
        const auto& system = cipher::kSystems[s];
        labels += (labels.empty() ? "" : ", ") + lok_text::systemLabel(system.number, system.name);
    }
    return lok_text::layerProgress(encrypt, labels);
}

const OptionLetters kLetters{"hnq", "op",
                             {"--passphrase-file", "--passphrase-fd", "--ask", "--config", "--output"}};

int runOneWay(const Args& given, bool encrypt) {
    const Args args = splitShortOptions(given, kLetters);
    PassphraseSources sources;
    std::optional<std::string> config, outputOption;
    std::string output, file;
    bool endOfOptions = false, noClobber = false;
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
                    takeOnceOption(args, i, "-o", "--output", outputOption) ||
                    takeQuietOption(a))) {
        } else if (!endOfOptions && (a == "-n" || a == "--no-clobber")) {
            noClobber = true;
        } else if (!endOfOptions && a.size() > 1 && a[0] == '-') {
            throw UsageError(lok_text::unknownOption(a));
        } else if (file.empty()) {
            file = a;
        } else {
            throw UsageError(lok_text::kOneFileOnly);
        }
    }
    if (file.empty()) throw UsageError(lok_text::kNoFile);
    const bool outputGiven = outputOption.has_value();
    if (outputGiven) {
        output = *outputOption;
    } else {
        if (file == kStandardStream) {
            // Built, then moved in: assigning the literal itself draws GCC 12's
            // false -Wrestrict from inside std::string (GCC bug 105329).
            output = std::string(kStandardStream);
        } else {
            const std::optional<std::string> named = resultPathFor(file, !encrypt);
            if (!named) throw UsageError(lok_text::notALokName(file));
            // A file named "-" is a file here, not standard output.
            output = *named == kStandardStream ? "./-" : *named;
        }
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
    SingleRunResult result;
    try {
        ProgressLine progress(progressLabel(phrases, encrypt));
        SingleRun run{file, output, !encrypt, &signals.flag(), {}, noClobber};
        run.onProgress = [&progress](std::uint64_t done, std::optional<std::uint64_t> size) {
            if (size)
                progress.update(std::min(done, *size), *size);
            else
                progress.update(done);
        };
        result = runSingle(run, phrases);
    } catch (const NoPassphraseError&) {
        throw UsageError(lok_text::kNoSystemPassphrase);
    } catch (const RunCancelled&) {
        std::fprintf(stderr, lok_text::kFailure, lok_text::kCancelled);
        return 128 + signals.signal();
    } catch (const std::exception& e) {
        if (encrypt || !isInvalidFormat(e)) throw;
        std::fprintf(stderr, lok_text::kFailure, escapeControls(e.what()).c_str());
        const std::string name = file == kStandardStream ? lok_text::kStandardInput
                                                        : cipher::absolutePath(file);
        std::fprintf(stderr, lok_text::kFileFailure, escapeControls(name).c_str(),
                     lok_text::kInvalidFormatMeans);
        return 1;
    }
    if (!result.trashedTo.empty())
        note(lok_text::existingTrashed(cipher::absolutePath(output), result.trashedTo));
    return 0;
}

}  // namespace

int encryptCommand(const Args& args) { return runOneWay(args, true); }
int decryptCommand(const Args& args) { return runOneWay(args, false); }

}  // namespace qm
