#include "settings/settings.h"

#include "cipher/secure.h"
#include "shell/ini_document.h"
#include "shell/text.h"

namespace qm {

namespace {

constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";

}  // namespace

Settings::Settings() {
    for (const SettingEntry& entry : kSettingsTable)
        takeStoredValue(*this, entry, entry.defaultValue);
}

Settings::~Settings() {
    for (const SettingEntry& entry : kSettingsTable)
        if (entry.secret) cipher::secureZero(entry.text(*this));
}

const SettingEntry* findSetting(std::string_view key) {
    for (const SettingEntry& entry : kSettingsTable)
        if (sameText(entry.key, key)) return &entry;
    return nullptr;
}

std::string storedValue(const Settings& settings, const SettingEntry& entry) {
    if (entry.kind == SettingKind::Switch)
        return std::string(settings.*entry.flag ? kTrue : kFalse);
    // The field accessor only reads here.
    return entry.text(const_cast<Settings&>(settings));
}

void takeStoredValue(Settings& settings, const SettingEntry& entry, std::string_view value) {
    if (entry.kind == SettingKind::Text) {
        entry.text(settings) = value;
    } else if (sameText(value, kTrue)) {
        settings.*entry.flag = true;
    } else if (sameText(value, kFalse)) {
        settings.*entry.flag = false;
    }
}

void readSettings(const IniDocument& ini, Settings& settings) {
    for (const SettingEntry& entry : kSettingsTable) {
        try {
            takeStoredValue(
                settings, entry,
                ini.readString(kSettingsSection, entry.key, storedValue(settings, entry)));
        } catch (...) {
            // One entry that cannot be taken does not stop the others.
        }
    }
}

void writeSettings(const Settings& settings, IniDocument& ini) {
    for (const SettingEntry& entry : kSettingsTable)
        ini.writeString(kSettingsSection, entry.key, storedValue(settings, entry));
}

}  // namespace qm
