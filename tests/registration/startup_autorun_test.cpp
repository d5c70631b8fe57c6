// The autostart entry at start-up: the setting first shows whether the entry
// exists, then the restored setting adds or removes it, so after each start
// the entry agrees with the stored setting.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/end_procedure.h"
#include "app/file_jobs.h"
#include "app/main_window_actions.h"
#include "app/pipeline.h"
#include "app/program_state.h"
#include "app/startup_sequence.h"
#include "scratch_home.h"
#include "settings/settings.h"
#include "shell/ini_document.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_prompts.h"

using namespace qm;

namespace {

class QuietWindow : public MainWindowActions {
public:
    void showPassphraseSetup() override { ADD_FAILURE() << "no first run expected"; }
    void setSecureMode(bool) override {}
    void minimize() override {}
    void terminate() override {}
};

class StartupAutorun : public ScratchHome {
protected:
    fs::path autostartFile() const { return config / "autostart/Quillmark.desktop"; }

    // One run of the program with these settings stored (none: the file the
    // last run sealed), up to the tray, then its end.
    void Start(std::optional<bool> autorunStored) {
        const fs::path settings = root / "settings";
        if (autorunStored) {
            fs::remove_all(settings);
            Settings stored;
            stored.firstRun = false;
            stored.autostart = *autorunStored;
            IniDocument ini;
            writeSettings(stored, ini);
            spit(settings / "quillmark.ini", ini.content());
        }
        ScriptedPrompts prompts;
        ProgramState state(settings.string());
        FilePipeline pipeline(state.settings, prompts);
        InlineFileJobs jobs(pipeline);
        RecordingLog log;
        QuietWindow window;
        state.linkAutostart();
        shownAtCreation = state.settings.autostart;
        EndProcedure end(state, prompts, window);
        StartupSequence startup(state, end, jobs, log, prompts, window, {});
        startup.mainWindowCreated();
        startup.run();
        if (autorunStored) {
            EXPECT_EQ(state.settings.autostart, *autorunStored);
        }
        end.endProgram();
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

TEST_F(StartupAutorun, ASealedSettingIsAppliedOnceTheSequenceHasUnsealedIt) {
    Start(true);
    fs::remove(autostartFile());
    Start(std::nullopt);  // sealed now: the window's creation reads nothing
    EXPECT_FALSE(shownAtCreation);
    EXPECT_TRUE(fs::exists(autostartFile()));
}

TEST_F(StartupAutorun, EntryOfAnotherPathSurvivesAStartThatWantsOne) {
    const std::string other =
        "[Desktop Entry]\nType=Application\nName=Quillmark\nExec=/old/quillmark\n";
    spit(autostartFile(), other);
    Start(true);
    EXPECT_TRUE(shownAtCreation);
    EXPECT_EQ(slurp(autostartFile()), other);
}

}  // namespace
