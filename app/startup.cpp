#include "app/startup.h"

#include "app/main_window_state.h"
#include "app/pipeline.h"
#include "shell/text.h"
#include "settings/main_controls.h"
#include "settings/secure_mode.h"

namespace qm {

TStartup::TStartup(MainWindowState& window, TPipeline& pipeline, TProgressLog& log,
                   Prompts& prompts, MainWindowActions& actions,
                   std::vector<std::string> arguments, std::string settingsFolder)
    : Settings(window, window.rd2, window.AMHFileOp1, std::move(settingsFolder)),
      window_(window),
      pipeline_(pipeline),
      log_(log),
      prompts_(prompts),
      actions_(actions),
      arguments_(std::move(arguments)) {
    // Before the key is set a sealed file cannot be written, and nothing in
    // the controls is newer than the file.
    Settings.ovcstate.HookSave = [this] {
        if (Settings.Keyed()) SealSettings();
    };
    Settings.ovcstate.OnHookError = [this](const std::string& message) {
        prompts_.messageBox(message, "Error", MsgIcon::Error, MsgButtons::Ok);
    };
}

void TStartup::MainWindowCreated() { Settings.ovcstate.OwnerCreated(); }

void TStartup::MainWindowCloseQuery(bool canClose) {
    Settings.ovcstate.OwnerCloseQuery(canClose);
}

void TStartup::MainWindowDestroying() { Settings.ovcstate.OwnerDestroying(); }

std::optional<std::string> TStartup::CommandLineFile(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (!sameText(a, kMinimizedSwitch)) return a;
    return std::nullopt;
}

void TStartup::Timer1Timer() {
    if (!Timer1Enabled) return;
    Timer1Enabled = false;

    Settings.GenerateKey();
    Settings.UnsealSettingsFile();
    Settings.ovcstate.RestoreState();

    if (window_.firstrun.Checked()) {
        prompts_.messageBox(kFirstRunMessage, "Information", MsgIcon::Information,
                            MsgButtons::Ok);
        actions_.ShowPassphraseSetup();
        window_.samelock.SetChecked(true);
        SealSettings();
    }

    MainWindowControls main = MainWindowControls::From(window_);
    if (!StartupPasswordCheck(main, actions_.pas1(), prompts_)) {
        EndProgram();
        return;
    }

    // Secure mode only when it is really in force: `runsecure` alone stays
    // on for nearly everyone who ever pressed "Update Settings".
    const bool secure = SecureModeAtStart(main);
    if (secure) actions_.SetSecureMode(true);

    if (std::optional<std::string> file = CommandLineFile(arguments_)) {
        if (!secure) pipeline_.ProcessFile(*file, log_, TPipelineCaller::CommandLine);
        EndProgram();
        return;
    }

    actions_.Minimize();
}

void TStartup::SealSettings() { Settings.SealSettingsFile(); }

void TStartup::Terminate() { actions_.Terminate(); }

void TStartup::EndProgram() {
    if (Settings.Keyed()) SealSettings();
    actions_.Terminate();
}

void TStartup::SetSecureMode(bool on) { actions_.SetSecureMode(on); }

}  // namespace qm
