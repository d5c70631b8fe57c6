/*
 * Once linkAutostart has read the entry's state, the entry follows the setting: autostartChanged
 * registers or unregisters it, and a restore calls it only when the restored value differs from
 * the one held before.
 */
#include "app/program_state.h"

namespace qm {

ProgramState::ProgramState(std::string settingsFolder) : settingsFile(std::move(settingsFolder)) {}

void ProgramState::linkAutostart() {
    settings.autostart = autostart.isRegistered();
    autostartLinked_ = true;
}

Result<> ProgramState::autostartChanged() {
    if (!autostartLinked_) return {};
    // An entry of another program path stays: that is no failure.
    return {(settings.autostart ? autostart.registerEntry() : autostart.unregisterEntry()).error};
}

Result<> ProgramState::restoreSettings() {
    const bool autostart = settings.autostart;
    settingsFile.restore(settings);
    if (settings.autostart != autostart) return autostartChanged();
    return {};
}

}  // namespace qm
