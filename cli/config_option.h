#pragma once
// --config DIR: lok takes settings from the desktop program's settings file
// in DIR (sealed or plain; it is read, never changed).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "settings/controls.h"

namespace qm {

// Consumes "--config DIR" or "--config=DIR" at args[i], moving i to the last
// argument used; false for any other argument.
bool TakeConfigOption(const Args& args, std::size_t& i, std::optional<std::string>& dir);

// The stored properties lok takes: the four passphrases and the output options.
inline constexpr std::array<std::string_view, 7> kConfigProperties = {
    "ENBLOWFISH.Caption", "EN3DES.Caption",   "ENDES.Caption",  "ENDRDL.Caption",
    "newlock.Checked",    "samelock.Checked", "delorig.Checked"};

// Restores `properties` of `window` from the settings file in `dir`. Throws
// std::runtime_error when DIR has no settings file or the file holds no
// settings (for example sealed under another settings passphrase).
void RestoreFromConfig(const std::string& dir, TComponentOwner& window,
                       const std::vector<std::string>& properties);

// The passphrases of systems 1 to 4 (index 0 = system 1) from the settings file in `dir`.
std::array<std::string, 4> ConfigPassphrases(const std::string& dir);

// A command's passphrases: those of the settings file in `config` when it is
// given, each replaced by a -p or --ask that the command line gives for its
// system; without `config`, LoadPassphrases alone.
std::array<std::string, 4> CommandPassphrases(const PassphraseSources& sources,
                                              const std::optional<std::string>& config,
                                              bool confirm);

}  // namespace qm
