#pragma once
// Where the settings live while the program runs: in memory, as one Settings
// value every part reads and changes, and on disk, in the sealed settings
// file. In the desktop program the autostart entry follows the settings too.
// lok and the tests make their own.

#include <string>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/autostart.h"
#include "shell/result.h"

namespace qm {

class ProgramState {
public:
    // An empty settingsFolder means settingsFolder().
    explicit ProgramState(std::string settingsFolder = {});

    Settings settings;
    SettingsFile settingsFile;
    Autostart autostart;

    // The desktop program, as its main window is made: the autostart setting
    // shows whether the entry exists, and from then on the entry follows
    // every change of the setting (restores included), which it adds or
    // removes. lok never links, so it never touches the entry.
    void linkAutostart();
    // After a change of the setting, by the settings dialog or a restore: the
    // entry follows it. A failure says why.
    Result<> autostartChanged();

    // The settings the file holds (see SettingsFile::restore); a failure is
    // the autostart entry's, which follows the restored setting.
    Result<> restoreSettings();
    // Saves and seals (see SettingsFile::seal).
    void sealSettings() { settingsFile.seal(settings); }

private:
    bool autostartLinked_ = false;
};

}  // namespace qm
