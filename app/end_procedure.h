#pragma once
// How the program ends, and every seal on the way: the end procedure seals
// the settings, then asks the program to end. The main window's close and
// destruction seal too, once the start-up sequence has keyed the settings
// cipher: before that a sealed file cannot be written, and nothing in memory
// is newer than the file.

#include "app/main_window_actions.h"
#include "settings/settings_host.h"

namespace qm {

class ProgramState;
class Prompts;

class EndProcedure : public SettingsHost {
public:
    EndProcedure(ProgramState& state, Prompts& prompts, MainWindowActions& actions)
        : state_(state), prompts_(prompts), actions_(actions) {}

    // SettingsHost.
    void sealSettings() override;
    void terminate() override;
    // Seal, then terminate. A failing seal ("Unable to write to %s") throws
    // before the terminate: the program keeps running. Before the start-up
    // sequence has keyed the settings cipher there is nothing newer than the
    // file to save, and the program just terminates.
    void endProgram() override;
    void setSecureMode(bool on) override;

    // The main window asked whether it may close, and being destroyed (a seal
    // only when none ran since the restore). An error is shown, and the close
    // or destruction goes on.
    void mainWindowCloseQuery(bool canClose);
    void mainWindowDestroying();

private:
    void sealOnWindowEvent();

    ProgramState& state_;
    Prompts& prompts_;
    MainWindowActions& actions_;
};

}  // namespace qm
