#pragma once
// The settings windows over a real main window state, answered by a script,
// in a scratch home so the association, shortcut and autostart land in
// temporary folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window_state.h"
#include "scripted_prompts.h"
#include "settings/current_passphrases.h"
#include "settings/main_controls.h"
#include "settings/passphrase_setup.h"
#include "settings/program_settings.h"
#include "settings/settings_host.h"
#include "shell/autorun.h"
#include "shell/desktop_entry.h"
#include "shell/ext_association.h"
#include "shell/shortcut.h"

namespace qm {

// What the main window's settings were each time the settings were sealed.
struct SealedState {
    std::string ENBLOWFISH, ENDES, EN3DES, ENDRDL, mp;
    bool firstrun = false, runsecure = false, reqpass = false, pstart = false, startpass = false;
};

class RecordingHost : public SettingsHost {
public:
    explicit RecordingHost(MainWindowState& state) : state_(state) {}

    std::vector<std::string> Calls;
    std::vector<SealedState> Seals;
    std::function<void()> OnSeal;  // may throw, like a save that fails

    void SealSettings() override {
        Calls.push_back("seal");
        if (OnSeal) OnSeal();
        Seals.push_back({state_.ENBLOWFISH.Caption, state_.ENDES.Caption, state_.EN3DES.Caption,
                         state_.ENDRDL.Caption, state_.mp.Caption, state_.firstrun.Checked(),
                         state_.runsecure.Checked(), state_.reqpass.Checked(),
                         state_.pstart.Checked(), state_.startpass.Checked()});
    }
    void Terminate() override { Calls.push_back("terminate"); }
    void EndProgram() override { Calls.push_back("end"); }
    void SetSecureMode(bool on) override { Calls.push_back(on ? "secure on" : "secure off"); }

private:
    MainWindowState& state_;
};

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() {
        home_ = std::filesystem::temp_directory_path() /
                ("qm-dialogs-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / "Desktop");
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        SetProgramPath("/opt/quillmark/quillmark");
        state.LinkAutoRun();
    }
    ~DialogsTest() override {
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }

    bool Associated() const {
        return std::filesystem::exists(home_ / "data" / "applications" /
                                       TacExtAssociation::DesktopIdFor(kLokFileType));
    }
    std::filesystem::path ShortcutFile() const { return home_ / "Desktop" / kShortcutFileName; }

    std::filesystem::path home_;
    ScriptedPrompts prompts;
    MainWindowState state{prompts};
    TAMAutoRun& AMAutoRun1 = state.AMAutoRun1;
    MainWindowControls main = MainWindowControls::From(state);
    RecordingHost host{state};
    TForm4 Form4;
    TForm5 Form5{main, prompts, host};
    TForm3 Form3{main, prompts, host, Form4, Form5, AMAutoRun1};
};

}  // namespace qm
