// lok: the headless front end of Quillmark, over the same cipher engine as the
// desktop program.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "shell/core_dumps.h"
#include "shell/std_descriptors.h"

using namespace qm;

#ifndef QM_VERSION
#define QM_VERSION "unknown"
#endif

namespace {

struct Command {
    const char* name;
    int (*run)(const Args&);
    const char* summary;
};

// One line per command.
const Command kCommands[] = {
    {"encrypt", encryptCommand, lok_text::kEncryptSummary},
    {"decrypt", decryptCommand, lok_text::kDecryptSummary},
    {"kdf", kdfCommand, lok_text::kKdfSummary},
    {"process", processCommand, lok_text::kProcessSummary},
    {"settings", settingsCommand, lok_text::kSettingsSummary},
};

void printHelp(std::FILE* to) {
    std::fputs(lok_text::kUsageHead, to);
    for (const Command& c : kCommands) std::fprintf(to, lok_text::kUsageCommandLine, c.name, c.summary);
    std::fputs(lok_text::kUsageTail, to);
}

const Command* findCommand(const std::string& name) {
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (!openClosedStandardDescriptors()) return 1;
    disableCoreDumps();
    installSignalCleanup();
    setQuiet(false);  // the fuzz target calls main again and again
    if (argc < 2) {
        printHelp(stderr);
        return 2;
    }
    const std::string first = argv[1];
    if (first == "-h" || first == "--help" || first == "help") {
        if (argc > 2 && findCommand(argv[2])) {
            const char* help[] = {"--help"};
            return findCommand(argv[2])->run(Args(help, help + 1));
        }
        printHelp(stdout);
        return 0;
    }
    if (first == "-V" || first == "--version") {
        std::printf(lok_text::kVersion, QM_VERSION);
        return 0;
    }
    const Command* command = findCommand(first);
    if (!command) {
        std::fprintf(stderr, lok_text::kUnknownCommand, escapeControls(first).c_str());
        return 2;
    }
    try {
        return command->run(Args(argv + 2, argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, lok_text::kUsageError, command->name, escapeControls(e.what()).c_str(),
                     command->name);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, lok_text::kFailure, escapeControls(e.what()).c_str());
        return 1;
    }
}
