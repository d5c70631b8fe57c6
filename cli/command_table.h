#pragma once
// lok's commands and their options, each declared once. The commands' table
// (main.cpp), their --help, the letters their parsers split, and the test of
// the shell completions and lok(1) all read these declarations.

#include <cstddef>
#include <span>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"

namespace qm {

// What completes an option's value in the shells.
enum class Completes {
    Nothing,              // a number to type: -l L
    SystemAndFile,        // "1=" to "4=", then a file
    SystemAndDescriptor,  // "1=" to "4=", then a number
    System,               // 1 to 4
    File,
    FileOrStream,         // a file, or "-" for a standard stream
    Folder,
};

struct OptionSpec {
    char shortName;        // 0: none
    const char* longName;  // "--output"
    const char* argument;  // "OUT"; null for a switch
    // --help's text; each "\n" goes on at the help's column.
    const char* help;
    Completes completes = Completes::Nothing;
};

struct CommandSpec {
    const char* name;
    const char* summary;  // its line in lok --help
    int (*run)(const Args&);
    const char* usage;    // --help before the options
    std::span<const OptionSpec> options;
    // --help after the options, in pieces; a null piece is the line that
    // names the systems, made from their table.
    std::span<const char* const> details;
    std::size_t helpColumn;                // where the options' texts start
};

std::span<const CommandSpec> lokCommands();
const CommandSpec* findCommand(const std::string& name);

// `lok COMMAND --help`, made from the declarations.
std::string commandHelp(const CommandSpec& command);
// The letters splitShortOptions needs for the command's options.
OptionLetters optionLetters(const CommandSpec& command);

}  // namespace qm
