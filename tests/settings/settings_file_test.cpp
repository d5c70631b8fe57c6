// The settings as data: the key table, and the settings file's restore and
// save through it.

#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "settings/settings.h"
#include "shell/ini_document.h"
#include "shell/text.h"
#include "temp_dir.h"

using namespace qm;

namespace {

const char kDefaultsFile[] =
    "[Set]\r\nENBLOWFISH.Caption=\r\nEN3DES.Caption=\r\nENDES.Caption=\r\nENDRDL.Caption=\r\n"
    "autorun.Checked=False\r\nnewlock.Checked=False\r\nsamelock.Checked=True\r\n"
    "startpass.Checked=False\r\npstart.Checked=False\r\nreqpass.Checked=False\r\n"
    "runsecure.Checked=False\r\nfirstrun.Checked=True\r\nmp.Caption=\r\n"
    "delorig.Checked=False\r\nfileass.Checked=False\r\nshortcut.Checked=False\r\n";

class SettingsFileTest : public ::testing::Test {
protected:
    std::string File() const { return dir / "quillmark.ini"; }

    TempDir dir;
    SettingsFile file{dir.path()};
    Settings settings;
};

}  // namespace

TEST(SettingsTable, EachKeyHasItsOwnFieldAndDefault) {
    const Settings defaults;
    for (const SettingEntry& entry : kSettingsTable) {
        SCOPED_TRACE(std::string(entry.key));
        EXPECT_EQ(storedValue(defaults, entry), entry.defaultValue);
        Settings changed;
        takeStoredValue(changed, entry,
                        entry.kind == SettingKind::Text ? "x"
                        : entry.defaultValue == "True"  ? "false"
                                                        : "TRUE");
        EXPECT_NE(storedValue(changed, entry), entry.defaultValue);
        for (const SettingEntry& other : kSettingsTable)
            if (&other != &entry) {
                EXPECT_EQ(storedValue(changed, other), other.defaultValue) << other.key;
            }
        EXPECT_EQ(entry.secret, entry.kind == SettingKind::Text);
        EXPECT_EQ(findSetting(lowerAscii(entry.key)), &entry);
    }
    EXPECT_EQ(findSetting("mp"), nullptr);

    // System n's passphrase is passphrases[n - 1], whatever the keys' order.
    Settings s;
    s.passphrases = {"one", "two", "three", "four"};
    IniDocument ini;
    writeSettings(s, ini);
    EXPECT_EQ(ini.readString("Set", "ENBLOWFISH.Caption", "?"), "one");
    EXPECT_EQ(ini.readString("Set", "ENDES.Caption", "?"), "two");
    EXPECT_EQ(ini.readString("Set", "EN3DES.Caption", "?"), "three");
    EXPECT_EQ(ini.readString("Set", "ENDRDL.Caption", "?"), "four");
}

TEST_F(SettingsFileTest, ANewFileListsTheSixteenKeysInOrderPrivately) {
    ::umask(022);
    file.restore(settings);
    file.save(settings);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"quillmark.ini"});
    EXPECT_EQ(readFile(File()), kDefaultsFile);
    EXPECT_EQ(modeOf(File()), 0600u);
}

