// lok process: files through the desktop program's own pipeline, exactly as a
// drop on the drop target runs them, with the progress log on stdout.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/pipeline.h"
#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "settings/settings.h"
#include "shell/prompts.h"

namespace qm {

namespace {

const char* const kHelp =
    "Usage: lok process [OPTION]... FILE...\n"
    "Runs each FILE as a drop on the drop target does: a .lok file is decrypted\n"
    "through the enabled systems 4, 3, 2, 1, any other file encrypted through\n"
    "1, 2, 3, 4 into FILE.lok. The progress log goes to stdout, one line per log\n"
    "line. An error ends the remaining files.\n"
    "\n"
    "  -p, --passphrase-file N=PATH  passphrase of system N: the bytes of the file\n"
    "                                at PATH, less one trailing line break\n"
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
    "      --config DIR              the passphrases and output options of the\n"
    "                                settings file in DIR; the options above\n"
    "                                replace single ones\n"
    "  -h, --help                    show this help\n"
    "\n"
    "Systems: 1 Blowfish, 2 DES, 3 Triple-DES, 4 Rijndael (256-bit key).\n"
    "Exit status: 0 when every result was written, 1 after an error or when a\n"
    "result could not be written everywhere asked for, 2 for a bad command line.\n";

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
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
};

// A drop delivers full paths; the log and the result places depend on it.
std::string fullPath(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

}  // namespace

int processCommand(const Args& args) {
    PassphraseSources sources;
    CommandLinePrompts prompts;
    std::optional<bool> sameLocation;
    std::optional<std::string> config;
    bool newLocation = false, deleteOriginal = false;
    std::vector<std::string> files;
    bool endOfOptions = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string dir;
        if (endOfOptions || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
        } else if (a == "-h" || a == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == "--") {
            endOfOptions = true;
        } else if (takePassphraseOption(args, i, sources) || takeConfigOption(args, i, config)) {
        } else if (a == "--same-location" || a == "--no-same-location") {
            sameLocation = a == "--same-location";
        } else if (takeValueOption(args, i, "", "--new-location", dir)) {
            if (dir.empty()) throw UsageError("--new-location needs a folder");
            newLocation = true;
            prompts.folder = fullPath(dir);
        } else if (a == "--new-location-cancel") {
            newLocation = true;
            prompts.folder.reset();
        } else if (a == "--delete-original") {
            deleteOriginal = true;
        } else {
            throw UsageError("unknown option " + a);
        }
    }
    if (files.empty()) throw UsageError("no FILE given");

    bool anyEncrypt = false;
    for (auto& f : files) {
        f = fullPath(f);
        anyEncrypt = anyEncrypt || !isLokPath(f);
    }
    const auto phrases = commandPassphrases(sources, config, anyEncrypt);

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
    pipeline.onWorkFile = [](const std::string& path, bool exists) {
        if (exists) registerTempFile(path);
        else unregisterTempFile(path);
    };
    StdoutLog log;
    std::vector<FileResult> results;
    try {
        results = pipeline.processList(files, log, PipelineCaller::DropWindow);
    } catch (...) {
        std::fflush(stdout);  // the log so far comes before the error
        throw;
    }
    std::fflush(stdout);
    int status = 0;
    for (const auto& r : results) {
        if (r.outcome != FileOutcome::Failed) continue;
        std::fprintf(stderr, "lok: %s: %s\n", r.path.c_str(), r.message.c_str());
        status = 1;
    }
    return status;
}

}  // namespace qm
