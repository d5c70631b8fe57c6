// lok: the headless front end of Quillmark, over the same cipher engine as the
// desktop program.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cli/command_table.h"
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

// Prints the usage head, one line per command from lokCommands() with its name and summary, then
// the tail; main sends it to stderr when no command is given (exit 2) and to stdout for help (exit
// 0).
void printHelp(std::FILE* to) {
    std::fputs(lok_text::kUsageHead, to);
    for (const CommandSpec& c : lokCommands()) std::fprintf(to, lok_text::kUsageCommandLine, c.name, c.summary);
    std::fputs(lok_text::kUsageTail, to);
}

}  // namespace

int main(int argc, char** argv) {
    // A false return ends lok with exit 1 before any command runs.
    if (!openClosedStandardDescriptors()) return 1;
    disableCoreDumps();
    installSignalCleanup();
    setQuiet(false);  // the fuzz target calls main again and again
    if (argc < 2) {
        printHelp(stderr);
        return 2;
    }
    const std::string first = argv[1];
    // Only argv[1] is tested, so help or version after a command name goes to that command.
    const bool help = first == "-h" || first == "--help" || first == "help";
    const bool version = first == "-V" || first == "--version";
    // "lok help COMMAND" names one command; anything more is a mistake.
    if ((help && argc > 3) || (version && argc > 2)) {
        std::fprintf(stderr, lok_text::kUnexpectedArgument, escapeControls(argv[help ? 3 : 2]).c_str());
        return 2;
    }
    // Checked before the help branch, so findCommand(argv[2]) there always finds a command.
    if (help && argc == 3 && !findCommand(argv[2])) {
        std::fprintf(stderr, lok_text::kUnknownCommand, escapeControls(argv[2]).c_str());
        return 2;
    }
    if (help) {
        if (argc == 3) {
            // Help for one command runs that command with the single argument --help, so each
            // command prints its own usage.
            const char* helpOption[] = {"--help"};
            return findCommand(argv[2])->run(Args(helpOption, helpOption + 1));
        }
        printHelp(stdout);
        return 0;
    }
    if (version) {
        std::printf(lok_text::kVersion, QM_VERSION);
        return 0;
    }
    const CommandSpec* command = findCommand(first);
    if (!command) {
        std::fprintf(stderr, lok_text::kUnknownCommand, escapeControls(first).c_str());
        return 2;
    }
    // A UsageError exits 2 with the command's name given twice to the text, and any other
    // std::exception exits 1; the UsageError handler must come first, as UsageError is a
    // std::runtime_error.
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