TEST_F(SettingsFileTest, RestoreTakesTextsExactlyAndSwitchesOnlyFromTheirNames) {
    writeFile(File(),
              "[set]\nnewlock.checked=TRUE\ndelorig.Checked=true\nsamelock.Checked=false\n"
              "pstart.Checked=1\nreqpass.Checked=yes\nfirstrun.Checked= False \n"
              "ENBLOWFISH.Caption=\nENDES.Caption=\"  two blanks \"\nEN3DES.Caption=  trimmed  \n");
    settings.passphrases[0] = "was set";
    settings.masterPasswordHash = "absent key keeps this";
    settings.askPasswordAtStart = true;
    file.restore(settings);
    EXPECT_TRUE(settings.newLocation);
    EXPECT_TRUE(settings.deleteOriginal);
    EXPECT_FALSE(settings.sameLocation);
    EXPECT_FALSE(settings.protectWithPassword);  // "1" is no value name
    EXPECT_TRUE(settings.askPasswordAtStart);    // nor is "yes"
    EXPECT_FALSE(settings.firstRun);
    EXPECT_EQ(settings.passphrases[0], "");
    EXPECT_EQ(settings.passphrases[1], "  two blanks ");
    EXPECT_EQ(settings.passphrases[2], "trimmed");
    EXPECT_EQ(settings.masterPasswordHash, "absent key keeps this");
    EXPECT_TRUE(file.restored());
}

// kMaxPassphraseLength is what a save and the next start's restore keep
// whole, whatever the bytes; one byte more comes back cut.
TEST_F(SettingsFileTest, TheLongestPassphraseComesBackWholeAndNoLonger) {
    const std::string n(kMaxPassphraseLength - 2, 'x');
    for (const std::string& longest :
         {std::string(kMaxPassphraseLength, 'x'), " " + n + " ", "\"" + n + "\"",
          std::string(kMaxPassphraseLength, '\xFF')}) {
        SCOPED_TRACE(longest.substr(0, 2));
        file.restore(settings);
        settings.passphrases = {longest, longest + "y", "", ""};
        file.save(settings);
        Settings next;
        SettingsFile(dir.path()).restore(next);
        EXPECT_EQ(next.passphrases[0], longest);
        EXPECT_EQ(next.passphrases[1], longest);
    }
}

TEST_F(SettingsFileTest, ASaveReplacesItsKeysAndKeepsEveryOtherLine) {
    writeFile(File(), "; mine\r\n[Other]\r\nx=1\r\n[Set]\r\nmp.caption=old\r\nkeep=this\r\n");
    file.restore(settings);
    settings.masterPasswordHash = "new";
    file.save(settings);
    IniDocument saved(readFile(File()));
    EXPECT_EQ(readFile(File()).substr(0, 39), "; mine\r\n[Other]\r\nx=1\r\n[Set]\r\nmp.Caption");
    EXPECT_EQ(saved.readString("Set", "mp.Caption", "?"), "new");
    EXPECT_EQ(saved.readString("Set", "keep", "?"), "this");
    EXPECT_EQ(saved.readSection("Set").size(), 17u);
}

TEST_F(SettingsFileTest, NothingIsSavedBeforeTheFirstRestore) {
    file.save(settings);
    EXPECT_FALSE(pathExists(File()));
    EXPECT_FALSE(file.saved());
    file.restore(settings);
    file.save(settings);
    EXPECT_TRUE(pathExists(File()));
    EXPECT_TRUE(file.saved());
    file.restore(settings);
    EXPECT_FALSE(file.saved());
}

TEST_F(SettingsFileTest, AWriteTheSystemRefusesRaisesUnableToWrite) {
    writeFile(dir / "blocker", "");
    SettingsFile blocked(dir / "blocker");  // a file, so nothing can be created below it
    blocked.restore(settings);
    try {
        blocked.save(settings);
        FAIL() << "no error";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to write to " + dir.path() + "/blocker/quillmark.ini");
    }
    EXPECT_FALSE(blocked.saved());
}

TEST_F(SettingsFileTest, AFailedWriteLeavesTheFileAsItWas) {
    const std::string before = std::string(kDefaultsFile) + "; " + std::string(200, 'x') + "\r\n";
    writeFile(File(), before);
    file.restore(settings);
    settings.passphrases[0] = std::string(500, 'p');
    {
        FileSizeLimit full(before.size() + 100);  // the new file cannot be written whole
        EXPECT_THROW(file.save(settings), SettingsWriteError);
    }
    EXPECT_EQ(readFile(File()), before);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"quillmark.ini"});
}
