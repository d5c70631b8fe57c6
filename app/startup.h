#pragma once
// The program's life around its main window: the start-up sequence that runs
// at the first tick of Timer1 (settings unsealed and restored, first-run
// setup, master password, secure mode, a command-line file, or waiting in the
// tray) and the end procedure (seal the settings, then terminate).
//
// Everything that needs a person goes through Prompts, everything the main
// window does through MainWindowActions, so the sequence runs headless.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/password_dialog.h"
#include "settings/seal.h"
#include "settings/settings_host.h"
#include "shell/prompts.h"

namespace qm {

class MainWindowState;
class TPipeline;
class TProgressLog;

inline constexpr const char* kFirstRunMessage =
    "As this is the first time Quillmark has been run.\n\rIt is necessary to set your "
    "encryption passphrases \n\rbefore using the program.\n\rClick OK to begin settings these "
    "options.";
// The tray's switch; never the name of a file to process.
inline constexpr std::string_view kMinimizedSwitch = "/minimized";

// What the start-up sequence and the end procedure ask of the main window.
class MainWindowActions {
public:
    virtual ~MainWindowActions() = default;
    // The first-run passphrase setup TForm2, shown modally.
    virtual void ShowPassphraseSetup() = 0;
    // The settings dialog's password prompt, TForm3.pas1.
    virtual TProPasswordDialog& pas1() = 0;
    // On: "File Administration", "Program Settings", "Show Drop Target",
    // "Hide Drop Target" and "Secure Program" disabled; off: enabled again.
    virtual void SetSecureMode(bool on) = 0;
    // Minimise the application to the tray.
    virtual void Minimize() = 0;
    // Ask the application to end once the current event returns.
    virtual void Terminate() = 0;
};

class TStartup : public SettingsHost {
public:
    // `arguments` are the command line's, without the program's name. An empty
    // settingsFolder means SettingsFolder().
    TStartup(MainWindowState& window, TPipeline& pipeline, TProgressLog& log, Prompts& prompts,
             MainWindowActions& actions, std::vector<std::string> arguments,
             std::string settingsFolder = {});

    // The settings store, its state and the seal (OvcIniFileStore1, ovcstate, rd2's use).
    TSettingsSeal Settings;
    // Timer1, 50 ms, enabled when the main window is created.
    bool Timer1Enabled = true;
    static constexpr int Timer1Interval = 50;

    // The main window's events for the settings store: its creation restores
    // (a sealed file yields nothing yet); closing it or destroying it seals
    // once the start-up sequence has keyed the settings cipher.
    void MainWindowCreated();
    void MainWindowCloseQuery(bool canClose);
    void MainWindowDestroying();

    // The start-up sequence, once. Errors (a settings file that cannot be
    // unsealed, a failing seal, a pipeline error on the command-line file)
    // end it where they occur; the program keeps running.
    void Timer1Timer();

    // SettingsHost.
    void SealSettings() override;
    void Terminate() override;
    // Seal, then terminate. A failing seal ("Unable to write to %s") throws
    // before the terminate: the program keeps running. Before the start-up
    // sequence has keyed the settings cipher there is nothing newer than the
    // file to save, and the program just terminates.
    void EndProgram() override;
    void SetSecureMode(bool on) override;

    // The file the command line names: its first argument that is not the
    // tray's "/minimized" (any letter case).
    static std::optional<std::string> CommandLineFile(const std::vector<std::string>& arguments);

private:
    MainWindowState& window_;
    TPipeline& pipeline_;
    TProgressLog& log_;
    Prompts& prompts_;
    MainWindowActions& actions_;
    std::vector<std::string> arguments_;
};

}  // namespace qm
