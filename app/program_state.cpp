#include "app/program_state.h"

namespace qm {

ProgramState::ProgramState(std::string settingsFolder) : settingsFile(std::move(settingsFolder)) {}

void ProgramState::linkAutostart() {
    settings.autostart = autostart.isRegistered();
    autostartLinked_ = true;
}

void ProgramState::autostartChanged() {
    if (!autostartLinked_) return;
    // The outcome is not examined: an entry of another program path stays.
    if (settings.autostart)
        autostart.registerEntry();
    else
        autostart.unregisterEntry();
}

void ProgramState::restoreSettings() {
    const bool autostart = settings.autostart;
    settingsFile.restore(settings);
    if (settings.autostart != autostart) autostartChanged();
}

}  // namespace qm
