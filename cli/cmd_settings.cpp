// lok settings show|seal|unseal: the desktop program's settings file.

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "cipher/codepage.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/options.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/file_ops.h"
#include "shell/ini_document.h"

namespace qm {

namespace {


// Never shown unless asked: the four passphrases and the master password.
bool isSecretKey(const std::string& key) {
    const SettingEntry* entry = findSetting(key);
    return entry && entry->secret;
}

// The settings file's INI text. Refuses a missing file and one that holds no
// settings, which sealing or unsealing would turn into garbage for good.
IniDocument settingsText(SettingsFile& settings) {
    settings.setKey();
    const std::string file = settings.path();
    std::optional<std::string> bytes = readWholeFile(file).valueOrThrow();
    if (!bytes) throw std::runtime_error("No settings file in " + settings.folder());
    std::optional<std::string> text = settings.plainText(*bytes);
    IniDocument ini(text ? *text : std::string());
    if (!ini.hasSection(kSettingsSection))
        throw std::runtime_error("The settings file " + file +
                                 " holds no settings (sealed under another settings passphrase?)");
    return ini;
}

int show(SettingsFile& settings, bool reveal) {
    IniDocument ini = settingsText(settings);
    for (const auto& [key, value] : ini.readSection(kSettingsSection)) {
        std::string shown = value;
        if (!reveal && isSecretKey(key) && !value.empty()) shown = "********";
        std::printf("%s=%s\n", cipher::win1252ToUtf8(key).c_str(),
                    cipher::win1252ToUtf8(shown).c_str());
    }
    return 0;
}

}  // namespace

int settingsCommand(const Args& given) {
    const CommandSpec& command = *findCommand("settings");
    const Args args = splitShortOptions(given, optionLetters(command));
    std::optional<std::string> action, dir;
    bool reveal = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::fputs(commandHelp(command).c_str(), stdout);
            return 0;
        }
        if (takeConfigOption(args, i, dir)) continue;
        if (a == "--reveal") {
            reveal = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else if (!action) {
            if (a != "show" && a != "seal" && a != "unseal")
                throw UsageError("unknown action \"" + a + "\" (show, seal or unseal)");
            action = a;
        } else {
            throw UsageError("only one action may be given");
        }
    }
    if (!action) throw UsageError("no action given (show, seal or unseal)");
    if (reveal && *action != "show") throw UsageError("--reveal belongs to show");

    // Found, not made: a folder without a settings file is refused below,
    // and reading must leave no trace.
    SettingsFile file(dir ? *dir : settingsFolder(false));
    if (*action == "show") return show(file, reveal);

    settingsText(file);
    if (*action == "unseal") {
        file.unseal();
    } else {
        // A save writes the settings in memory: first what the file holds.
        Settings settings;
        file.restore(settings);
        file.seal(settings);
    }
    return 0;
}

}  // namespace qm
