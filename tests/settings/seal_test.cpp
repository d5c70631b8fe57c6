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

#include "cipher/cipher_error.h"
#include "cipher/file_cipher.h"
#include "cipher/stream.h"
#include "settings/seal.h"
#include "settings_window.h"
#include "temp_dir.h"

using namespace qm;

namespace {

const std::string kData = QM_SETTINGS_DATA;

class SealTest : public ::testing::Test {
protected:
    // A fresh start: a new window and seal on the same folder.
    void Start() {
        window = std::make_unique<SettingsWindow>();
        seal = std::make_unique<TSettingsSeal>(*window, window->rd2, window->AMHFileOp1,
                                               dir.path());
    }
    // Start-up's part: key, unseal, restore.
    void StartAndRestore() {
        Start();
        seal->GenerateKey();
        seal->UnsealSettingsFile();
        seal->ovcstate.RestoreState();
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
    std::unique_ptr<SettingsWindow> window;
    std::unique_ptr<TSettingsSeal> seal;
};

void ExpectFixtureValues(const SettingsWindow& w) {
    EXPECT_EQ(w.ENBLOWFISH.Caption, "Blowfish phrase one");
    EXPECT_EQ(w.EN3DES.Caption, "");
    EXPECT_EQ(w.ENDES.Caption, "des");
    EXPECT_EQ(w.ENDRDL.Caption, "Rijndael: key #4 = fine");
    EXPECT_EQ(w.mp.Caption, "");
    EXPECT_FALSE(w.autorun.Checked());
    EXPECT_TRUE(w.newlock.Checked());
    EXPECT_FALSE(w.samelock.Checked());
    EXPECT_TRUE(w.startpass.Checked());
    EXPECT_TRUE(w.pstart.Checked());
    EXPECT_TRUE(w.reqpass.Checked());
    EXPECT_FALSE(w.runsecure.Checked());
    EXPECT_FALSE(w.firstrun.Checked());
    EXPECT_TRUE(w.delorig.Checked());
    EXPECT_FALSE(w.fileass.Checked());
    EXPECT_TRUE(w.shortcut.Checked());
}

}  // namespace

TEST_F(SealTest, AFileSealedElsewhereOpensWithEveryValue) {
    writeFile(Ini(), readFile(kData + "/settings_sealed.ini"));
    StartAndRestore();
    ExpectFixtureValues(*window);
    EXPECT_EQ(readFile(Ini()), readFile(kData + "/settings_plain.ini"));
    EXPECT_EQ(readFile(Cfg()), readFile(kData + "/settings_plain.ini"));
}

TEST_F(SealTest, SealingTheSameValuesGivesTheSameBytes) {
    StartAndRestore();  // no file: the defaults stay
    EXPECT_TRUE(window->firstrun.Checked());
    EXPECT_FALSE(pathExists(Ini()));
    SettingsWindow& w = *window;
    w.ENBLOWFISH.Caption = "Blowfish phrase one";
    w.ENDES.Caption = "des";
    w.ENDRDL.Caption = "Rijndael: key #4 = fine";
    for (TCheckBox* on : {&w.newlock, &w.startpass, &w.pstart, &w.reqpass, &w.delorig, &w.shortcut})
        on->SetChecked(true);
    for (TCheckBox* off : {&w.samelock, &w.firstrun}) off->SetChecked(false);
    seal->SealSettingsFile();
    EXPECT_EQ(readFile(Ini()), readFile(kData + "/settings_sealed.ini"));
    EXPECT_EQ(readFile(Cfg()), readFile(Ini()));
}

TEST_F(SealTest, APlainFileIsReadWithoutDecryption) {
    writeFile(Ini(), readFile(kData + "/settings_plain.ini"));
    StartAndRestore();
    ExpectFixtureValues(*window);
    EXPECT_EQ(readFile(Cfg()), readFile(kData + "/settings_plain.ini"));
    seal->SealSettingsFile();
    EXPECT_EQ(readFile(Ini()), readFile(kData + "/settings_sealed.ini"));
}

TEST_F(SealTest, ASaveAfterASealWritesIntoThePlainTextNotTheCiphertext) {
    writeFile(Ini(), readFile(kData + "/settings_sealed.ini"));
    StartAndRestore();
    seal->SealSettingsFile();
    window->ENDES.Caption = "second";
    seal->SealSettingsFile();
    window->EN3DES.Caption = "third";
    seal->SealSettingsFile();

    std::string expected = readFile(kData + "/settings_plain.ini");
    expected.replace(expected.find("EN3DES.Caption=") + 15, 0, "third");
    expected.replace(expected.find("ENDES.Caption=des"), 17, "ENDES.Caption=second");
    EXPECT_EQ(Decrypted(readFile(Ini())), expected);
    EXPECT_EQ(readFile(Cfg()), readFile(Ini()));

    StartAndRestore();
    EXPECT_EQ(window->ENDES.Caption, "second");
    EXPECT_EQ(window->EN3DES.Caption, "third");
}

TEST_F(SealTest, EveryValueComesBackExactlyAfterARestart) {
    const std::string values[] = {" lead", "trail ", "\tboth\t", "\"quoted\"", "x=y"};
    StartAndRestore();
    for (const std::string& v : values) {
        window->ENBLOWFISH.Caption = v;
        window->ENDRDL.Caption = v;
        seal->SealSettingsFile();
        StartAndRestore();
        EXPECT_EQ(window->ENBLOWFISH.Caption, v);
        EXPECT_EQ(window->ENDRDL.Caption, v);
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
    seal->SealSettingsFile();
    EXPECT_EQ(modeOf(Ini()), 0600u);
    EXPECT_EQ(modeOf(Cfg()), 0600u);
}

TEST_F(SealTest, TheSettingsPassphraseCanBeReplacedByTheEnvironment) {
    {
        ScopedEnv other(kSettingsPassphraseVariable, "another settings passphrase");
        writeFile(Ini(), readFile(kData + "/settings_plain.ini"));
        StartAndRestore();
        seal->SealSettingsFile();
        EXPECT_NE(readFile(Ini()), readFile(kData + "/settings_sealed.ini"));
        EXPECT_EQ(readFile(Ini()).size(), 400u);
        StartAndRestore();
        ExpectFixtureValues(*window);
        seal->SealSettingsFile();
    }
    // Unset again, the built-in passphrase cannot read it.
    Start();
    seal->GenerateKey();
    try {
        seal->UnsealSettingsFile();
        seal->ovcstate.RestoreState();
    } catch (const cipher::CipherError&) {
    }
    EXPECT_TRUE(window->firstrun.Checked());
}

TEST_F(SealTest, BothSpellingsOfTheNameReachOneFile) {
    writeFile(dir / "Quillmark.INI", readFile(kData + "/settings_sealed.ini"));
    StartAndRestore();
    EXPECT_EQ(seal->SettingsFile(), dir / "Quillmark.INI");
    EXPECT_EQ(seal->OvcIniFileStore1.FileName(), dir / "Quillmark.INI");
    ExpectFixtureValues(*window);
    seal->SealSettingsFile();
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"Quillmark.INI", "quillmark.cfg"}));
    EXPECT_EQ(readFile(dir / "Quillmark.INI"), readFile(kData + "/settings_sealed.ini"));
}

