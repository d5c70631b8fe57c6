// The master password through the real sealed settings file: what an older
// installation left and what this one writes.

#include <string>

#include "dialogs_fixture.h"
#include "settings/master_password.h"
#include "settings/seal.h"
#include "settings/secure_mode.h"
#include "settings/settings_forms.h"
#include "temp_dir.h"

using namespace qm;

namespace {

// One start of the program on a settings folder: key, unseal, restore.
struct Start {
    Start(const std::string& folder, Prompts& prompts)
        : state(prompts), seal(state, state.rd2, state.AMHFileOp1, folder), pas1("pas1", prompts) {
        seal.GenerateKey();
        seal.UnsealSettingsFile();
        seal.ovcstate.RestoreState();
    }
    MainWindowState state;
    TSettingsSeal seal;
    MainWindowControls main = MainWindowControls::From(state);
    TProPasswordDialog pas1;
};

class SealingHost : public RecordingHost {
public:
    SealingHost(Start& start) : RecordingHost(start.state), start_(start) {}
    void SealSettings() override { start_.seal.SealSettingsFile(); }

private:
    Start& start_;
};

class StoredPasswordTest : public DialogsTest {
protected:
    // The plain settings, which the working copy holds after an unseal.
    std::string PlainSettings() const { return readFile(dir / "quillmark.cfg"); }

    bool Check(Start& start, const std::string& entry, bool right) {
        prompts.enter(entry);
        if (!right) prompts.answer(MsgResult::Ok);
        return StartupPasswordCheck(start.main, start.pas1, prompts);
    }

    TempDir dir;
};

TEST_F(StoredPasswordTest, AClearTextPasswordOfAnOlderFileWorksAndIsHashedAtTheNextSeal) {
    writeFile(dir / "quillmark.ini",
              "[Set]\r\nmp.Caption=old secret\r\nstartpass.Checked=True\r\n"
              "reqpass.Checked=True\r\nfirstrun.Checked=False\r\n");
    {
        Start first(dir.path(), prompts);
        ASSERT_EQ(first.state.mp.Caption, "old secret");
        EXPECT_TRUE(Check(first, "old secret", true));
        EXPECT_FALSE(Check(first, "Old secret", false));
        first.seal.SealSettingsFile();
    }
    Start second(dir.path(), prompts);
    EXPECT_TRUE(IsMasterPasswordHash(second.state.mp.Caption));
    EXPECT_EQ(PlainSettings().find("old secret"), std::string::npos);
    EXPECT_TRUE(Check(second, "old secret", true));
    EXPECT_FALSE(Check(second, "old secret ", false));
    prompts.expectAllUsed();
}

TEST_F(StoredPasswordTest, APasswordWithBlanksAtEitherEndWorksAtTheNextStartAsTyped) {
    {
        Start first(dir.path(), prompts);
        SealingHost sealing(first);
        SettingsForms forms(first.state, first.state.AMAutoRun1, prompts, sealing);
        prompts.enter(" pass word ").enter(" pass word ");
        forms.Form3.Presenter = [&] {
            forms.Form3.secureit.SetChecked(true);
            forms.Form3.requestpass.SetChecked(true);
            forms.Form3.Button3Click();
        };
        forms.Form3.ShowSettings();
        ASSERT_EQ(forms.Form3.ModalResult, mrOk);
    }
    Start second(dir.path(), prompts);
    EXPECT_TRUE(second.state.reqpass.Checked());
    EXPECT_EQ(PlainSettings().find("pass word"), std::string::npos);
    EXPECT_TRUE(Check(second, " pass word ", true));
    EXPECT_FALSE(Check(second, "pass word", false));
    prompts.expectAllUsed();
}

}  // namespace
