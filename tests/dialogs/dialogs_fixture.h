#pragma once
// The settings dialogs over real settings, answered by a script, in a scratch
// home so the association, launcher and autostart entry land in temporary
// folders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scripted_prompts.h"
#include "settings/dialog_windows.h"
#include "settings/settings.h"
#include "settings/settings_dialogs.h"
#include "settings/settings_host.h"
#include "shell/autostart.h"
#include "shell/desktop_launcher.h"
#include "shell/lok_association.h"

namespace qm {

class RecordingHost : public SettingsHost {
public:
    explicit RecordingHost(const Settings& settings) : settings_(settings) {}

    std::vector<std::string> calls;
    // The settings as each seal found them.
    std::vector<Settings> seals;
    std::function<void()> onSeal;  // may throw, like a save that fails

    void sealSettings() override {
        calls.push_back("seal");
        if (onSeal) onSeal();
        seals.push_back(settings_);
    }
    void terminate() override { calls.push_back("terminate"); }
    void endProgram() override { calls.push_back("end"); }
    void setSecureMode(bool on) override { calls.push_back(on ? "secure on" : "secure off"); }

private:
    const Settings& settings_;
};

// Each window shown runs the test's script for it, which presses its buttons.
class ScriptedWindows : public DialogWindows {
public:
    std::function<void(PassphraseSetup&)> onSetup;
    std::function<void(ProgramSettings&)> onProgramSettings;
    std::function<void(PassphraseViewer&)> onViewer;

    void show(PassphraseSetup& dialog) override { run(onSetup, dialog); }
    void show(ProgramSettings& dialog) override { run(onProgramSettings, dialog); }
    void show(PassphraseViewer& dialog) override { run(onViewer, dialog); }

private:
    template <class Dialog>
    static void run(const std::function<void(Dialog&)>& script, Dialog& dialog) {
        if (script)
            script(dialog);
        else
            ADD_FAILURE() << "a window the script did not expect";
    }
};

class DialogsTest : public ::testing::Test {
protected:
    using Box = ProgramSettings::Box;

    DialogsTest() {
        home_ = std::filesystem::temp_directory_path() /
                ("qm-dialogs-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / "Desktop");
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    }
    ~DialogsTest() override {
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }

    bool Associated() const {
        return std::filesystem::exists(home_ / "data" / "applications" / kLokDesktopId);
    }
    std::filesystem::path LauncherFile() const { return home_ / "Desktop" / kLauncherFileName; }

    std::filesystem::path home_;
    ScriptedPrompts prompts;
    Settings settings;
    Autostart autostart;
    RecordingHost host{settings};
    ScriptedWindows windows;
    SettingsDialogs dialogs{settings, autostart, prompts, host, windows};
    PassphraseSetup& setup = dialogs.passphraseSetup;
    PassphraseViewer& viewer = dialogs.passphraseViewer;
    ProgramSettings& dialog = dialogs.programSettings;
};

}  // namespace qm
