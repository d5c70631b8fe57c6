// The sealed settings file: compatibility with files sealed elsewhere, the
// unseal and seal sequences, and the settings folder and passphrase rules.
//
// data/settings_sealed.ini was built outside this program from
// data/settings_plain.ini (see data/settings_key.py): padded as the ECB file
// format pads, then `openssl enc -aes-256-ecb -nopad` under the key derived
// from the built-in settings passphrase.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "cipher/cipher_error.h"
#include "cipher/file_cipher.h"
#include "cipher/stream.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/paths.h"
#include "temp_dir.h"
#include "unsealed_settings_cases.h"

using namespace qm;

namespace {

const std::string kData = QM_SETTINGS_DATA;

class SealTest : public ::testing::Test {
protected:
    // A fresh start: new settings and a new settings file on the same folder.
    void Start() {
        settings = Settings();
        seal = std::make_unique<SettingsFile>(dir.path());
    }
    // Start-up's part: key, unseal, restore.
    void StartAndRestore() {
        Start();
        seal->setKey();
        seal->unseal();
        seal->restore(settings);
    }
    std::string Ini() const { return dir / "quillmark.ini"; }
    std::string Cfg() const { return dir / "quillmark.cfg"; }
    // The plain text of a sealed file, decrypted with the built-in key.
    std::string Decrypted(const std::string& sealed) {
        cipher::FileCipher rd(cipher::Algorithm::Aes256);
        rd.setKeyFromPassphrase(kBuiltInSettingsPassphrase);
        cipher::MemoryStream in(std::vector<std::uint8_t>(sealed.begin(), sealed.end())), out;
        rd.decryptStream(in, out);
        return {out.data().begin(), out.data().end()};
    }

    ScopedEnv passphrase{kSettingsPassphraseVariable, std::nullopt};
    TempDir dir;
    Settings settings;
    std::unique_ptr<SettingsFile> seal;
};

void ExpectFixtureValues(const Settings& s) {
    EXPECT_EQ(s.passphrases[0], "Blowfish phrase one");
    EXPECT_EQ(s.passphrases[1], "des");
    EXPECT_EQ(s.passphrases[2], "");
    EXPECT_EQ(s.passphrases[3], "Rijndael: key #4 = fine");
    EXPECT_EQ(s.masterPasswordHash, "");
    EXPECT_FALSE(s.autostart);
    EXPECT_TRUE(s.newLocation);
    EXPECT_FALSE(s.sameLocation);
    EXPECT_TRUE(s.passwordSet);
    EXPECT_TRUE(s.protectWithPassword);
    EXPECT_TRUE(s.askPasswordAtStart);
    EXPECT_FALSE(s.secureModeOnly);
    EXPECT_FALSE(s.firstRun);
    EXPECT_TRUE(s.deleteOriginal);
    EXPECT_FALSE(s.associateLok);
    EXPECT_TRUE(s.desktopShortcut);
}

}  // namespace

TEST_F(SealTest, AFileSealedElsewhereOpensWithEveryValue) {
    writeFile(Ini(), readFile(kData + "/settings_sealed.ini"));
    StartAndRestore();
    ExpectFixtureValues(settings);
    EXPECT_EQ(readFile(Ini()), readFile(kData + "/settings_plain.ini"));
    EXPECT_EQ(readFile(Cfg()), readFile(kData + "/settings_plain.ini"));
}

TEST_F(SealTest, SealingTheSameValuesGivesTheSameBytes) {
    StartAndRestore();  // no file: the defaults stay
    EXPECT_EQ(settings, Settings());
    EXPECT_FALSE(pathExists(Ini()));
    settings.passphrases = {"Blowfish phrase one", "des", "", "Rijndael: key #4 = fine"};
    for (bool* on :
         {&settings.newLocation, &settings.passwordSet, &settings.protectWithPassword,
          &settings.askPasswordAtStart, &settings.deleteOriginal, &settings.desktopShortcut})
        *on = true;
    settings.sameLocation = false;
    settings.firstRun = false;
    seal->seal(settings);
    EXPECT_EQ(readFile(Ini()), readFile(kData + "/settings_sealed.ini"));
    EXPECT_EQ(readFile(Cfg()), readFile(Ini()));
}

