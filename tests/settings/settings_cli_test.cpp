// lok settings and --config, through the real lok binary.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/ini_document.h"
#include "temp_dir.h"

using namespace qm;

namespace {

const std::string kData = QM_SETTINGS_DATA;

using Result = ProcessResult;

class SettingsCliTest : public ::testing::Test {
protected:
    // lok with these words for arguments (split at spaces, as none holds one).
    Result Lok(const std::string& arguments) {
        std::vector<std::string> argv{std::string(QM_BINARY_DIR) + "/cli/lok"};
        std::istringstream words(arguments);
        for (std::string word; words >> word;) argv.push_back(word);
        return runProcess(argv);
    }
    std::string Config() const { return dir / "config"; }

    TempDir dir;
    ScopedEnv passphrase{kSettingsPassphraseVariable, std::nullopt};
    ScopedEnv configDir{kConfigDirVariable, std::nullopt};
    SettingsCliTest() { ::mkdir(Config().c_str(), 0700); }
};

}  // namespace

TEST_F(SettingsCliTest, ShowListsTheEntriesWithSecretsMaskedUnlessRevealed) {
    writeFile(Config() + "/quillmark.ini", readFile(kData + "/settings_sealed.ini"));
    Result shown = Lok("settings show --config " + Config());
    EXPECT_EQ(shown.status, 0) << shown.err;
    const std::string head =
        "ENBLOWFISH.Caption=********\nEN3DES.Caption=\nENDES.Caption=********\n"
        "ENDRDL.Caption=********\nautorun.Checked=False\n";
    EXPECT_EQ(shown.out.substr(0, head.size()), head);
    std::string plain = readFile(kData + "/settings_plain.ini");
    std::string expected;
    for (char c : plain.substr(plain.find('\n') + 1))
        if (c != '\r') expected += c;
    EXPECT_EQ(Lok("settings show --reveal --config=" + Config()).out, expected);
    EXPECT_EQ(readFile(Config() + "/quillmark.ini"), readFile(kData + "/settings_sealed.ini"));
}

TEST_F(SettingsCliTest, UnsealAndSealRunTheProgramsSequences) {
    writeFile(Config() + "/Quillmark.INI", readFile(kData + "/settings_sealed.ini"));
    ASSERT_EQ(Lok("settings unseal --config " + Config()).status, 0);
    EXPECT_EQ(readFile(Config() + "/Quillmark.INI"), readFile(kData + "/settings_plain.ini"));
    EXPECT_EQ(readFile(Config() + "/quillmark.cfg"), readFile(kData + "/settings_plain.ini"));
    ASSERT_EQ(Lok("settings seal --config " + Config()).status, 0);
    EXPECT_EQ(readFile(Config() + "/Quillmark.INI"), readFile(kData + "/settings_sealed.ini"));
    EXPECT_EQ(readFile(Config() + "/quillmark.cfg"), readFile(kData + "/settings_sealed.ini"));
}

TEST_F(SettingsCliTest, AFileThatHoldsNoSettingsIsRefusedAndLeftAlone) {
    Result missing = Lok("settings show --config " + Config());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "lok: No settings file in " + Config() + "\n");

    writeFile(Config() + "/quillmark.ini", readFile(kData + "/settings_sealed.ini"));
    ScopedEnv other(kSettingsPassphraseVariable, "not the passphrase it was sealed with");
    for (const char* action : {"show", "seal", "unseal"}) {
        Result r = Lok(std::string("settings ") + action + " --config " + Config());
        EXPECT_EQ(r.status, 1) << action;
        EXPECT_NE(r.err.find("holds no settings"), std::string::npos) << r.err;
    }
    EXPECT_EQ(readFile(Config() + "/quillmark.ini"), readFile(kData + "/settings_sealed.ini"));
    EXPECT_EQ(Lok("settings seal --reveal").status, 2);
    EXPECT_EQ(Lok("settings bogus").status, 2);
}

TEST_F(SettingsCliTest, ConfigGivesPassphrasesAndOutputOptions) {
    writeFile(Config() + "/quillmark.ini", readFile(kData + "/settings_sealed.ini"));
    writeFile(dir / "a.txt", "some text");
    writeFile(dir / "p1", "Blowfish phrase one\n");
    writeFile(dir / "p2", "des\n");
    writeFile(dir / "p4", "Rijndael: key #4 = fine\n");
    writeFile(dir / "wrong", "wrong\n");

    ASSERT_EQ(Lok("encrypt --config " + Config() + " " + (dir / "a.txt")).status, 0);
    const std::string phrases =
        " -p 1=" + (dir / "p1") + " -p 2=" + (dir / "p2") + " -p 4=" + (dir / "p4");
    ASSERT_EQ(
        Lok("decrypt" + phrases + " -o " + (dir / "b.txt") + " " + (dir / "a.txt.lok")).status, 0);
    EXPECT_EQ(readFile(dir / "b.txt"), "some text");

    // A -p replaces the one system's passphrase from the file.
    Lok("decrypt --config " + Config() + " -p 2=" + (dir / "wrong") + " -o " + (dir / "c.txt") +
        " " + (dir / "a.txt.lok"));
    EXPECT_FALSE(pathExists(dir / "c.txt") && readFile(dir / "c.txt") == "some text");

    // process: the file asks for a new location for each file (none given:
    // the file fails) and to delete the input; the command line can replace both.
    Result asked = Lok("process --config " + Config() + " " + (dir / "a.txt.lok"));
    EXPECT_EQ(asked.status, 1);
    EXPECT_TRUE(pathExists(dir / "a.txt.lok"));
    Result placed = Lok("process --config " + Config() + " --new-location " + (dir / "outdir") +
                        " " + (dir / "a.txt.lok"));
    EXPECT_EQ(placed.status, 0) << placed.err;
    EXPECT_EQ(readFile(dir / "outdir/a.txt"), "some text");
    EXPECT_FALSE(pathExists(dir / "a.txt.lok"));  // the file asks to delete the input
}

TEST_F(SettingsCliTest, LokNeverTouchesTheAutostartEntry) {
    ScopedEnv xdg("XDG_CONFIG_HOME", dir / "xdg");
    Settings wanted;
    wanted.autostart = true;
    IniDocument ini;
    writeSettings(wanted, ini);
    writeFile(Config() + "/quillmark.ini", ini.content());
    for (const char* action : {"unseal", "seal", "show"})
        EXPECT_EQ(Lok(std::string("settings ") + action + " --config " + Config()).status, 0);
    EXPECT_FALSE(pathExists(dir / "xdg/autostart/Quillmark.desktop"));
    EXPECT_NE(Lok("settings show --config " + Config()).out.find("autorun.Checked=True\n"),
              std::string::npos);
}
