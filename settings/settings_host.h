#pragma once

namespace qm {

// What the settings windows and the master password commands ask of the
// program around them. The desktop program and the start-up sequence provide
// it; tests record the calls.

class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    // Seal the settings file (saves the main window's settings first). Throws
    // when the save fails; the command that was saving stops there.
    virtual void SealSettings() = 0;

    // Ask the program to end once the current event returns, without a seal.
    virtual void Terminate() = 0;

    // The end procedure: save, seal, terminate.
    virtual void EndProgram() = 0;

    // Secure mode on disables "File Administration", "Program Settings",
    // "Show Drop Target", "Hide Drop Target" and "Secure Program"; off
    // enables them again.
    virtual void SetSecureMode(bool on) = 0;
};

}  // namespace qm