TEST_F(SealTest, ASaveAfterASealWritesIntoThePlainTextNotTheCiphertext) {
    writeFile(Ini(), readFile(kData + "/settings_sealed.ini"));
    StartAndRestore();
    seal->seal(settings);
    settings.passphrases[1] = "second";
    seal->seal(settings);
    settings.passphrases[2] = "third";
    seal->seal(settings);

    std::string expected = readFile(kData + "/settings_plain.ini");
    expected.replace(expected.find("EN3DES.Caption=") + 15, 0, "third");
    expected.replace(expected.find("ENDES.Caption=des"), 17, "ENDES.Caption=second");
    EXPECT_EQ(Decrypted(readFile(Ini())), expected);
    EXPECT_EQ(readFile(Cfg()), readFile(Ini()));

    StartAndRestore();
    EXPECT_EQ(settings.passphrases[1], "second");
    EXPECT_EQ(settings.passphrases[2], "third");
}

TEST_F(SealTest, EveryValueComesBackExactlyAfterARestart) {
    const std::string values[] = {" lead", "trail ", "\tboth\t", "\"quoted\"", "x=y"};
    StartAndRestore();
    for (const std::string& v : values) {
        settings.passphrases[0] = v;
        settings.passphrases[3] = v;
        seal->seal(settings);
        StartAndRestore();
        EXPECT_EQ(settings.passphrases[0], v);
        EXPECT_EQ(settings.passphrases[3], v);
    }
}

TEST_F(SealTest, BothFilesArePrivate) {
    ::umask(022);
    writeFile(Ini(), readFile(kData + "/settings_plain.ini"));
    writeFile(Cfg(), "old working copy");
    ::chmod(Ini().c_str(), 0644);
    ::chmod(Cfg().c_str(), 0644);
    StartAndRestore();
    EXPECT_EQ(modeOf(Ini()), 0600u);
    EXPECT_EQ(modeOf(Cfg()), 0600u);
    ::chmod(Cfg().c_str(), 0644);
    seal->seal(settings);
    EXPECT_EQ(modeOf(Ini()), 0600u);
    EXPECT_EQ(modeOf(Cfg()), 0600u);
}

TEST_F(SealTest, TheSettingsPassphraseCanBeReplacedByTheEnvironment) {
    {
        ScopedEnv other(kSettingsPassphraseVariable, "another settings passphrase");
        writeFile(Ini(), readFile(kData + "/settings_plain.ini"));
        StartAndRestore();
        seal->seal(settings);
        EXPECT_NE(readFile(Ini()), readFile(kData + "/settings_sealed.ini"));
        EXPECT_EQ(readFile(Ini()).size(), 400u);
        StartAndRestore();
        ExpectFixtureValues(settings);
        seal->seal(settings);
    }
    // Unset again, the built-in passphrase cannot read it.
    Start();
    seal->setKey();
    try {
        seal->unseal();
        seal->restore(settings);
    } catch (const cipher::CipherError&) {
    }
    EXPECT_TRUE(settings.firstRun);
}

TEST_F(SealTest, BothSpellingsOfTheNameReachOneFile) {
    writeFile(dir / "Quillmark.INI", readFile(kData + "/settings_sealed.ini"));
    StartAndRestore();
    EXPECT_EQ(seal->path(), dir / "Quillmark.INI");
    ExpectFixtureValues(settings);
    seal->seal(settings);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"Quillmark.INI", "quillmark.cfg"}));
    EXPECT_EQ(readFile(dir / "Quillmark.INI"), readFile(kData + "/settings_sealed.ini"));
}

// A file this program did not seal: plain text is read without decryption
// and sealed at the next save; anything else is refused and kept as it is.
TEST_F(SealTest, AFileNotSealedHereIsReadAsItStandsOrRefusedAndKept) {
    std::vector<test::UnsealedSettingsCase> cases = test::unsealedSettingsCases();
    cases.push_back({"every setting in plain text", readFile(kData + "/settings_plain.ini"), true,
                     "Blowfish phrase one"});
    for (const test::UnsealedSettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"quillmark.ini", "quillmark.cfg", "quillmark.ini.unreadable"})
            ::unlink((dir / name).c_str());
        writeFile(Ini(), c.bytes);
        Start();
        seal->setKey();
        if (!c.readable) {
            try {
                seal->unseal();
                ADD_FAILURE() << "no error";
            } catch (const cipher::CipherError& e) {
                EXPECT_STREQ(e.what(), "Invalid file format");
            }
            EXPECT_EQ(readFile(Ini()), c.bytes);
            continue;
        }
        seal->unseal();
        seal->restore(settings);
        EXPECT_EQ(settings.passphrases[0], c.firstPassphrase);
        EXPECT_EQ(readFile(Cfg()), c.bytes);
        seal->seal(settings);
        EXPECT_NE(Decrypted(readFile(Ini())).find("ENBLOWFISH.Caption=" + c.firstPassphrase),
                  std::string::npos);
        if (c.bytes == readFile(kData + "/settings_plain.ini")) {
            ExpectFixtureValues(settings);
            EXPECT_EQ(readFile(Ini()), readFile(kData + "/settings_sealed.ini"));
        }
    }
}