TEST_F(SealTest, AnEmptyFileIsNoSealedFile) {
    writeFile(Ini(), "");
    Start();
    seal->GenerateKey();
    try {
        seal->UnsealSettingsFile();
        FAIL() << "no error";
    } catch (const cipher::CipherError& e) {
        EXPECT_STREQ(e.what(), "Invalid file format");
    }
    EXPECT_EQ(readFile(Ini()), "");
}

TEST_F(SealTest, AFileThatDoesNotUnsealIntoSettingsIsKeptAside) {
    // Sealed under another passphrase: the final block does not decrypt.
    const std::string foreign(48, '\x5a');
    // Sealed under this passphrase, but no settings inside.
    cipher::FileCipher rd2(cipher::Algorithm::Aes256);
    rd2.setKeyFromPassphrase(SettingsPassphrase());
    cipher::MemoryStream plain(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'i', 'n', 'i'});
    cipher::MemoryStream sealed;
    rd2.encryptStream(plain, sealed);
    const std::string notSettings(sealed.data().begin(), sealed.data().end());

    for (const std::string& bytes : {foreign, notSettings}) {
        for (const char* name : {"quillmark.ini", "quillmark.ini.unreadable"})
            ::unlink((dir / name).c_str());
        writeFile(Ini(), bytes);
        Start();
        seal->GenerateKey();
        try {
            seal->UnsealSettingsFile();
        } catch (const cipher::CipherError& e) {
            EXPECT_STREQ(e.what(), "Invalid file format");
        }
        EXPECT_EQ(readFile(dir / "quillmark.ini.unreadable"), bytes);
        seal->ovcstate.RestoreState();
        seal->SealSettingsFile();  // the end of that run
        EXPECT_EQ(readFile(dir / "quillmark.ini.unreadable"), bytes);
    }
}

TEST_F(SealTest, ASealedFileIsNeverWrittenOverBeforeTheKeyIsSet) {
    const std::string sealed = readFile(kData + "/settings_sealed.ini");
    writeFile(Ini(), sealed);
    Start();
    seal->ovcstate.RestoreState();  // as the window is created
    EXPECT_TRUE(window->firstrun.Checked());
    EXPECT_THROW(seal->ovcstate.SaveState(), EOvcWriteError);
    EXPECT_EQ(readFile(Ini()), sealed);

    seal->GenerateKey();
    seal->ovcstate.RestoreState();  // read in memory; the file stays sealed
    ExpectFixtureValues(*window);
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
    EXPECT_EQ(window->ENDES.Caption, "later");
    EXPECT_EQ(window->mp.Caption, "M2");
    EXPECT_TRUE(window->firstrun.Checked());  // not in that section
}

TEST(SettingsFolder, SystemProgramFoldersNeverHoldTheSettings) {
    for (const char* folder : {"/usr/bin", "/usr/bin/", "/usr/local/bin", "/bin"})
        EXPECT_TRUE(IsSystemProgramFolder(folder)) << folder;
    for (const char* folder : {"/home/me/quillmark", "/usr/bin/quillmark", "/opt/build"})
        EXPECT_FALSE(IsSystemProgramFolder(folder)) << folder;
}

TEST(SettingsFolder, EnvironmentThenExecutableFolderThenXdgConfig) {
    TempDir dir;
    {
        ScopedEnv config(kConfigDirVariable, dir / "chosen/");
        EXPECT_EQ(SettingsFolder(), dir / "chosen");
        EXPECT_EQ(modeOf(dir / "chosen"), 0700u);
    }
    ScopedEnv config(kConfigDirVariable, std::nullopt);
    std::string exe = ExecutablePath();
    EXPECT_EQ(SettingsFolder(), exe.substr(0, exe.rfind('/')));  // the build folder is writable

    ::umask(022);
    ScopedEnv xdg("XDG_CONFIG_HOME", dir / "xdg");
    EXPECT_EQ(FallbackSettingsFolder(), dir / "xdg/quillmark");
    EXPECT_EQ(modeOf(dir / "xdg/quillmark"), 0700u);
}
