// The autostart entry at start-up: the box first shows whether the entry
// exists, then the restored setting adds or removes it, so after each start
// the entry agrees with the stored setting.

#include <gtest/gtest.h>

#include <memory>

#include "app/main_window_state.h"
#include "app/pipeline.h"
#include "app/startup.h"
#include "scratch_home.h"
#include "tests/support/scripted_prompts.h"

using namespace qm;

namespace {

class QuietWindow : public MainWindowActions {
public:
    explicit QuietWindow(Prompts& prompts) : pas1_("pas1", prompts) {}
    void ShowPassphraseSetup() override { ADD_FAILURE() << "no first run expected"; }
    TProPasswordDialog& pas1() override { return pas1_; }
    void SetSecureMode(bool) override {}
    void Minimize() override {}
    void Terminate() override {}

private:
    TProPasswordDialog pas1_;
};

class QuietLog : public TProgressLog {
public:
    void Clear() override {}
    void Add(const std::string&) override {}
};

class StartupAutorun : public ScratchHome {
protected:
    fs::path autostartFile() const { return config / "autostart/Quillmark.desktop"; }

    // One start of the program with these settings stored, up to the tray.
    void Start(bool autorunStored) {
        const fs::path settings = root / "settings";
        fs::remove_all(settings);
        spit(settings / "quillmark.ini", std::string("[Set]\r\nfirstrun.Checked=False\r\nautorun.Checked=") +
                                             (autorunStored ? "True" : "False") + "\r\n");
        ScriptedPrompts prompts;
        MainWindowState state(prompts);
        TPipeline pipeline(state);
        QuietLog log;
        QuietWindow window(prompts);
        state.LinkAutoRun();
        shownAtCreation = state.autorun.Checked();
        TStartup startup(state, pipeline, log, prompts, window, {}, settings.string());
        startup.MainWindowCreated();
        startup.Timer1Timer();
        EXPECT_EQ(state.autorun.Checked(), autorunStored);
        prompts.expectAllUsed();
    }

    bool shownAtCreation = false;
};

TEST_F(StartupAutorun, EntryAgreesWithTheStoredSettingAfterEachStart) {
    Start(true);
    EXPECT_FALSE(shownAtCreation);
    ASSERT_TRUE(fs::exists(autostartFile()));
    expectValid(autostartFile());

    Start(true);
    EXPECT_TRUE(shownAtCreation);
    EXPECT_TRUE(fs::exists(autostartFile()));

    Start(false);
    EXPECT_TRUE(shownAtCreation);
    EXPECT_FALSE(fs::exists(autostartFile()));
}

TEST_F(StartupAutorun, EntryOfAnotherPathSurvivesAStartThatWantsOne) {
    const std::string other = "[Desktop Entry]\nType=Application\nName=Quillmark\nExec=/old/quillmark\n";
    spit(autostartFile(), other);
    Start(true);
    EXPECT_TRUE(shownAtCreation);
    EXPECT_EQ(slurp(autostartFile()), other);
}

}  // namespace