TEST_F(SealTest, AFileThatDoesNotUnsealIntoSettingsIsKeptAside) {
    // Sealed under another passphrase: the final block does not decrypt.
    const std::string foreign(48, '\x5a');
    // Sealed under this passphrase, but no settings inside.
    cipher::FileCipher settingsCipher(cipher::Algorithm::Aes256);
    settingsCipher.setKeyFromPassphrase(settingsPassphrase());
    cipher::MemoryStream plain(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'i', 'n', 'i'});
    cipher::MemoryStream sealed;
    settingsCipher.encryptStream(plain, sealed);
    const std::string notSettings(sealed.data().begin(), sealed.data().end());

    for (const std::string& bytes : {foreign, notSettings}) {
        for (const char* name : {"quillmark.ini", "quillmark.ini.unreadable"})
            ::unlink((dir / name).c_str());
        writeFile(Ini(), bytes);
        Start();
        seal->setKey();
        try {
            seal->unseal();
        } catch (const cipher::CipherError& e) {
            EXPECT_STREQ(e.what(), "Invalid file format");
        }
        EXPECT_EQ(readFile(dir / "quillmark.ini.unreadable"), bytes);
        seal->restore(settings);
        seal->seal(settings);  // the end of that run
        EXPECT_EQ(readFile(dir / "quillmark.ini.unreadable"), bytes);
    }
}

TEST_F(SealTest, ASealedFileIsNeverWrittenOverBeforeTheKeyIsSet) {
    const std::string sealed = readFile(kData + "/settings_sealed.ini");
    writeFile(Ini(), sealed);
    Start();
    seal->restore(settings);  // as the window is created
    EXPECT_TRUE(settings.firstRun);
    EXPECT_THROW(seal->save(settings), SettingsWriteError);
    EXPECT_EQ(readFile(Ini()), sealed);

    seal->setKey();
    seal->restore(settings);  // read in memory; the file stays sealed
    ExpectFixtureValues(settings);
    EXPECT_EQ(readFile(Ini()), sealed);
}

TEST_F(SealTest, ASealedTextWithJunkBeforeItsSectionOpens) {
    // Earlier versions saved a second time in one run by adding the section
    // to the end of the ciphertext, and sealed the whole.
    cipher::FileCipher rd(cipher::Algorithm::Aes256);
    rd.setKeyFromPassphrase(kBuiltInSettingsPassphrase);
    std::string inner = readFile(kData + "/settings_sealed.ini") +
                        "\r\n[Set]\r\nENDES.Caption=later\r\nmp.Caption=M2\r\n";
    cipher::MemoryStream in(std::vector<std::uint8_t>(inner.begin(), inner.end())), out;
    rd.encryptStream(in, out);
    writeFile(Ini(), std::string(out.data().begin(), out.data().end()));
    StartAndRestore();
    EXPECT_EQ(settings.passphrases[1], "later");
    EXPECT_EQ(settings.masterPasswordHash, "M2");
    EXPECT_TRUE(settings.firstRun);  // not in that section
}

TEST(SettingsFolder, SystemProgramFoldersNeverHoldTheSettings) {
    for (const char* folder : {"/usr/bin", "/usr/bin/", "/usr/local/bin", "/bin"})
        EXPECT_TRUE(isSystemProgramFolder(folder)) << folder;
    for (const char* folder : {"/home/me/quillmark", "/usr/bin/quillmark", "/opt/build"})
        EXPECT_FALSE(isSystemProgramFolder(folder)) << folder;
}

TEST(SettingsFolder, EnvironmentThenExecutableFolderThenXdgConfig) {
    TempDir dir;
    {
        ScopedEnv config(kConfigDirVariable, dir / "chosen/");
        EXPECT_EQ(settingsFolder(), dir / "chosen");
        EXPECT_EQ(modeOf(dir / "chosen"), 0700u);
    }
    ScopedEnv config(kConfigDirVariable, std::nullopt);
    std::string exe = executablePath();
    EXPECT_EQ(settingsFolder(), exe.substr(0, exe.rfind('/')));  // the build folder is writable

    ::umask(022);
    ScopedEnv xdg("XDG_CONFIG_HOME", dir / "xdg");
    EXPECT_EQ(fallbackSettingsFolder(), dir / "xdg/quillmark");
    EXPECT_EQ(modeOf(dir / "xdg/quillmark"), 0700u);
}
