#pragma once
// The commands of lok. Each lives in its own cmd_*.cpp and is declared once,
// with its options, in command_table.cpp. A command gets the arguments after
// its name and returns the exit status; it throws UsageError (exit 2) for a
// bad command line and any other exception (exit 1) for a failure, whose
// text is shown.

#include <string>
#include <vector>

namespace qm {

using Args = std::vector<std::string>;

int encryptCommand(const Args& args);
int decryptCommand(const Args& args);
int kdfCommand(const Args& args);
int processCommand(const Args& args);
int settingsCommand(const Args& args);
int checkCommand(const Args& args);

}  // namespace qm
