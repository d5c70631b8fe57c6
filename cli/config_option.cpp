#include "cli/config_option.h"

#include <stdexcept>

#include "settings/seal.h"

namespace qm {

bool TakeConfigOption(const Args& args, std::size_t& i, std::optional<std::string>& dir) {
    std::string value;
    if (!TakeValueOption(args, i, "", "--config", value)) return false;
    if (value.empty()) throw UsageError("--config needs a folder");
    dir = value;
    return true;
}

void RestoreFromConfig(const std::string& dir, TComponentOwner& window,
                       const std::vector<std::string>& properties) {
    cipher::FileCipher rd2(cipher::Algorithm::Aes256);
    TAMHFileOp copy{foCopy};
    TSettingsSeal settings(window, rd2, copy, dir);
    settings.GenerateKey();
    const std::string file = settings.SettingsFile();
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) throw std::runtime_error("No settings file in " + dir + " (" + file + ")");
    std::optional<std::string> text = settings.PlainText(*bytes);
    if (!text || !IniDocument(*text).hasSection(kSettingsSection))
        throw std::runtime_error("The settings file " + file +
                                 " holds no settings (sealed under another settings passphrase?)");
    settings.ovcstate.StoredProperties = properties;
    settings.ovcstate.RestoreState();
}

std::array<std::string, 4> ConfigPassphrases(const std::string& dir) {
    struct Window : TComponentOwner {
        TLabel systems[4] = {TLabel("ENBLOWFISH"), TLabel("ENDES"), TLabel("EN3DES"),
                             TLabel("ENDRDL")};
        TComponent* FindComponent(std::string_view name) override {
            for (TLabel& l : systems)
                if (l.Name() == name) return &l;
            return nullptr;
        }
    } window;
    RestoreFromConfig(dir, window,
                      {"ENBLOWFISH.Caption", "ENDES.Caption", "EN3DES.Caption", "ENDRDL.Caption"});
    return {window.systems[0].Caption, window.systems[1].Caption, window.systems[2].Caption,
            window.systems[3].Caption};
}

std::array<std::string, 4> CommandPassphrases(const PassphraseSources& sources,
                                              const std::optional<std::string>& config,
                                              bool confirm) {
    std::array<std::string, 4> given = LoadPassphrases(sources, confirm);
    if (!config) return given;
    std::array<std::string, 4> phrases = ConfigPassphrases(*config);
    for (std::size_t n = 0; n < 4; ++n)
        if (sources.file[n] || sources.ask[n]) phrases[n] = given[n];
    return phrases;
}

}  // namespace qm
