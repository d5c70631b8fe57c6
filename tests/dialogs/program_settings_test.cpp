#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "settings/dialog_texts.h"
#include "settings/master_password.h"

using namespace qm;

namespace {

using ProgramSettingsTest = DialogsTest;

TEST_F(ProgramSettingsTest, OpeningLeavesExactlyOneBoxOfEachPairChecked) {
    // Each box set from the settings runs its pair rule, so the later box of
    // a pair wins and the earlier ends opposite to it.
    struct Case {
        bool first, second;  // sameLocation/newLocation, secureModeOnly/askPasswordAtStart
        bool firstShown, secondShown;  // as the dialog shows them
    };
    const Case cases[] = {
        {false, false, true, false},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "settings " << c.first << "/" << c.second);
        ProgramSettings fresh(settings, prompts, host, windows, setup, viewer, autostart);
        settings.sameLocation = c.first;
        settings.newLocation = c.second;
        settings.secureModeOnly = c.first;
        settings.askPasswordAtStart = c.second;

        fresh.loadFromSettings();

        EXPECT_EQ(fresh.checked(&Settings::sameLocation), c.firstShown);
        EXPECT_EQ(fresh.checked(&Settings::newLocation), c.secondShown);
        EXPECT_EQ(fresh.checked(&Settings::secureModeOnly), c.firstShown);
        EXPECT_EQ(fresh.checked(&Settings::askPasswordAtStart), c.secondShown);
    }
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(ProgramSettingsTest, UncheckingTheCheckedBoxOfAPairChecksTheOther) {
    dialog.loadFromSettings();
    ASSERT_TRUE(dialog.checked(&Settings::sameLocation));
    ASSERT_TRUE(dialog.checked(&Settings::secureModeOnly));

    dialog.setChecked(&Settings::sameLocation, false);
    dialog.setChecked(&Settings::secureModeOnly, false);
    EXPECT_TRUE(dialog.checked(&Settings::newLocation));
    EXPECT_TRUE(dialog.checked(&Settings::askPasswordAtStart));

    dialog.setChecked(&Settings::sameLocation, true);
    dialog.setChecked(&Settings::askPasswordAtStart, false);
    EXPECT_FALSE(dialog.checked(&Settings::newLocation));
    EXPECT_TRUE(dialog.checked(&Settings::secureModeOnly));
}

TEST_F(ProgramSettingsTest, UpdateSettingsCopiesBackSealsThenSetsAutostart) {
    settings.deleteOriginal = true;
    windows.onProgramSettings = [&](ProgramSettings& d) {
        EXPECT_TRUE(d.checked(&Settings::deleteOriginal));
        d.setChecked(&Settings::autostart, true);
        d.setChecked(&Settings::newLocation, true);
        d.setChecked(&Settings::deleteOriginal, false);
        d.applySettings();
    };
    // The seal sees every value copied; the autostart entry comes after it.
    host.onSeal = [&] {
        EXPECT_TRUE(settings.autostart);
        EXPECT_FALSE(settings.sameLocation);
        EXPECT_TRUE(settings.newLocation);
        EXPECT_FALSE(settings.deleteOriginal);
    };

    dialog.open();

    EXPECT_EQ(host.calls, std::vector<std::string>{"seal"});
    ASSERT_EQ(host.seals.size(), 1u);
    // Opened with both protection options off, the dialog stores secure mode on.
    EXPECT_TRUE(host.seals[0].secureModeOnly);
    EXPECT_FALSE(host.seals[0].askPasswordAtStart);
    EXPECT_TRUE(autostart.isRegistered());

    host.onSeal = nullptr;
    windows.onProgramSettings = [&](ProgramSettings& d) {
        d.setChecked(&Settings::autostart, false);
        d.applySettings();
    };
    dialog.open();
    EXPECT_FALSE(settings.autostart);
    EXPECT_FALSE(autostart.isRegistered());
}

// The dialog writes back what it shows; the passphrases and the pending
// setup belong to the passphrase setup, which "Clear All Passphrases" runs
// while the dialog is open, so "Update Settings" keeps what it left.
TEST_F(ProgramSettingsTest, UpdateSettingsKeepsWhatThePassphraseSetupChangedMeanwhile) {
    settings.passphrases[0] = "old";
    settings.firstRun = true;
    prompts.answer(MsgResult::Yes).enter("new").enter("new");
    windows.onSetup = [&](PassphraseSetup& s) {
        s.setSystemActive(1, true);
        EXPECT_TRUE(s.finish());
    };
    windows.onProgramSettings = [&](ProgramSettings& d) {
        d.clearAllPassphrases();
        d.setChecked(&Settings::deleteOriginal, true);
        d.applySettings();
    };

    dialog.open();

    EXPECT_EQ(settings.passphrases, (std::array<std::string, 4>{"", "new", "", ""}));
    EXPECT_FALSE(settings.firstRun);
    EXPECT_TRUE(settings.deleteOriginal);
    ASSERT_EQ(host.seals.size(), 3u);
    EXPECT_EQ(host.seals[2].passphrases, settings.passphrases);
    EXPECT_FALSE(host.seals[2].firstRun);
    prompts.expectAllUsed();
}

TEST_F(ProgramSettingsTest, AFailingSaveThrowsSoTheDialogStaysOpen) {
    host.onSeal = [] { throw std::runtime_error("Unable to write to /x/quillmark.ini"); };
    dialog.loadFromSettings();
    EXPECT_THROW(dialog.applySettings(), std::runtime_error);
}

TEST_F(ProgramSettingsTest, CancelCopiesAndSavesNothing) {
    windows.onProgramSettings = [&](ProgramSettings& d) {
        d.setChecked(&Settings::deleteOriginal, true);
        d.setChecked(&Settings::newLocation, true);
    };
    dialog.open();

    EXPECT_FALSE(settings.deleteOriginal);
    EXPECT_FALSE(settings.newLocation);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ProgramSettingsTest, AssociationActsAtOnceAndTheNextOpeningUndoesACancel) {
    // The file managers' Encrypt and Decrypt entries come and go with it.
    const auto serviceMenu = home_ / "data/kio/servicemenus/quillmark-encrypt.desktop";
    windows.onProgramSettings = [&](ProgramSettings& d) {
        d.setChecked(&Settings::associateLok, true);
        EXPECT_TRUE(Associated());
        EXPECT_TRUE(std::filesystem::exists(serviceMenu));
    };
    dialog.open();
    EXPECT_TRUE(Associated());
    EXPECT_FALSE(settings.associateLok);

    windows.onProgramSettings = [](ProgramSettings&) {};
    dialog.open();
    EXPECT_FALSE(dialog.checked(&Settings::associateLok));
    EXPECT_FALSE(Associated());
    EXPECT_FALSE(std::filesystem::exists(serviceMenu));
}

// A file that cannot be read (here a folder) in the way of the association
// or of the file managers' entries: the person is told why. An unreadable
// mimeapps.list stops the change with the file left as it was; an
// unreadable Thunar actions file leaves the association made and no entry
// written.
TEST_F(ProgramSettingsTest, AnAssociationOrEntriesThatCannotBeWrittenAreSaid) {
    struct Case {
        const char* name;
        std::filesystem::path blocked;
        testing::Matcher<std::string> message;
        bool associated;
    };
    const Case cases[] = {
        {"mimeapps.list", home_ / "config" / "mimeapps.list", testing::HasSubstr("Is a directory"),
         false},
        {"Thunar's actions", home_ / "config" / "Thunar" / "uca.xml",
         testing::Eq(std::string(texts::kFileManagerEntriesNotWritten) + "\nCannot read file \"" +
                     (home_ / "config/Thunar/uca.xml").string() + "\". Is a directory"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(c.blocked);
        prompts.calls.clear();
        // A dialog as first made, its box unchecked.
        SettingsDialogs fresh{settings, autostart, prompts, host, windows};
        fresh.programSettings.loadFromSettings();
        prompts.answer(MsgResult::Ok);
        fresh.programSettings.setChecked(&Settings::associateLok, true);

        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_THAT(prompts.calls[0].text, c.message);
        EXPECT_EQ(prompts.calls[0].title, texts::kError);
        EXPECT_EQ(prompts.calls[0].icon, MsgIcon::Error);
        EXPECT_EQ(Associated(), c.associated);
        EXPECT_FALSE(
            std::filesystem::exists(home_ / "data/kio/servicemenus/quillmark-encrypt.desktop"));
        EXPECT_TRUE(std::filesystem::is_directory(c.blocked));
        std::filesystem::remove_all(c.blocked);
        std::filesystem::remove_all(home_ / "data");
    }
}

TEST_F(ProgramSettingsTest, StoredAssociationIsWrittenAgainAtTheFirstOpening) {
    settings.associateLok = true;
    ASSERT_FALSE(Associated());
    dialog.loadFromSettings();
    EXPECT_TRUE(Associated());
}

TEST_F(ProgramSettingsTest, LauncherIsMadeAtOnceAndNeverRemoved) {
    windows.onProgramSettings = [&](ProgramSettings& d) {
        d.setChecked(&Settings::desktopShortcut, true);
    };
    dialog.open();
    ASSERT_TRUE(std::filesystem::exists(LauncherFile()));

    // The next opening unchecks the box from the settings: the file stays.
    windows.onProgramSettings = [](ProgramSettings&) {};
    dialog.open();
    EXPECT_FALSE(dialog.checked(&Settings::desktopShortcut));
    EXPECT_TRUE(std::filesystem::exists(LauncherFile()));
}

TEST_F(ProgramSettingsTest, ALauncherOrAutostartEntryThatCannotBeWrittenIsSaid) {
    // Each folder is in the way as a file: the entry cannot be written, and
    // the person is told why, once, as for the association.
    struct Case {
        Box box;
        std::filesystem::path blocked;
    };
    for (const Case& c : {Case{&Settings::desktopShortcut, home_ / "Desktop"},
                          Case{&Settings::autostart, home_ / "config" / "autostart"}}) {
        SCOPED_TRACE(c.blocked.string());
        std::filesystem::remove_all(c.blocked);
        std::filesystem::create_directories(c.blocked.parent_path());
        std::ofstream(c.blocked) << "in the way";
        ASSERT_TRUE(std::filesystem::is_regular_file(c.blocked));
        prompts.calls.clear();
        prompts.answer(MsgResult::Ok);
        windows.onProgramSettings = [&](ProgramSettings& d) {
            d.setChecked(c.box, true);
            d.applySettings();
        };
        dialog.open();
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text,
                  "Cannot create folder \"" + c.blocked.string() + "\". Not a directory");
        EXPECT_EQ(prompts.calls[0].title, texts::kError);
        std::filesystem::remove(c.blocked);
    }
}

TEST_F(ProgramSettingsTest, ClearAllPassphrasesAnsweredNoChangesNothing) {
    settings.passphrases[1] = "keep";
    prompts.answer(MsgResult::No);
    dialog.clearAllPassphrases();

    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text,
              "Clear all passphrases?\n\rFiles encrypted with them can be decrypted again only "
              "once the same passphrases are set. This cannot be undone.");
    EXPECT_EQ(prompts.calls[0].title, "Confirm");
    EXPECT_EQ(prompts.calls[0].icon, MsgIcon::Warning);
    EXPECT_EQ(prompts.calls[0].buttons, MsgButtons::YesNo);
    // Asked with buttons that say what they do; the second, the safe one,
    // is the default.
    EXPECT_EQ(prompts.confirmButtons,
              (std::vector<std::pair<std::string, std::string>>{
                  {"&Clear Passphrases", "&Keep Them"}}));
    EXPECT_EQ(settings.passphrases[1], "keep");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ProgramSettingsTest, ClearAllPassphrasesThenCancelEndsWithEmptyPassphrasesSealed) {
    settings.passphrases[0] = "one";
    settings.passphrases[3] = "four";
    settings.firstRun = false;
    // Left from an earlier showing: the window is reset before it shows.
    prompts.enter("stale").enter("stale");
    setup.setSystemActive(3, true);
    ASSERT_EQ(setup.heldPassphrase(3), "stale");

    prompts.answer(MsgResult::Yes).answer(MsgResult::Yes);
    windows.onSetup = [&](PassphraseSetup& s) {
        for (std::size_t n = 0; n < 4; ++n) {
            EXPECT_FALSE(s.systemActive(n));
            EXPECT_EQ(s.heldPassphrase(n), "");
        }
        EXPECT_TRUE(s.cancel());
    };

    dialog.clearAllPassphrases();

    EXPECT_EQ(host.calls, (std::vector<std::string>{"seal", "terminate", "seal"}));
    for (const Settings& sealed : host.seals) {
        EXPECT_EQ(sealed.passphrases, (std::array<std::string, 4>{}));
        EXPECT_FALSE(sealed.firstRun);
    }
    prompts.expectAllUsed();
}

TEST_F(ProgramSettingsTest, ClearAllPassphrasesThenNewOnesSealsThem) {
    settings.passphrases[0] = "old";
    prompts.answer(MsgResult::Yes).enter("new").enter("new");
    windows.onSetup = [&](PassphraseSetup& s) {
        s.setSystemActive(1, true);
        EXPECT_TRUE(s.finish());
    };

    dialog.clearAllPassphrases();

    ASSERT_EQ(host.seals.size(), 2u);
    EXPECT_EQ(host.seals[0].passphrases[0], "");
    EXPECT_EQ(host.seals[1].passphrases[0], "");
    EXPECT_EQ(host.seals[1].passphrases[1], "new");
}

// Master password entry through "Secure Program With Password ?".
TEST_F(ProgramSettingsTest, SettingTheMasterPasswordKeepsOnlyItsHash) {
    struct Case {
        const char* name;
        // nullopt: the prompt was cancelled, and then nothing more is asked.
        std::vector<std::optional<std::string>> entries;
        bool set, mismatch;
    };
    const Case cases[] = {
        {"equal", {" pass word ", " pass word "}, true, false},
        {"different", {"pass", "Pass"}, false, true},
        {"first cancelled", {std::nullopt}, false, false},
        {"second cancelled", {"pass", std::nullopt}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.setChecked(&Settings::protectWithPassword, false);
        prompts.calls.clear();
        for (const auto& entry : c.entries)
            entry ? prompts.enter(*entry) : prompts.cancelPassword();
        if (c.mismatch) prompts.answer(MsgResult::Ok);

        dialog.setChecked(&Settings::protectWithPassword, true);

        const std::size_t asked = c.entries.size();
        ASSERT_EQ(prompts.calls.size(), asked + (c.mismatch ? 1 : 0));
        EXPECT_EQ(prompts.calls[0].title, "Enter your master password");
        if (asked > 1) {
            EXPECT_EQ(prompts.calls[1].title, "Confirm your master password");
        }
        for (std::size_t i = 0; i < asked; ++i)
            EXPECT_EQ(prompts.calls[i].text, "");  // every prompt starts empty
        // A password, or none and the box off again.
        EXPECT_EQ(dialog.checked(&Settings::passwordSet), c.set);
        EXPECT_EQ(dialog.checked(&Settings::protectWithPassword), c.set);
        if (c.mismatch) {
            EXPECT_EQ(prompts.calls[2].text, "Sorry the passwords you entered do not match.");
            EXPECT_EQ(prompts.calls[2].title, "Error");
            EXPECT_EQ(prompts.calls[2].icon, MsgIcon::Error);
        }
        if (c.set) {
            const std::string& entered = *c.entries[0];
            EXPECT_TRUE(isMasterPasswordHash(dialog.masterPasswordHash()));
            EXPECT_EQ(dialog.masterPasswordHash().find(entered), std::string::npos);
            EXPECT_TRUE(masterPasswordMatches(entered, dialog.masterPasswordHash()));
            EXPECT_FALSE(masterPasswordMatches("pass word", dialog.masterPasswordHash()));
        } else {
            EXPECT_EQ(dialog.masterPasswordHash(), "");
        }
        prompts.expectAllUsed();
    }

    // Unchecking forgets the password; "Update Settings" then clears it.
    dialog.setChecked(&Settings::protectWithPassword, false);
    EXPECT_FALSE(dialog.checked(&Settings::passwordSet));
    EXPECT_EQ(dialog.masterPasswordHash(), "");
}

// Cancelling the entry stores no protection, so later openings ask nothing;
// a file an earlier version left with the switches on and no password is
// mended the same way by one cancel.
TEST_F(ProgramSettingsTest, ACancelledMasterPasswordLeavesNoProtectionStored) {
    struct Case {
        const char* name;
        bool storedOn;  // pstart and startpass on, no password, when opened
        std::vector<std::optional<std::string>> entries;
    };
    const Case cases[] = {
        {"first prompt cancelled", false, {std::nullopt}},
        {"confirmation cancelled", false, {"pw", std::nullopt}},
        {"switches left on by an earlier cancel", true, {std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = Settings();
        settings.protectWithPassword = settings.passwordSet = c.storedOn;
        host.seals.clear();
        for (const auto& entry : c.entries)
            entry ? prompts.enter(*entry) : prompts.cancelPassword();
        windows.onProgramSettings = [&](ProgramSettings& d) {
            if (!c.storedOn) d.setChecked(&Settings::protectWithPassword, true);
            EXPECT_FALSE(d.checked(&Settings::protectWithPassword));
            EXPECT_FALSE(d.checked(&Settings::passwordSet));
            d.applySettings();
        };
        dialog.open();
        prompts.expectAllUsed();

        ASSERT_EQ(host.seals.size(), 1u);
        EXPECT_FALSE(host.seals[0].protectWithPassword);
        EXPECT_FALSE(host.seals[0].passwordSet);
        EXPECT_EQ(host.seals[0].masterPasswordHash, "");

        prompts.calls.clear();
        dialog.loadFromSettings();
        EXPECT_TRUE(prompts.calls.empty()) << "a later opening asks again";
    }
}

TEST_F(ProgramSettingsTest, UpdateSettingsStoresTheConfirmedPassword) {
    prompts.enter("master").enter("master");
    windows.onProgramSettings = [&](ProgramSettings& d) {
        d.setChecked(&Settings::protectWithPassword, true);
        d.setChecked(&Settings::askPasswordAtStart, true);
        d.applySettings();
    };
    dialog.open();

    EXPECT_TRUE(settings.protectWithPassword);
    EXPECT_TRUE(settings.passwordSet);
    EXPECT_TRUE(settings.askPasswordAtStart);
    EXPECT_FALSE(settings.secureModeOnly);
    EXPECT_TRUE(masterPasswordMatches("master", settings.masterPasswordHash));
    ASSERT_EQ(host.seals.size(), 1u);
    EXPECT_EQ(host.seals[0].masterPasswordHash, settings.masterPasswordHash);
}

TEST_F(ProgramSettingsTest, OpeningWithProtectionButNoPasswordAsksDuringTheOpening) {
    settings.protectWithPassword = true;  // passwordSet off, no password
    prompts.enter("a").enter("a");
    dialog.loadFromSettings();
    // Steps after the entry overwrite "Password Set" and the password again.
    EXPECT_TRUE(dialog.checked(&Settings::protectWithPassword));
    EXPECT_FALSE(dialog.checked(&Settings::passwordSet));
    EXPECT_EQ(dialog.masterPasswordHash(), "");

    // Only a mismatch lasts: it leaves the box unchecked.
    ProgramSettings other(settings, prompts, host, windows, setup, viewer, autostart);
    prompts.enter("a").enter("b").answer(MsgResult::Ok);
    other.loadFromSettings();
    EXPECT_FALSE(other.checked(&Settings::protectWithPassword));
    prompts.expectAllUsed();
}

TEST_F(ProgramSettingsTest, OpeningWithAPasswordSetAsksNothing) {
    const std::string hash = hashMasterPassword("pw");
    settings.protectWithPassword = true;
    settings.passwordSet = true;
    settings.masterPasswordHash = hash;
    dialog.loadFromSettings();
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_TRUE(dialog.checked(&Settings::protectWithPassword));
    EXPECT_TRUE(dialog.checked(&Settings::passwordSet));
    EXPECT_EQ(dialog.masterPasswordHash(), hash);
}

TEST_F(ProgramSettingsTest, OpeningCopiesEveryBoxAndActsOnlyOnBoxesThatChange) {
    settings.autostart = true;
    settings.deleteOriginal = true;
    settings.associateLok = true;
    settings.desktopShortcut = true;
    settings.newLocation = true;
    settings.askPasswordAtStart = true;
    dialog.loadFromSettings();
    EXPECT_TRUE(dialog.checked(&Settings::autostart));
    EXPECT_FALSE(dialog.checked(&Settings::sameLocation));
    EXPECT_TRUE(dialog.checked(&Settings::newLocation));
    EXPECT_TRUE(dialog.checked(&Settings::deleteOriginal));
    EXPECT_FALSE(dialog.checked(&Settings::protectWithPassword));
    EXPECT_FALSE(dialog.checked(&Settings::passwordSet));
    EXPECT_FALSE(dialog.checked(&Settings::secureModeOnly));
    EXPECT_TRUE(dialog.checked(&Settings::askPasswordAtStart));
    EXPECT_TRUE(dialog.checked(&Settings::associateLok));
    EXPECT_TRUE(dialog.checked(&Settings::desktopShortcut));
    EXPECT_TRUE(Associated());
    EXPECT_TRUE(std::filesystem::exists(LauncherFile()));

    // An opening that changes no box writes nothing again.
    std::filesystem::remove(LauncherFile());
    std::filesystem::remove(home_ / "data" / "applications" / kLokDesktopId);
    dialog.loadFromSettings();
    EXPECT_FALSE(Associated());
    EXPECT_FALSE(std::filesystem::exists(LauncherFile()));
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ProgramSettingsTest, OpeningAsksForTheMasterPasswordOnlyWhenTheBoxChanges) {
    settings.protectWithPassword = true;  // no password
    prompts.enter("a").enter("a");
    dialog.loadFromSettings();
    ASSERT_EQ(prompts.calls.size(), 2u);
    EXPECT_EQ(prompts.calls[0].title, "Enter your master password");
    EXPECT_EQ(prompts.calls[1].title, "Confirm your master password");

    // The box is checked already: the next opening asks nothing.
    prompts.calls.clear();
    dialog.loadFromSettings();
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_TRUE(dialog.checked(&Settings::protectWithPassword));

    // A mismatch during the opening says so and leaves the box unchecked.
    settings.protectWithPassword = false;
    dialog.loadFromSettings();
    settings.protectWithPassword = true;
    prompts.enter("a").enter("b").answer(MsgResult::Ok);
    dialog.loadFromSettings();
    ASSERT_EQ(prompts.calls.size(), 3u);
    EXPECT_EQ(prompts.calls[2].text, "Sorry the passwords you entered do not match.");
    EXPECT_FALSE(dialog.checked(&Settings::protectWithPassword));
    prompts.expectAllUsed();
}

TEST_F(ProgramSettingsTest, AFailingSaveStillLeavesTheAutostartOfTheCopiedBox) {
    host.onSeal = [] { throw std::runtime_error("Unable to write to /x/quillmark.ini"); };
    dialog.loadFromSettings();
    dialog.setChecked(&Settings::autostart, true);
    EXPECT_THROW(dialog.applySettings(), std::runtime_error);
    EXPECT_TRUE(settings.autostart);
    EXPECT_TRUE(autostart.isRegistered());
}

}  // namespace
