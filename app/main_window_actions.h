#pragma once

namespace qm {

// What the start-up sequence and the end procedure ask of the desktop
// program's main window. Tests record the calls.
class MainWindowActions {
public:
    virtual ~MainWindowActions() = default;
    // The first start's passphrase setup, shown modally.
    virtual void showPassphraseSetup() = 0;
    // On: "File Administration", "Program Settings", "Show Drop Target",
    // "Hide Drop Target" and "Secure Program" disabled; off: enabled again.
    virtual void setSecureMode(bool on) = 0;
    // Minimise the application to the tray.
    virtual void minimize() = 0;
    // Ask the application to end once the current event returns.
    virtual void terminate() = 0;
};

}  // namespace qm
