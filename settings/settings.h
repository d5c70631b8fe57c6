#pragma once
// The program's settings as plain data, and the one table that says how each
// of them is stored in section [Set] of the settings file: its key, its kind,
// whether it is a secret, and its default. Every reader and writer of the
// settings goes through the table.

#include <array>
#include <string>
#include <string_view>

#include "cipher/systems.h"
#include "shell/ini_document.h"

namespace qm {

struct Settings {
    // Every setting at the table's default.
    Settings();
    Settings(const Settings&) = default;
    Settings(Settings&&) = default;
    Settings& operator=(const Settings&) = default;
    Settings& operator=(Settings&&) = default;
    // The secrets go from memory with their holder.
    ~Settings();

    // By system (cipher::kSystems); an empty passphrase switches its system
    // off. Bytes, Windows-1252 where typed.
    std::array<std::string, cipher::kSystemCount> passphrases;
    // The master password as a hash (the clear text an older installation
    // stored, until the next seal); empty: no master password.
    std::string masterPasswordHash;

    bool autostart;            // start with the desktop session
    bool newLocation;          // ask for an output folder for each file
    bool sameLocation;         // write the output next to the input
    bool passwordSet;          // a master password has been set
    bool protectWithPassword;  // the program is secured with a password
    bool askPasswordAtStart;   // ask for the master password at each start
    bool secureModeOnly;       // start in secure mode
    bool firstRun;             // the passphrase setup is still pending
    bool deleteOriginal;       // remove the input once its result is written
    bool associateLok;         // .lok files open with the program
    bool desktopShortcut;      // a launcher on the desktop was asked for

    bool operator==(const Settings&) const = default;
};

enum class SettingKind { Text, Switch };

struct SettingEntry {
    std::string_view key;  // as stored, letter case included
    SettingKind kind;
    bool secret;  // shown only when asked for
    // Edited in Program Settings, whose "Update Settings" writes it back;
    // the others belong to the passphrase setup or to no dialog.
    bool programSettings;
    std::string_view defaultValue;    // as stored: a text, or "True" / "False"
    std::string& (*text)(Settings&);  // a Text entry's field
    bool Settings::*flag;             // a Switch entry's field
};

namespace setting_fields {
template <std::size_t System>
constexpr std::string& passphrase(Settings& s) {
    return s.passphrases[System];
}
constexpr std::string& masterPassword(Settings& s) {
    return s.masterPasswordHash;
}
}  // namespace setting_fields

// In the order a new settings file lists them.
// clang-format off
inline constexpr std::array<SettingEntry, 16> kSettingsTable{{
    // key                 kind                 secret  dialog  default  field
    {cipher::kSystems[0].settingsKey, SettingKind::Text, true, false, "", &setting_fields::passphrase<0>, nullptr},
    {cipher::kSystems[2].settingsKey, SettingKind::Text, true, false, "", &setting_fields::passphrase<2>, nullptr},
    {cipher::kSystems[1].settingsKey, SettingKind::Text, true, false, "", &setting_fields::passphrase<1>, nullptr},
    {cipher::kSystems[3].settingsKey, SettingKind::Text, true, false, "", &setting_fields::passphrase<3>, nullptr},
    {"autorun.Checked",    SettingKind::Switch, false,  true,   "False", nullptr, &Settings::autostart},
    {"newlock.Checked",    SettingKind::Switch, false,  true,   "False", nullptr, &Settings::newLocation},
    {"samelock.Checked",   SettingKind::Switch, false,  true,   "True",  nullptr, &Settings::sameLocation},
    {"startpass.Checked",  SettingKind::Switch, false,  true,   "False", nullptr, &Settings::passwordSet},
    {"pstart.Checked",     SettingKind::Switch, false,  true,   "False", nullptr, &Settings::protectWithPassword},
    {"reqpass.Checked",    SettingKind::Switch, false,  true,   "False", nullptr, &Settings::askPasswordAtStart},
    {"runsecure.Checked",  SettingKind::Switch, false,  true,   "False", nullptr, &Settings::secureModeOnly},
    {"firstrun.Checked",   SettingKind::Switch, false,  false,  "True",  nullptr, &Settings::firstRun},
    {"mp.Caption",         SettingKind::Text,   true,   true,   "",      &setting_fields::masterPassword, nullptr},
    {"delorig.Checked",    SettingKind::Switch, false,  true,   "False", nullptr, &Settings::deleteOriginal},
    {"fileass.Checked",    SettingKind::Switch, false,  true,   "False", nullptr, &Settings::associateLok},
    {"shortcut.Checked",   SettingKind::Switch, false,  true,   "False", nullptr, &Settings::desktopShortcut},
}};
// clang-format on

// The longest passphrase or master password, in Windows-1252 bytes (one per
// character), that may be set: a passphrase is stored as its bytes, and the
// reader takes no more than kIniMaxValue of a value, so a longer one would
// come back cut at the next start.
inline constexpr std::size_t kMaxPassphraseLength = kIniMaxValue;

// The section of the settings file that holds them.
inline constexpr std::string_view kSettingsSection = "Set";

// The switch entry of `flag`, looked up while compiling: a field without a
// row does not build.
consteval const SettingEntry& switchEntry(bool Settings::*flag) {
    for (const SettingEntry& entry : kSettingsTable)
        if (entry.flag == flag) return entry;
    throw "no row of kSettingsTable holds this field";
}

// The entry whose key equals `key` without regard to letter case; nullptr
// when none does.
const SettingEntry* findSetting(std::string_view key);

// A setting as stored: a text as it is, a switch as "True" or "False".
std::string storedValue(const Settings& settings, const SettingEntry& entry);
// Takes a stored value: a text as it is; a switch from "True" or "False" in
// any letter case, while any other text leaves it as it was.
void takeStoredValue(Settings& settings, const SettingEntry& entry, std::string_view value);

// Restore: each entry of the table that the section holds, in the table's
// order; a missing key leaves its setting as it was, and one entry that
// cannot be taken does not stop the others.
void readSettings(const IniDocument& ini, Settings& settings);
// Save: every entry in the table's order, each replacing its own line or
// added at the end of the section. No other line changes.
void writeSettings(const Settings& settings, IniDocument& ini);

}  // namespace qm
