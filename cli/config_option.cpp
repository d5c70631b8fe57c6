/*
 * Reads the --config option and the desktop program's settings file it names, so that a command
 * can take its passphrases from that file and let -p, --passphrase-fd or --ask override single
 * systems.
 */
#include "cli/config_option.h"

#include <stdexcept>

#include "cli/texts.h"
#include "settings/settings_file.h"
#include "shell/file_ops.h"
#include "shell/ini_document.h"

namespace qm {

// An empty short name means only "--config" matches; an empty folder and a second --config are
// both usage errors.
bool takeConfigOption(const Args& args, std::size_t& i, std::optional<std::string>& dir) {
    std::string value;
    if (!takeValueOption(args, i, "", "--config", value)) return false;
    if (value.empty()) throw UsageError("--config needs a folder");
    if (dir) throw UsageError(lok_text::givenTwiceOption("--config"));
    dir = value;
    return true;
}

// setKey must run before plainText so a sealed file can be opened; a missing file or one without a
// settings section throws before restore.
Settings settingsFromConfig(const std::string& dir) {
    SettingsFile file(dir);
    file.setKey();
    const std::string path = file.path();
    std::optional<std::string> bytes = readWholeFile(path).valueOrThrow();
    if (!bytes) throw std::runtime_error("No settings file in " + dir + " (" + path + ")");
    std::optional<std::string> text = file.plainText(*bytes);
    if (!text || !IniDocument(*text).hasSection(kSettingsSection))
        throw std::runtime_error("The settings file " + path +
                                 " holds no settings (sealed under another settings passphrase?)");
    Settings settings;
    file.restore(settings);
    return settings;
}

Passphrases commandPassphrases(const PassphraseSources& sources,
                               const std::optional<std::string>& config, bool confirm) {
    Passphrases given = loadPassphrases(sources, confirm);
    if (!config) return given;
    Passphrases phrases(settingsFromConfig(*config).passphrases);
    // A system takes the command line's passphrase whenever any source is named for it, even if
    // that passphrase is empty, and the file's value for every other system.
    for (std::size_t n = 0; n < cipher::kSystemCount; ++n)
        if (sources.file[n] || sources.fd[n] || sources.ask[n]) phrases[n] = given[n];
    return phrases;
}

}  // namespace qm
