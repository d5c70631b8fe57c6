// lok: the headless front end of Quillmark, over the same cipher engine as the
// desktop program.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/terminal.h"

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
    {"encrypt", encryptCommand, "encrypt a file through the enabled systems 1, 2, 3, 4"},
    {"decrypt", decryptCommand, "decrypt a .lok file through the enabled systems 4, 3, 2, 1"},
    {"kdf", kdfCommand, "print derived key bytes of a passphrase as hexadecimal"},
    {"process", processCommand, "run files through the pipeline as a drop on the drop target does"},
    {"settings", settingsCommand, "show, seal or unseal the settings file of Quillmark"},
};

void printHelp(std::FILE* to) {
    std::fprintf(to,
                 "Usage: lok COMMAND [OPTION]... [ARGUMENT]...\n"
                 "Encrypts files into .lok files and back, as Quillmark does.\n\nCommands:\n");
    for (const Command& c : kCommands) std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(to,
                 "\n  lok COMMAND --help    options of one command\n"
                 "  lok --version         version\n");
}

const Command* findCommand(const std::string& name) {
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    installSignalCleanup();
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
        std::printf("lok (Quillmark) %s\n", QM_VERSION);
        return 0;
    }
    const Command* command = findCommand(first);
    if (!command) {
        std::fprintf(stderr, "lok: unknown command \"%s\"\nTry 'lok --help'.\n", first.c_str());
        return 2;
    }
    try {
        return command->run(Args(argv + 2, argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "lok %s: %s\nTry 'lok %s --help'.\n", command->name, e.what(),
                     command->name);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lok: %s\n", e.what());
        return 1;
    }
}
