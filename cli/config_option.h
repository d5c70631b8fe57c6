#pragma once
// --config DIR: lok takes settings from the desktop program's settings file
// in DIR (sealed or plain; it is read, never changed).

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "settings/settings.h"

namespace qm {

// Consumes "--config DIR" or "--config=DIR" at args[i], moving i to the last
// argument used; false for any other argument.
bool takeConfigOption(const Args& args, std::size_t& i, std::optional<std::string>& dir);

// The settings the settings file in `dir` holds, over the defaults. Throws
// std::runtime_error when DIR has no settings file or the file holds no
// settings (for example sealed under another settings passphrase).
Settings settingsFromConfig(const std::string& dir);

// A command's passphrases: those of the settings file in `config` when it is
// given, each replaced by a -p or --ask that the command line gives for its
// system; without `config`, loadPassphrases alone.
Passphrases commandPassphrases(const PassphraseSources& sources,
                               const std::optional<std::string>& config, bool confirm);

}  // namespace qm
