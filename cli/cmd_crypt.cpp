// lok encrypt and lok decrypt: one file through the enabled systems, each way,
// on the pipeline every front end runs, with one output; here only the
// command line and what is printed.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "app/pipeline.h"
#include "app/file_pass.h"
#include "cipher/stream.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/options.h"
#include "cli/signal_cancel.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "settings/settings.h"
#include "shell/file_messages.h"
#include "shell/prompts.h"

namespace qm {

namespace {

// "Encrypting: system 1 (Blowfish), system 4 (AES-256)"
std::string progressLabel(const Passphrases& phrases, bool encrypt) {
    // Labels follow the order enabledSystems gives for the direction, so one label lists exactly
    // the systems that will run.
    std::string labels;
    for (const std::size_t s : enabledSystems(phrases, !encrypt)) {
        const auto& system = cipher::kSystems[s];
        labels += (labels.empty() ? "" : ", ") + lok_text::systemLabel(system.number, system.name);
    }
    return lok_text::layerProgress(encrypt, labels);
}

// lok encrypt and decrypt print no progress log, and never ask.
class NoLog : public ProgressLog {
public:
    void clear() override {}
    void add(const std::string&) override {}
};
class NoPrompts : public Prompts {
public:
    // Every yes/no question gets No and every other box gets Ok. Password and folder requests are
    // declined with nullopt.
    MsgResult messageBox(const std::string&, const std::string&, MsgIcon, MsgButtons buttons) override {
        return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    }
    std::optional<std::string> enterPassword(const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    std::optional<std::string> selectFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

int runOneWay(const Args& given, bool encrypt) {
    const CommandSpec& command = *findCommand(encrypt ? "encrypt" : "decrypt");
    const Args args = splitShortOptions(given, optionLetters(command));
    PassphraseSources sources;
    std::optional<std::string> config, outputOption;
    std::string output, file;
    bool endOfOptions = false, noClobber = false, requireRecord = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!endOfOptions && (a == "-h" || a == "--help")) {
            std::fputs(commandHelp(command).c_str(), stdout);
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
        } else if (!endOfOptions && !encrypt && a == "--require-record") {
            requireRecord = true;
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
        // Standard input defaults to standard output when no -o is given.
        if (file == kStandardStream) {
            // Built, then moved in: assigning the literal itself draws GCC 12's
            // false -Wrestrict from inside std::string (GCC bug 105329).
            output = std::string(kStandardStream);
        } else {
            // When resultPathFor gives no name, the output cannot be named from the input, and -o
            // is needed.
            const std::optional<std::string> named = resultPathFor(file, !encrypt);
            if (!named) throw UsageError(lok_text::notALokName(file));
            // A file named "-" is a file here, not standard output.
            output = *named == kStandardStream ? "./-" : *named;
        }
    }
    // Binary data would garble the terminal; `-o -` says it is meant.
    if (output == kStandardStream && !outputGiven && ::isatty(STDOUT_FILENO))
        throw UsageError(lok_text::kTerminalOutput);
    // Standard input cannot carry both the data and a passphrase read from fd 0.
    if (file == kStandardStream)
        for (const auto& fd : sources.fd)
            if (fd == STDIN_FILENO) throw UsageError(lok_text::kStdinTwice);
    refusePassphraseFromInput(sources, {file});
    const Passphrases phrases = commandPassphrases(sources, config, encrypt);

    // The one output, kept and never deleted: nothing else is asked of the
    // settings.
    Settings settings;
    // The settings hold only what the pipeline needs here: the passphrases, with the original
    // kept.
    settings.passphrases = phrases;
    settings.deleteOriginal = false;
    NoPrompts prompts;
    FilePipeline pipeline(settings, prompts);
    pipeline.output = output;
    pipeline.standardInput = true;
    pipeline.noClobber = noClobber;
    pipeline.requireRecord = requireRecord;
    // Installed before the run starts. The flag check below skips the run when a signal has
    // already arrived.
    CancelPipelineOnSignal signals(pipeline);
    // "-" is kept as is so the pipeline sees the standard stream, and any other name is made
    // absolute.
    const std::string input = file == kStandardStream ? file : cipher::absolutePath(file);
    FileResult result;
    // The result starts as Cancelled, so a run skipped by an early signal is reported as a
    // cancellation.
    result.outcome = FileOutcome::Cancelled;
    try {
        // The progress line lives only inside the try, so it is gone before any error or result
        // text is printed.
        ProgressLine progress(progressLabel(phrases, encrypt));
        // A total of 0: a stream, of no known size.
        pipeline.onProgress = [&progress](std::uint64_t done, std::uint64_t total) {
            // A total of 0 shows the bytes done without a fraction.
            if (total)
                progress.update(done, total);
            else
                progress.update(done);
        };
        NoLog log;
        if (!signals.flag())
            result = encrypt ? pipeline.encryptFile(input, log) : pipeline.decryptFile(input, log);
    } catch (const NoPassphraseError&) {
        throw UsageError(lok_text::kNoSystemPassphrase);
    } catch (const std::exception& e) {
        // Only an invalid-format error while decrypting is handled here. It prints the error and
        // then what it means for the file, and exits with 1. All other errors propagate.
        if (encrypt || !isInvalidFormat(e)) throw;
        std::fprintf(stderr, lok_text::kFailure, escapeControls(e.what()).c_str());
        const std::string name = file == kStandardStream ? lok_text::kStandardInput
                                                        : cipher::absolutePath(file);
        std::fprintf(stderr, lok_text::kFileFailure, escapeControls(name).c_str(),
                     lok_text::kInvalidFormatMeans);
        return 1;
    }
    switch (result.outcome) {
        case FileOutcome::Done: break;
        case FileOutcome::Cancelled:
            std::fprintf(stderr, lok_text::kFailure, lok_text::kCancelled);
            // Follows the shell convention, so SIGINT (2) exits with 130.
            return 128 + signals.signal();
        case FileOutcome::Skipped:
            // A skipped input is reported as one that cannot be opened because it is not a regular
            // file.
            throw PipelineError(cannotOpenFile(input, translated(kNotRegularFile)));
        case FileOutcome::Failed: throw PipelineError(result.message);
    }
    if (!result.noRecord.empty()) note(result.noRecord);
    // Each earlier output moved to the trash is noted, one note per place it went to.
    for (const std::string& trashed : result.trashedTo)
        note(lok_text::existingTrashed(cipher::absolutePath(output), trashed));
    return 0;
}

}  // namespace

// Both commands share one parser. The flag selects the direction, the help text and the
// --require-record option.
int encryptCommand(const Args& args) { return runOneWay(args, true); }
int decryptCommand(const Args& args) { return runOneWay(args, false); }

}  // namespace qm
