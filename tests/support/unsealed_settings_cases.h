#pragma once
// Settings files that were not sealed by this program, with what a start
// makes of each: plain text is read as it stands, anything else is refused
// ("Invalid file format") and kept as it is. One table for every place that
// opens a settings file: the start's unseal and lok.

#include <random>
#include <string>
#include <vector>

namespace qm::test {

struct UnsealedSettingsCase {
    const char* name;
    std::string bytes;
    bool readable;
    std::string firstPassphrase;  // as read, when readable
};

inline std::vector<UnsealedSettingsCase> unsealedSettingsCases() {
    std::mt19937 random(20261212);
    std::string garbage(1000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    return {
        {"empty", "", false, ""},
        {"garbage", garbage, false, ""},
        {"plain text", "[Set]\r\nENBLOWFISH.Caption=left plain\r\nfirstrun.Checked=False\r\n", true,
         "left plain"},
    };
}

}  // namespace qm::test
