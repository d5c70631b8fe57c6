// Restore and save of the settings controls through the INI file store.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "settings/ovc_state.h"
#include "settings/ovc_store.h"
#include "settings/seal.h"
#include "settings_window.h"
#include "temp_dir.h"

using namespace qm;

namespace {

const char kDefaultsFile[] =
    "[Set]\r\nENBLOWFISH.Caption=\r\nEN3DES.Caption=\r\nENDES.Caption=\r\nENDRDL.Caption=\r\n"
    "autorun.Checked=False\r\nnewlock.Checked=False\r\nsamelock.Checked=True\r\n"
    "startpass.Checked=False\r\npstart.Checked=False\r\nreqpass.Checked=False\r\n"
    "runsecure.Checked=False\r\nfirstrun.Checked=True\r\nmp.Caption=\r\n"
    "delorig.Checked=False\r\nfileass.Checked=False\r\nshortcut.Checked=False\r\n";

class StateTest : public ::testing::Test {
protected:
    StateTest() : state(window) {
        store.IniFileName = "Quillmark";
        store.UseExeDir = true;
        store.Folder = dir.path();
        state.Section = "Set";
        state.Storage = &store;
        state.StoredProperties.assign(kSettingsStoredProperties.begin(),
                                      kSettingsStoredProperties.end());
    }
    std::string File() const { return dir / "quillmark.ini"; }

    TempDir dir;
    SettingsWindow window;
    TOvcIniFileStore store;
    TOvcComponentState state;
};

}  // namespace

TEST_F(StateTest, ANewFileListsTheSixteenKeysInOrderPrivately) {
    ::umask(022);
    state.RestoreState();
    state.SaveState();
    EXPECT_EQ(dir.List(), std::vector<std::string>{"quillmark.ini"});
    EXPECT_EQ(ReadFile(File()), kDefaultsFile);
    EXPECT_EQ(ModeOf(File()), 0600u);
    EXPECT_EQ(store.OpenCount(), 0);
}

TEST_F(StateTest, RestoreTakesTextsExactlyAndBooleansOnlyFromTheirNames) {
    WriteFile(File(),
              "[set]\nnewlock.checked=TRUE\ndelorig.Checked=true\nsamelock.Checked=false\n"
              "pstart.Checked=1\nreqpass.Checked=yes\nfirstrun.Checked= False \n"
              "ENBLOWFISH.Caption=\nENDES.Caption=\"  two blanks \"\nEN3DES.Caption=  trimmed  \n");
    window.ENBLOWFISH.Caption = "was set";
    window.mp.Caption = "absent key keeps this";
    state.RestoreState();
    EXPECT_TRUE(window.newlock.Checked());
    EXPECT_TRUE(window.delorig.Checked());
    EXPECT_FALSE(window.samelock.Checked());
    EXPECT_FALSE(window.pstart.Checked());   // "1" is no value name
    EXPECT_FALSE(window.reqpass.Checked());  // nor is "yes"
    EXPECT_FALSE(window.firstrun.Checked());
    EXPECT_EQ(window.ENBLOWFISH.Caption, "");
    EXPECT_EQ(window.ENDES.Caption, "  two blanks ");
    EXPECT_EQ(window.EN3DES.Caption, "trimmed");
    EXPECT_EQ(window.mp.Caption, "absent key keeps this");
    EXPECT_TRUE(state.Restored());
}

TEST_F(StateTest, RestoreClicksACheckBoxOnlyWhenItChangesAndPassesOverAFailingOne) {
    int autorunClicks = 0;
    window.autorun.OnClick = [&](TCheckBox&) { ++autorunClicks; };
    window.samelock.OnClick = [](TCheckBox&) { throw std::runtime_error("handler failed"); };
    WriteFile(File(), "[Set]\r\nautorun.Checked=True\r\nsamelock.Checked=False\r\n"
                      "newlock.Checked=True\r\n");
    state.RestoreState();
    EXPECT_EQ(autorunClicks, 1);
    EXPECT_TRUE(window.newlock.Checked());  // after the failing samelock
    state.RestoreState();
    EXPECT_EQ(autorunClicks, 1);
}

TEST_F(StateTest, BindingDropsEntriesThatNameNoComponentAndKeysUseDeclaredNames) {
    state.StoredProperties = {"nodot", ".Caption", "mp.", "ghost.Caption", " mp . caption ",
                              "samelock.Nothing", "samelock.CHECKED"};
    state.Loaded();
    EXPECT_EQ(state.StoredProperties,
              (std::vector<std::string>{" mp . caption ", "samelock.Nothing", "samelock.CHECKED"}));
    window.mp.Caption = "m";
    state.RestoreState();
    state.SaveState();
    EXPECT_EQ(ReadFile(File()), "[Set]\r\nmp.Caption=m\r\nsamelock.Checked=True\r\n");
}

TEST_F(StateTest, NothingIsSavedBeforeARestoreWhileActive) {
    state.SaveState();
    EXPECT_FALSE(Exists(File()));
    state.Active = false;
    state.SaveState();
    EXPECT_TRUE(Exists(File()));
}

TEST_F(StateTest, AWriteTheSystemRefusesRaisesUnableToWrite) {
    WriteFile(dir / "blocker", "");
    store.Folder = dir / "blocker";  // a file, so nothing can be created below it
    state.RestoreState();
    try {
        state.SaveState();
        FAIL() << "no error";
    } catch (const EOvcWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to write to " + dir.path() + "/blocker/quillmark.ini");
    }
    EXPECT_FALSE(state.Saved());
    EXPECT_EQ(store.OpenCount(), 0);
}

TEST_F(StateTest, AFailedWriteLeavesTheFileAsItWas) {
    const std::string before = std::string(kDefaultsFile) + "; " + std::string(200, 'x') + "\r\n";
    WriteFile(File(), before);
    state.RestoreState();
    window.ENBLOWFISH.Caption = std::string(500, 'p');
    {
        FileSizeLimit full(before.size() + 100);  // the new file cannot be written whole
        EXPECT_THROW(state.SaveState(), EOvcWriteError);
    }
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"quillmark.ini"});
}

TEST_F(StateTest, WindowEventsRestoreAndSave) {
    int hookSaves = 0;
    std::string error;
    state.OnHookError = [&](const std::string& m) { error = m; };

    WriteFile(File(), "[Set]\r\nmp.Caption=restored\r\n");
    state.OwnerCreated();
    EXPECT_EQ(window.mp.Caption, "restored");

    state.OwnerCloseQuery(false);
    state.OwnerDestroying();  // no save since the restore: saves
    EXPECT_EQ(IniDocument(ReadFile(File())).readSection("Set").size(), 16u);
    window.mp.Caption = "later";
    state.OwnerDestroying();  // saved already: nothing
    EXPECT_EQ(IniDocument(ReadFile(File())).readString("Set", "mp.Caption", ""), "restored");

    state.HookSave = [&] {
        ++hookSaves;
        throw std::runtime_error("Unable to write to x");
    };
    state.OwnerCloseQuery(true);
    EXPECT_EQ(hookSaves, 1);
    EXPECT_EQ(error, "Unable to write to x");
}
