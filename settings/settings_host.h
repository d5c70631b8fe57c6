#pragma once

namespace qm {

// What the settings dialogs and the master password commands ask of the
// program around them. The start-up sequence provides it; tests record the
// calls.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    // Seal the settings file (which saves the settings first). Throws when
    // the save fails; the command that was saving stops there.
    virtual void sealSettings() = 0;

    // Ask the program to end once the current event returns, without a seal.
    virtual void terminate() = 0;

    // The end procedure: save, seal, terminate.
    virtual void endProgram() = 0;

    // Secure mode on disables "File Administration", "Program Settings",
    // "Show Drop Target", "Hide Drop Target" and "Secure Program"; off
    // enables them again.
    virtual void setSecureMode(bool on) = 0;
};

}  // namespace qm
