// The master password through the real sealed settings file: what an older
// installation left and what this one writes.

#include <string>

#include "dialogs_fixture.h"
#include "settings/master_password.h"
#include "settings/secure_mode.h"
#include "settings/settings_file.h"
#include "shell/ini_document.h"
#include "temp_dir.h"

using namespace qm;

namespace {

// One start of the program on a settings folder: key, unseal, restore.
struct Start {
    explicit Start(const std::string& folder) : file(folder) {
        // The key is set before the unseal and the unseal runs before restore, since restore reads
        // the settings that the unseal leaves in the working copy.
        file.setKey();
        file.unseal();
        file.restore(settings);
    }
    Settings settings;
    SettingsFile file;
};

class SealingHost : public RecordingHost {
public:
    explicit SealingHost(Start& start) : RecordingHost(start.settings), start_(start) {}
    // Applying the settings dialog seals through this start's real SettingsFile, so the next Start
    // on the folder reads what the dialog wrote.
    void sealSettings() override { start_.file.seal(start_.settings); }

private:
    // A reference, so the Start must outlive this host, as it does within each test's block.
    Start& start_;
};

class StoredPasswordTest : public DialogsTest {
protected:
    // The plain settings, which the working copy holds after an unseal.
    std::string PlainSettings() const { return readFile(dir / "quillmark.cfg"); }

    // Queues the typed entry and, for a wrong one, an Ok answer for a message; expectAllUsed later
    // checks that each queued answer was taken.
    bool Check(Start& start, const std::string& entry, bool right) {
        prompts.enter(entry);
        if (!right) prompts.answer(MsgResult::Ok);
        return startupPasswordCheck(start.settings, prompts);
    }

    TempDir dir;
};

TEST_F(StoredPasswordTest, AClearTextPasswordOfAnOlderFileWorksAndIsHashedAtTheNextSeal) {
    Settings older;
    older.masterPasswordHash = "old secret";
    older.passwordSet = true;
    older.askPasswordAtStart = true;
    older.firstRun = false;
    IniDocument ini;
    writeSettings(older, ini);
    // Written unsealed, holding the clear text in the hash field, as an older installation left
    // it.
    writeFile(dir / "quillmark.ini", ini.content());
    {
        Start first(dir.path());
        ASSERT_EQ(first.settings.masterPasswordHash, "old secret");
        EXPECT_TRUE(Check(first, "old secret", true));
        // One letter's case differs, so the clear-text comparison must be exact.
        EXPECT_FALSE(Check(first, "Old secret", false));
        // Sealing here is what replaces the clear text with a hash for the second start.
        first.file.seal(first.settings);
    }
    Start second(dir.path());
    EXPECT_TRUE(isMasterPasswordHash(second.settings.masterPasswordHash));
    EXPECT_EQ(PlainSettings().find("old secret"), std::string::npos);
    EXPECT_TRUE(Check(second, "old secret", true));
    // A trailing blank is refused, so nothing is trimmed.
    EXPECT_FALSE(Check(second, "old secret ", false));
    prompts.expectAllUsed();
}

TEST_F(StoredPasswordTest, APasswordWithBlanksAtEitherEndWorksAtTheNextStartAsTyped) {
    {
        Start first(dir.path());
        SealingHost sealing(first);
        SettingsDialogs firstDialogs(first.settings, autostart, prompts, sealing, windows);
        // Two equal entries, the password and its confirmation.
        prompts.enter(" pass word ").enter(" pass word ");
        bool applied = false;
        // Runs once open() shows the window; applying the settings seals through SealingHost.
        windows.onProgramSettings = [&](ProgramSettings& d) {
            d.setChecked(&Settings::protectWithPassword, true);
            d.setChecked(&Settings::askPasswordAtStart, true);
            d.applySettings();
            applied = true;
        };
        firstDialogs.programSettings.open();
        ASSERT_TRUE(applied);
    }
    Start second(dir.path());
    EXPECT_TRUE(second.settings.askPasswordAtStart);
    EXPECT_EQ(PlainSettings().find("pass word"), std::string::npos);
    EXPECT_TRUE(Check(second, " pass word ", true));
    // The trimmed form is refused, so the blanks count as typed.
    EXPECT_FALSE(Check(second, "pass word", false));
    prompts.expectAllUsed();
}

}  // namespace
