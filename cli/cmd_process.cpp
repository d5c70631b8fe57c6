// lok process: files through the desktop program's own pipeline, exactly as a
// drop on the drop target runs them, with the progress log on stdout.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>

#include "app/pipeline.h"
#include "cipher/stream.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/options.h"
#include "cli/signal_cancel.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "settings/settings.h"
#include "shell/prompts.h"

namespace qm {

namespace {


// Every prompt of a headless run is answered from the command line.
class CommandLinePrompts : public Prompts {
public:
    std::optional<std::string> folder;  // nullopt: cancel

    MsgResult messageBox(const std::string& text, const std::string&, MsgIcon,
                         MsgButtons buttons) override {
        note(text);
        return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    }
    std::optional<std::string> enterPassword(const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    std::optional<std::string> selectFolder(const std::string&, const std::string&) override {
        return folder;
    }
};

class StdoutLog : public ProgressLog {
public:
    void clear() override {}
    void add(const std::string& line) override {
        if (quiet()) return;
        const std::string shown = escapeControls(line);  // one log line, one line
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        std::fputc('\n', stdout);
    }
};

// A drop delivers full paths; the log and the result places depend on it.
std::string fullPath(const std::string& path) { return cipher::absolutePath(path); }

// What became of each file that was not done, on stderr whatever -q says:
// a failed one, one left out, and after an error that ended the run, that
// file and those it kept from being processed.
int reportOutcome(const std::vector<FileResult>& results, const std::vector<std::string>& files,
                  const std::exception* error) {
    int status = 0;
    for (const auto& r : results) {
        if (r.outcome != FileOutcome::Failed && r.outcome != FileOutcome::Skipped) continue;
        std::fprintf(stderr, lok_text::kFileFailure, escapeControls(r.path).c_str(),
                     escapeControls(r.message).c_str());
        status = 1;
    }
    if (!error) return status;
    // The file the error ended is the one after those that ended by themselves.
    const std::size_t at = results.size();
    const std::string path = escapeControls(files[at]);
    std::fprintf(stderr, lok_text::kFileFailure, path.c_str(), escapeControls(error->what()).c_str());
    if (isLokPath(files[at]) && isInvalidFormat(*error))
        std::fprintf(stderr, lok_text::kFileFailure, path.c_str(), lok_text::kInvalidFormatMeans);
    for (std::size_t i = at + 1; i < files.size(); ++i)
        std::fprintf(stderr, lok_text::kFileFailure, escapeControls(files[i]).c_str(),
                     lok_text::kNotReached);
    return 1;
}

}  // namespace

int processCommand(const Args& given) {
    const CommandSpec& command = *findCommand("process");
    const Args args = splitShortOptions(given, optionLetters(command));
    PassphraseSources sources;
    CommandLinePrompts prompts;
    std::optional<bool> sameLocation;
    std::optional<std::string> config;
    bool newLocation = false, newLocationGiven = false, deleteOriginal = false, verify = true,
         noClobber = false;
    std::vector<std::string> files;
    bool endOfOptions = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string dir;
        if (endOfOptions || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
        } else if (a == "-h" || a == "--help") {
            std::fputs(commandHelp(command).c_str(), stdout);
            return 0;
        } else if (a == "--") {
            endOfOptions = true;
        } else if (takePassphraseOption(args, i, sources) || takeConfigOption(args, i, config)) {
        } else if (a == "--same-location" || a == "--no-same-location") {
            sameLocation = a == "--same-location";
        } else if (takeQuietOption(a)) {
        } else if (takeValueOption(args, i, "", "--new-location", dir)) {
            if (dir.empty()) throw UsageError(lok_text::kNewLocationNeedsFolder);
            if (newLocationGiven) throw UsageError(lok_text::givenTwiceOption("--new-location"));
            newLocationGiven = true;
            newLocation = true;
            prompts.folder = fullPath(dir);
        } else if (a == "--new-location-cancel") {
            newLocation = true;
            prompts.folder.reset();
        } else if (a == "--delete-original") {
            deleteOriginal = true;
        } else if (a == "--no-verify") {
            verify = false;
        } else if (a == "-n" || a == "--no-clobber") {
            noClobber = true;
        } else {
            throw UsageError(lok_text::unknownOption(a));
        }
    }
    if (files.empty()) throw UsageError(lok_text::kNoFile);

    bool anyEncrypt = false;
    for (auto& f : files) {
        f = fullPath(f);
        anyEncrypt = anyEncrypt || !isLokPath(f);
    }
    refusePassphraseFromInput(sources, files);
    const Passphrases phrases = commandPassphrases(sources, config, anyEncrypt);

    Settings settings = config ? settingsFromConfig(*config) : Settings();
    settings.passphrases = phrases;
    if (config) {
        if (newLocation) settings.newLocation = true;
        if (sameLocation) settings.sameLocation = *sameLocation;
        if (deleteOriginal) settings.deleteOriginal = true;
    } else {
        settings.newLocation = newLocation;
        settings.sameLocation = sameLocation.value_or(!newLocation);
        settings.deleteOriginal = deleteOriginal;
    }

    FilePipeline pipeline(settings, prompts);
    pipeline.verifyBeforeDelete = verify;
    pipeline.noClobber = noClobber;
    // Each file's result as it ends, so that an error that ends the run
    // still leaves them to report; the file after the last is the one it hit.
    std::vector<FileResult> ended;
    pipeline.onFileEnd = [&ended](const FileResult& r) { ended.push_back(r); };
    CancelPipelineOnSignal signals(pipeline);
    StdoutLog log;
    std::vector<FileResult> results;
    try {
        if (!signals.flag()) results = pipeline.processList(files, log);
    } catch (const NoPassphraseError&) {
        throw UsageError(lok_text::kNoSystemPassphrase);
    } catch (const std::exception& e) {
        std::fflush(stdout);  // the log so far comes before the error
        if (ended.size() >= files.size()) throw;
        return reportOutcome(ended, files, &e);
    } catch (...) {
        std::fflush(stdout);
        throw;
    }
    std::fflush(stdout);
    int status = reportOutcome(results, files, nullptr);
    if (signals.signal() != 0) {
        std::fprintf(stderr, lok_text::kFailure, lok_text::kCancelled);
        status = 128 + signals.signal();
    }
    return status;
}

}  // namespace qm
