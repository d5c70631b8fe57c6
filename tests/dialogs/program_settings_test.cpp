#include <string>

#include "dialogs_fixture.h"
#include "settings/dialog_texts.h"
#include "settings/master_password.h"

using namespace qm;

namespace {

using ProgramSettingsTest = DialogsTest;

TEST_F(ProgramSettingsTest, OpeningLeavesExactlyOneBoxOfEachPairChecked) {
    // Each box set from the main window runs its pair rule, so the later box
    // of a pair wins and the earlier ends opposite to it.
    struct Case {
        bool first, second;            // samelock/newlock, runsecure/reqpass
        bool firstShown, secondShown;  // samelocation/newlocation, securemode/requestpass
    };
    const Case cases[] = {
        {false, false, true, false},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "main window " << c.first << "/" << c.second);
        TForm3 fresh{main, prompts, host, Form4, Form5, AMAutoRun1};
        state.samelock.SetChecked(c.first);
        state.newlock.SetChecked(c.second);
        state.runsecure.SetChecked(c.first);
        state.reqpass.SetChecked(c.second);

        fresh.LoadFromMainWindow();

        EXPECT_EQ(fresh.samelocation.Checked(), c.firstShown);
        EXPECT_EQ(fresh.newlocation.Checked(), c.secondShown);
        EXPECT_EQ(fresh.securemode.Checked(), c.firstShown);
        EXPECT_EQ(fresh.requestpass.Checked(), c.secondShown);
    }
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(ProgramSettingsTest, UncheckingTheCheckedBoxOfAPairChecksTheOther) {
    Form3.LoadFromMainWindow();
    ASSERT_TRUE(Form3.samelocation.Checked());
    ASSERT_TRUE(Form3.securemode.Checked());

    Form3.samelocation.SetChecked(false);
    Form3.securemode.SetChecked(false);
    EXPECT_TRUE(Form3.newlocation.Checked());
    EXPECT_TRUE(Form3.requestpass.Checked());

    Form3.samelocation.SetChecked(true);
    Form3.requestpass.SetChecked(false);
    EXPECT_FALSE(Form3.newlocation.Checked());
    EXPECT_TRUE(Form3.securemode.Checked());
}

TEST_F(ProgramSettingsTest, UpdateSettingsCopiesBackSealsThenSetsAutostart) {
    state.delorig.SetChecked(true);
    Form3.Presenter = [&] {
        EXPECT_TRUE(Form3.delorig.Checked());
        Form3.autostart.SetChecked(true);
        Form3.newlocation.SetChecked(true);
        Form3.delorig.SetChecked(false);
        Form3.Button3Click();
    };
    // The seal sees every value copied; the autostart entry comes after it.
    host.OnSeal = [&] {
        EXPECT_TRUE(state.autorun.Checked());
        EXPECT_FALSE(state.samelock.Checked());
        EXPECT_TRUE(state.newlock.Checked());
        EXPECT_FALSE(state.delorig.Checked());
    };

    Form3.ShowSettings();

    EXPECT_EQ(Form3.ModalResult, mrOk);
    EXPECT_EQ(host.Calls, std::vector<std::string>{"seal"});
    ASSERT_EQ(host.Seals.size(), 1u);
    // Opened with both protection options off, the dialog stores secure mode on.
    EXPECT_TRUE(host.Seals[0].runsecure);
    EXPECT_FALSE(host.Seals[0].reqpass);
    EXPECT_TRUE(AMAutoRun1.Exists());

    host.OnSeal = nullptr;
    Form3.Presenter = [&] {
        Form3.autostart.SetChecked(false);
        Form3.Button3Click();
    };
    Form3.ShowSettings();
    EXPECT_FALSE(state.autorun.Checked());
    EXPECT_FALSE(AMAutoRun1.Exists());
}

TEST_F(ProgramSettingsTest, AFailingSaveKeepsTheDialogOpen) {
    host.OnSeal = [] { throw std::runtime_error("Unable to write to /x/quillmark.ini"); };
    Form3.LoadFromMainWindow();
    EXPECT_THROW(Form3.Button3Click(), std::runtime_error);
    EXPECT_EQ(Form3.ModalResult, mrNone);
}

TEST_F(ProgramSettingsTest, CancelCopiesAndSavesNothing) {
    Form3.Presenter = [&] {
        Form3.delorig.SetChecked(true);
        Form3.newlocation.SetChecked(true);
        Form3.Button4Click();
    };
    Form3.ShowSettings();

    EXPECT_EQ(Form3.ModalResult, mrCancel);
    EXPECT_FALSE(state.delorig.Checked());
    EXPECT_FALSE(state.newlock.Checked());
    EXPECT_TRUE(host.Calls.empty());
}

TEST_F(ProgramSettingsTest, AssociationActsAtOnceAndTheNextOpeningUndoesACancel) {
    Form3.Presenter = [&] {
        Form3.fileass.SetChecked(true);
        EXPECT_TRUE(Associated());
        Form3.Button4Click();
    };
    Form3.ShowSettings();
    EXPECT_TRUE(Associated());
    EXPECT_FALSE(state.fileass.Checked());

    Form3.Presenter = [&] { Form3.Button4Click(); };
    Form3.ShowSettings();
    EXPECT_FALSE(Form3.fileass.Checked());
    EXPECT_FALSE(Associated());
}

TEST_F(ProgramSettingsTest, StoredAssociationIsWrittenAgainAtTheFirstOpening) {
    state.fileass.SetChecked(true);
    ASSERT_FALSE(Associated());
    Form3.LoadFromMainWindow();
    EXPECT_TRUE(Associated());
}

TEST_F(ProgramSettingsTest, ShortcutIsMadeAtOnceAndNeverRemoved) {
    Form3.Presenter = [&] {
        Form3.shortcut.SetChecked(true);
        Form3.Button4Click();
    };
    Form3.ShowSettings();
    ASSERT_TRUE(std::filesystem::exists(ShortcutFile()));

    // The next opening unchecks the box from the main window: the file stays.
    Form3.Presenter = [&] { Form3.Button4Click(); };
    Form3.ShowSettings();
    EXPECT_FALSE(Form3.shortcut.Checked());
    EXPECT_TRUE(std::filesystem::exists(ShortcutFile()));
}

TEST_F(ProgramSettingsTest, ClearAllPassphrasesAnsweredNoChangesNothing) {
    state.ENDES.Caption = "keep";
    prompts.answer(MsgResult::No);
    Form3.Button1Click();

    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text,
              "Are you sure you wish to erase all passphrases ?\n\rThis option cannot be undone !!");
    EXPECT_EQ(prompts.calls[0].title, "Confirm");
    EXPECT_EQ(prompts.calls[0].icon, MsgIcon::Question);
    EXPECT_EQ(prompts.calls[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(state.ENDES.Caption, "keep");
    EXPECT_TRUE(host.Calls.empty());
}

TEST_F(ProgramSettingsTest, ClearAllPassphrasesThenCancelEndsWithEmptyPassphrasesSealed) {
    state.ENBLOWFISH.Caption = "one";
    state.ENDRDL.Caption = "four";
    state.firstrun.SetChecked(false);
    // Left from an earlier showing: the window is reset before it shows.
    prompts.enter("stale").enter("stale");
    Form5.CheckBox4.SetChecked(true);
    ASSERT_EQ(Form5.Label5.Caption, "stale");

    prompts.answer(MsgResult::Yes).answer(MsgResult::Yes);
    Form5.Presenter = [&] {
        for (int n = 1; n <= 4; ++n) {
            EXPECT_FALSE(Form5.CheckBox(n).Checked());
            EXPECT_EQ(Form5.Holder(n).Caption, "");
        }
        Form5.CancelClick();
    };

    Form3.Button1Click();

    EXPECT_EQ(host.Calls, (std::vector<std::string>{"seal", "terminate", "seal"}));
    for (const auto& sealed : host.Seals) {
        EXPECT_EQ(sealed.ENBLOWFISH + sealed.ENDES + sealed.EN3DES + sealed.ENDRDL, "");
        EXPECT_FALSE(sealed.firstrun);
    }
    prompts.expectAllUsed();
}

TEST_F(ProgramSettingsTest, ClearAllPassphrasesThenNewOnesSealsThem) {
    state.ENBLOWFISH.Caption = "old";
    prompts.answer(MsgResult::Yes).enter("new").enter("new");
    Form5.Presenter = [&] {
        Form5.CheckBox2.SetChecked(true);
        Form5.FinishedClick();
    };

    Form3.Button1Click();

    ASSERT_EQ(host.Seals.size(), 2u);
    EXPECT_EQ(host.Seals[0].ENBLOWFISH, "");
    EXPECT_EQ(host.Seals[1].ENBLOWFISH, "");
    EXPECT_EQ(host.Seals[1].ENDES, "new");
}

// Master password entry through "Secure Program With Password ?".
TEST_F(ProgramSettingsTest, SettingTheMasterPasswordKeepsOnlyItsHash) {
    struct Case {
        const char* name;
        std::optional<std::string> first, second;
        bool set, secured, mismatch;
    };
    const Case cases[] = {
        {"equal", " pass word ", " pass word ", true, true, false},
        {"different", "pass", "Pass", false, false, true},
        {"both cancelled", std::nullopt, std::nullopt, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form3.secureit.SetChecked(false);
        prompts.calls.clear();
        c.first ? prompts.enter(*c.first) : prompts.cancelPassword();
        c.second ? prompts.enter(*c.second) : prompts.cancelPassword();
        if (c.mismatch) prompts.answer(MsgResult::Ok);

        Form3.secureit.SetChecked(true);

        ASSERT_GE(prompts.calls.size(), 2u);
        EXPECT_EQ(prompts.calls[0].title, "Enter your master password");
        EXPECT_EQ(prompts.calls[1].title, "Confirm your master password");
        EXPECT_EQ(Form3.pset.Checked(), c.set);
        EXPECT_EQ(Form3.secureit.Checked(), c.secured);
        if (c.mismatch) {
            ASSERT_EQ(prompts.calls.size(), 3u);
            EXPECT_EQ(prompts.calls[2].text, "Sorry the passwords you entered do not match.");
            EXPECT_EQ(prompts.calls[2].title, "Error");
            EXPECT_EQ(prompts.calls[2].icon, MsgIcon::Error);
        }
        if (c.set && c.first) {
            EXPECT_TRUE(IsMasterPasswordHash(Form3.mp.Caption));
            EXPECT_EQ(Form3.mp.Caption.find(*c.first), std::string::npos);
            EXPECT_TRUE(MasterPasswordMatches(*c.first, Form3.mp.Caption));
            EXPECT_FALSE(MasterPasswordMatches("pass word", Form3.mp.Caption));
        } else {
            EXPECT_EQ(Form3.mp.Caption, "");
        }
        EXPECT_EQ(Form3.pas1.Password, "");
    }
    prompts.expectAllUsed();

    // Unchecking forgets the password; "Update Settings" then clears it.
    Form3.secureit.SetChecked(false);
    EXPECT_FALSE(Form3.pset.Checked());
    EXPECT_EQ(Form3.mp.Caption, "");
}

TEST_F(ProgramSettingsTest, UpdateSettingsStoresTheConfirmedPassword) {
    prompts.enter("master").enter("master");
    Form3.Presenter = [&] {
        Form3.secureit.SetChecked(true);
        Form3.requestpass.SetChecked(true);
        Form3.Button3Click();
    };
    Form3.ShowSettings();

    EXPECT_TRUE(state.pstart.Checked());
    EXPECT_TRUE(state.startpass.Checked());
    EXPECT_TRUE(state.reqpass.Checked());
    EXPECT_FALSE(state.runsecure.Checked());
    EXPECT_TRUE(MasterPasswordMatches("master", state.mp.Caption));
    ASSERT_EQ(host.Seals.size(), 1u);
    EXPECT_EQ(host.Seals[0].mp, state.mp.Caption);
}

TEST_F(ProgramSettingsTest, OpeningWithProtectionButNoPasswordAsksDuringTheOpening) {
    state.pstart.SetChecked(true);  // startpass off, mp empty
    prompts.enter("a").enter("a");
    Form3.LoadFromMainWindow();
    // Steps after the entry overwrite "Password Set" and the password again.
    EXPECT_TRUE(Form3.secureit.Checked());
    EXPECT_FALSE(Form3.pset.Checked());
    EXPECT_EQ(Form3.mp.Caption, "");

    // Only a mismatch lasts: it leaves the box unchecked.
    TForm3 other{main, prompts, host, Form4, Form5, AMAutoRun1};
    prompts.enter("a").enter("b").answer(MsgResult::Ok);
    other.LoadFromMainWindow();
    EXPECT_FALSE(other.secureit.Checked());
    prompts.expectAllUsed();
}

TEST_F(ProgramSettingsTest, OpeningWithAPasswordSetAsksNothing) {
    const std::string hash = HashMasterPassword("pw");
    state.pstart.SetChecked(true);
    state.startpass.SetChecked(true);
    state.mp.Caption = hash;
    Form3.LoadFromMainWindow();
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_TRUE(Form3.secureit.Checked());
    EXPECT_TRUE(Form3.pset.Checked());
    EXPECT_EQ(Form3.mp.Caption, hash);
}

}  // namespace

namespace {

TEST_F(ProgramSettingsTest, OpeningCopiesEveryBoxAndActsOnlyOnBoxesThatChange) {
    state.autorun.SetChecked(true);
    state.delorig.SetChecked(true);
    state.fileass.SetChecked(true);
    state.shortcut.SetChecked(true);
    state.newlock.SetChecked(true);
    state.reqpass.SetChecked(true);
    Form3.LoadFromMainWindow();
    EXPECT_TRUE(Form3.autostart.Checked());
    EXPECT_FALSE(Form3.samelocation.Checked());
    EXPECT_TRUE(Form3.newlocation.Checked());
    EXPECT_TRUE(Form3.delorig.Checked());
    EXPECT_FALSE(Form3.secureit.Checked());
    EXPECT_FALSE(Form3.pset.Checked());
    EXPECT_FALSE(Form3.securemode.Checked());
    EXPECT_TRUE(Form3.requestpass.Checked());
    EXPECT_TRUE(Form3.fileass.Checked());
    EXPECT_TRUE(Form3.shortcut.Checked());
    EXPECT_TRUE(Associated());
    EXPECT_TRUE(std::filesystem::exists(ShortcutFile()));

    // An opening that changes no box writes nothing again.
    std::filesystem::remove(ShortcutFile());
    std::filesystem::remove(home_ / "data" / "applications" /
                            TacExtAssociation::DesktopIdFor(kLokFileType));
    Form3.LoadFromMainWindow();
    EXPECT_FALSE(Associated());
    EXPECT_FALSE(std::filesystem::exists(ShortcutFile()));
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_TRUE(host.Calls.empty());
}

TEST_F(ProgramSettingsTest, OpeningAsksForTheMasterPasswordOnlyWhenTheBoxChanges) {
    state.pstart.SetChecked(true);  // mp empty
    prompts.enter("a").enter("a");
    Form3.LoadFromMainWindow();
    ASSERT_EQ(prompts.calls.size(), 2u);
    EXPECT_EQ(prompts.calls[0].title, "Enter your master password");
    EXPECT_EQ(prompts.calls[1].title, "Confirm your master password");

    // The box is checked already: the next opening asks nothing.
    prompts.calls.clear();
    Form3.LoadFromMainWindow();
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_TRUE(Form3.secureit.Checked());

    // A mismatch during the opening says so and leaves the box unchecked.
    state.pstart.SetChecked(false);
    Form3.LoadFromMainWindow();
    state.pstart.SetChecked(true);
    prompts.enter("a").enter("b").answer(MsgResult::Ok);
    Form3.LoadFromMainWindow();
    ASSERT_EQ(prompts.calls.size(), 3u);
    EXPECT_EQ(prompts.calls[2].text, "Sorry the passwords you entered do not match.");
    EXPECT_FALSE(Form3.secureit.Checked());
    prompts.expectAllUsed();
}

TEST_F(ProgramSettingsTest, AFailingSaveStillLeavesTheAutostartOfTheCopiedBox) {
    host.OnSeal = [] { throw std::runtime_error("Unable to write to /x/quillmark.ini"); };
    Form3.LoadFromMainWindow();
    Form3.autostart.SetChecked(true);
    EXPECT_THROW(Form3.Button3Click(), std::runtime_error);
    EXPECT_TRUE(state.autorun.Checked());
    EXPECT_TRUE(AMAutoRun1.Exists());
}

}  // namespace
