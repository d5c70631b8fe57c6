// Bad input, each with a clear message and nothing lost: damaged and
// foreign .lok files, wrong passphrases, empty files, files that are not
// files, symbolic links, awkward names and paths, broken settings files.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/pipeline.h"
#include "cipher/cipher_error.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "tests/reliability/harness.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unsealed_settings_cases.h"

using namespace qm;

namespace {

using rel::lok;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Fixture that runs the same files two ways: through FilePipeline in this process, and through the
// lok program as a child process. The four passphrases written to pf1 to pf4 match the ones put
// into settings, so each path can decrypt what the other encrypted.
class BadInputTest : public ::testing::Test {
protected:
    BadInputTest() {
        writeFile(dir / "pf1", "alpha\n");
        writeFile(dir / "pf2", "bravo\n");
        writeFile(dir / "pf3", "charlie\n");
        writeFile(dir / "pf4", "delta\n");
        writeFile(dir / "wrong", "not the phrase\n");
        std::filesystem::create_directory(dir / "tmp");
        // Without the trailing newline of the files. This is the form the in-process pipeline
        // uses.
        setPhrases({"alpha", "bravo", "charlie", "delta"});
    }
    void setPhrases(const std::array<std::string, 4>& p) { settings.passphrases = p; }
    // Builds the "-p N=path" pairs for lok. The / in "1=" + dir / "pf1" binds before the +, so the
    // prefix is joined to the whole path.
    std::vector<std::string> allFour() const {
        return {"-p", "1=" + dir / "pf1", "-p", "2=" + dir / "pf2",
                "-p", "3=" + dir / "pf3", "-p", "4=" + dir / "pf4"};
    }
    // lok process with all four passphrases and --delete-original.
    rel::ProcessResult process(const std::vector<std::string>& files,
                               std::vector<std::string> options = {}) {
        // The order is: subcommand, --delete-original, the keys, the caller's options, then "--".
        // Everything after "--" is a file name, so a name such as "-looks-like-an-option" is not
        // read as an option.
        std::vector<std::string> args{"process", "--delete-original"};
        for (const auto& a : allFour()) args.push_back(a);
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("--");
        args.insert(args.end(), files.begin(), files.end());
        // The child gets the same TMPDIR as this process, so its work files land in dir/tmp, where
        // expectNoWorkFiles looks.
        return lok(args, {{"TMPDIR", dir / "tmp"}});
    }
    // The message of the error that ended a decryption in this process, or "".
    std::string decryptError(const std::string& path) {
        try {
            pipeline.processFile(path, log);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    void expectNoWorkFiles() {
        // dir/tmp must be empty after both in-process and lok runs, since both were pointed at it.
        EXPECT_EQ(rel::list(dir / "tmp"), std::vector<std::string>{});
    }

    TempDir dir;
    // Declared after dir, so dir exists when TMPDIR is set to its tmp folder.
    ScopedEnv tmpdir{"TMPDIR", dir / "tmp"};
    ScriptedPrompts prompts;
    Settings settings;
    // Members are built in declaration order, so settings and prompts already exist when pipeline
    // is given them.
    FilePipeline pipeline{settings, prompts};
    RecordingLog log;
};

// ---- .lok files that cannot be decrypted --------------------------------------

TEST_F(BadInputTest, ATruncatedLokFileOfEveryLengthFailsAndIsKept) {
    // Forty bytes of pattern give the 80-byte .lok file that the next assertion pins. The loop
    // below relies on that length.
    writeFile(dir / "a.txt", bytePattern(40));
    ASSERT_EQ(process({dir / "a.txt"}).status, 0);
    const std::string whole = readFile(dir / "a.txt.lok");
    ASSERT_EQ(whole.size(), 80u);
    // With deleteOriginal on, a failed decryption that still removed its input would show up in
    // the readFile check below.
    settings.deleteOriginal = true;
    // len runs from 0 to 79: the empty file and every proper prefix. None may decrypt, change the
    // file or leave a result named cut.
    for (std::size_t len = 0; len < whole.size(); ++len) {
        SCOPED_TRACE("truncated to " + std::to_string(len) + " bytes");
        writeFile(dir / "cut.lok", whole.substr(0, len));
        EXPECT_EQ(decryptError(dir / "cut.lok"), "Invalid file format");
        EXPECT_EQ(readFile(dir / "cut.lok"), whole.substr(0, len));
        EXPECT_FALSE(pathExists(dir / "cut"));
    }
    expectNoWorkFiles();
    // The same through lok: the message on stderr, status 1.
    const auto r = process({dir / "cut.lok"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Invalid file format")) << r.err;
    EXPECT_TRUE(pathExists(dir / "cut.lok"));
}

TEST_F(BadInputTest, AWrongPassphraseOnAnyLayerFailsAndKeepsTheLokFile) {
    writeFile(dir / "b.txt", "the plain words of b, long enough to span a few blocks");
    ASSERT_EQ(process({dir / "b.txt"}).status, 0);
    // As an earlier installation wrote it: its record would speak first (RecordTest).
    ASSERT_EQ(::removexattr((dir / "b.txt.lok").c_str(), "user.quillmark.record"), 0);
    const std::string sealed = readFile(dir / "b.txt.lok");
    settings.deleteOriginal = true;
    // One layer's phrase is wrong at a time while the other three are right. Every case must give
    // the same message as damage and leave the .lok bytes unchanged.
    for (int wrong = 0; wrong < 4; ++wrong) {
        SCOPED_TRACE("system " + std::to_string(wrong + 1) + " wrong");
        std::array<std::string, 4> p{"alpha", "bravo", "charlie", "delta"};
        p[wrong] = "not the phrase";
        setPhrases(p);
        EXPECT_EQ(decryptError(dir / "b.txt.lok"), "Invalid file format");
        EXPECT_EQ(readFile(dir / "b.txt.lok"), sealed);
        EXPECT_FALSE(pathExists(dir / "b.txt"));
    }
    expectNoWorkFiles();
}

TEST_F(BadInputTest, ALokFileThatIsPlainTextFailsAndIsKept) {
    const std::string text = "Shopping list\nmilk\neggs\nthis was never encrypted\n";
    writeFile(dir / "notes.lok", text);
    const auto r = process({dir / "notes.lok"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Invalid file format")) << r.err;
    EXPECT_EQ(readFile(dir / "notes.lok"), text);
    EXPECT_FALSE(pathExists(dir / "notes"));
    expectNoWorkFiles();
}

TEST_F(BadInputTest, ZeroByteFiles) {
    // An empty file encrypts to one block per layer and comes back empty.
    writeFile(dir / "empty.txt", "");
    ASSERT_EQ(process({dir / "empty.txt"}).status, 0);
    // Compare 40 bytes giving 80: content and padding both count toward the size.
    EXPECT_EQ(readFile(dir / "empty.txt.lok").size(), 32u);
    ASSERT_EQ(process({dir / "empty.txt.lok"}).status, 0);
    EXPECT_EQ(readFile(dir / "empty.txt"), "");
    // An empty .lok file is no encrypted file at all.
    writeFile(dir / "nothing.lok", "");
    // Status 1 and the same message as a damaged file. The empty .lok is kept, and no empty
    // "nothing" is made from it.
    const auto r = process({dir / "nothing.lok"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Invalid file format")) << r.err;
    EXPECT_TRUE(pathExists(dir / "nothing.lok"));
    EXPECT_FALSE(pathExists(dir / "nothing"));
    expectNoWorkFiles();
}

// ---- Things that are not files ---------------------------------------------------

TEST_F(BadInputTest, PipesDevicesFoldersAndSocketsAreSkippedWithoutHanging) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = dir / "sock";
    // sun_path is a fixed array. Strictly less than its size leaves room for the terminating NUL
    // that strcpy writes.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sockPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    // Opening a FIFO with no writer blocks, and /dev/zero never ends. lok must skip these before
    // reading, or the run would hang.
    const std::vector<std::string> things{dir / "pipe", "/dev/null", "/dev/zero", dir / "folder",
                                          sockPath};
    // The socket's file stays on disk after close, which the pathExists loop below relies on.
    const auto r = process(things);
    ::close(sock);
    // Left out: the log says so as the drop target's does, and lok's status
    // and stderr say so too.
    EXPECT_EQ(r.status, 1) << r.err;
    for (const auto& t : things)
        EXPECT_TRUE(contains(r.err, "lok: " + t + ": Not a regular file. Skipping.\n")) << t << r.err;
    // Counts every occurrence in stdout. The ++at resumes the search one byte past each hit, so
    // exactly one line per item gives five.
    std::size_t skipped = 0;
    for (std::size_t at = 0; (at = r.out.find("Not a regular file. Skipping.", at)) != std::string::npos;
         ++at)
        ++skipped;
    EXPECT_EQ(skipped, things.size()) << r.out;
    for (const auto& t : things) EXPECT_TRUE(pathExists(t)) << t;
    EXPECT_FALSE(pathExists(dir / "pipe.lok"));
    EXPECT_FALSE(pathExists(dir / "folder.lok"));

    // Named to lok encrypt and decrypt directly: refused, not waited on.
    for (const auto& t : {dir / "pipe", std::string("/dev/zero"), dir / "folder"}) {
        const auto e = lok({"encrypt", "-p", "1=" + dir / "pf1", "-o", dir / "out.lok", t}, {},
                           20000);
        EXPECT_EQ(e.status, 1) << t;
        EXPECT_TRUE(contains(e.err, "Not a regular file")) << t << ": " << e.err;
        EXPECT_FALSE(pathExists(dir / "out.lok"));
    }
    expectNoWorkFiles();
}

TEST_F(BadInputTest, AProcFileIsEncryptedWithItsWholeContent) {
    // /proc files say they are empty; their content is read all the same.
    std::filesystem::create_directory(dir / "out");
    // Both locations are asked for. The copy in dir/out can be written, the one beside
    // /proc/self/mounts cannot, so the run as a whole ends with status 1.
    const auto r =
        process({"/proc/self/mounts"}, {"--new-location", dir / "out", "--same-location"});
    EXPECT_EQ(r.status, 1) << "the copy beside the input cannot be written";
    EXPECT_TRUE(contains(r.err, "Cannot create file \"/proc/self/mounts.lok\"")) << r.err;
    ASSERT_TRUE(pathExists(dir / "out/mounts.lok"));
    const auto back = lok({"decrypt", "-p", "1=" + dir / "pf1", "-p", "2=" + dir / "pf2", "-p",
                           "3=" + dir / "pf3", "-p", "4=" + dir / "pf4", "-o", dir / "mounts",
                           dir / "out/mounts.lok"});
    EXPECT_EQ(back.status, 0) << back.err;
    // A mount table lists the root mount, so " / " appears only if the content was really read
    // despite the reported size.
    EXPECT_TRUE(contains(readFile(dir / "mounts"), " / ")) << "the mount table is missing";

    // lok encrypt on its own: the whole content, or a clear refusal, never an
    // empty result reported as success.
    const auto e = lok({"encrypt", "-p", "1=" + dir / "pf1", "-o", dir / "m.lok", "/proc/self/mounts"});
    // Either outcome passes. It must be a non-trivial file with status 0, or status 1 naming the
    // input with no m.lok left behind.
    if (e.status == 0) {
        EXPECT_GT(std::filesystem::file_size(dir / "m.lok"), 8u);
    } else {
        EXPECT_EQ(e.status, 1);
        EXPECT_TRUE(contains(e.err, "/proc/self/mounts")) << e.err;
        EXPECT_FALSE(pathExists(dir / "m.lok"));
    }
}

// ---- Symbolic links ------------------------------------------------------------

TEST_F(BadInputTest, ALinkToAFileIsFollowedAndOnlyTheLinkIsDeleted) {
    writeFile(dir / "real.txt", "the real content");
    std::filesystem::create_symlink(dir / "real.txt", dir / "link.txt");
    // link.txt is a symlink to real.txt. Encryption reads through it, but the result is a regular
    // file named after the link.
    const auto r = process({dir / "link.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(pathExists(dir / "link.txt.lok"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.txt.lok"));
    EXPECT_FALSE(pathExists(dir / "link.txt")) << "the link itself is the original";
    EXPECT_EQ(readFile(dir / "real.txt"), "the real content") << "the file behind it stays";
    // Decryption recreates link.txt as a regular file holding the content. real.txt is untouched
    // throughout.
    ASSERT_EQ(process({dir / "link.txt.lok"}).status, 0);
    EXPECT_EQ(readFile(dir / "link.txt"), "the real content");
}

TEST_F(BadInputTest, AResultNeverWritesThroughALinkPlantedAtItsName) {
    std::filesystem::create_directory(dir / "elsewhere");
    writeFile(dir / "elsewhere/victim", "must stay as it is");
    // Planted where the encrypted and the decrypted result will go.
    writeFile(dir / "c.txt", "c's words");
    // c.txt.lok points at victim before encryption. The result must replace the link, not write
    // into its target.
    std::filesystem::create_symlink(dir / "elsewhere/victim", dir / "c.txt.lok");
    ASSERT_EQ(process({dir / "c.txt"}).status, 0);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "c.txt.lok"));
    EXPECT_EQ(readFile(dir / "elsewhere/victim"), "must stay as it is");

    // The same trap at the decryption target c.txt. victim must still hold its own bytes
    // afterwards.
    std::filesystem::create_symlink(dir / "elsewhere/victim", dir / "c.txt");
    ASSERT_EQ(process({dir / "c.txt.lok"}).status, 0);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "c.txt"));
    EXPECT_EQ(readFile(dir / "c.txt"), "c's words");
    EXPECT_EQ(readFile(dir / "elsewhere/victim"), "must stay as it is");
}

TEST_F(BadInputTest, ADanglingLinkIsAClearError) {
    std::filesystem::create_symlink(dir / "gone.txt", dir / "dangling.txt");
    const auto r = process({dir / "dangling.txt"});
    EXPECT_EQ(r.status, 1);
    // The message names the link, not its missing target, and the dangling link itself is left in
    // place.
    EXPECT_TRUE(contains(r.err, "Cannot open file \"" + dir / "dangling.txt" +
                                    "\". No such file or directory"))
        << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.txt"));
    expectNoWorkFiles();
}

// ---- Names and paths -----------------------------------------------------------

TEST_F(BadInputTest, LokEncryptAndDecryptTakeNamesUpTo251Bytes) {
    // The result's name fills the file system's 255 bytes; the temporary
    // name beside it must not need more.
    for (const std::size_t size : {248u, 251u}) {
        SCOPED_TRACE(size);
        // With ".lok" appended, 248 and 251 become 252 and 255 bytes. 251 is the longest name
        // whose result still fits.
        const std::string file = dir / std::string(size, 'n');
        writeFile(file, "long name");
        ASSERT_EQ(lok({"encrypt", "-p", "4=" + dir / "pf4", file}).status, 0);
        std::filesystem::remove(file);
        const auto r = lok({"decrypt", "-p", "4=" + dir / "pf4", file + ".lok"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readFile(file), "long name");
        std::filesystem::remove(file);
        std::filesystem::remove(file + ".lok");
    }
}

TEST_F(BadInputTest, ShortNamesWithoutTheLokEndingAreAUsageError) {
    // Names shorter than the ending give no character before it to look at.
    for (const std::string name : {"a", "ab", "abc", ".lok", "/.lok"}) {
        SCOPED_TRACE(name);
        const auto r = lok({"decrypt", "-p", "4=" + dir / "pf4", name});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, "\"" + name + "\" does not end in .lok")) << r.err;
    }
}

TEST_F(BadInputTest, AwkwardNamesRoundTrip) {
    // Covers blanks, a newline, a tab, bytes that are not UTF-8, a leading dash (kept apart by
    // "--" in process) and a 251-byte name whose result is exactly 255 bytes.
    const std::vector<std::string> names{
        "with blanks .txt", "new\nline.txt",       "semi;colon;.txt", "\xff\xfe not UTF-8 \xe9.txt",
        "-looks-like-an-option", std::string(251, 'n'),  "tab\there", " leading blank"};
    for (const auto& name : names) {
        // PrintToString escapes the newline, tab and raw bytes, so the trace stays readable.
        SCOPED_TRACE(::testing::PrintToString(name));
        const std::string path = dir / name;
        const std::string content = "content of " + name;
        writeFile(path, content);
        auto r = process({path});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(pathExists(path));
        r = process({path + ".lok"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readFile(path), content);
        EXPECT_FALSE(pathExists(path + ".lok"));
    }
    expectNoWorkFiles();
}

TEST_F(BadInputTest, AResultNameTooLongForTheFileSystemKeepsTheInput) {
    // A 255-byte name plus ".lok" is 259 bytes, too long for one name. Creating the result fails,
    // and --delete-original must then leave the input.
    const std::string path = dir / std::string(255, 'x');
    writeFile(path, "a name at the limit");
    const auto r = process({path});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "File name too long")) << r.err;
    EXPECT_TRUE(contains(r.out, "Original File NOT Deleted")) << r.out;
    EXPECT_EQ(readFile(path), "a name at the limit");
    expectNoWorkFiles();
}

TEST_F(BadInputTest, APathLongerThan4096BytesIsAClearError) {
    // Folders of 200 characters, deep enough for a path beyond PATH_MAX.
    std::string deep = dir.path();
    const std::string step(200, 'd');
    // std::filesystem cannot remove what it cannot name; rm walks by handle.
    struct RemoveDeep {
        std::string top;
        ~RemoveDeep() { rel::run({"/bin/rm", "-rf", top}); }
    } removeDeep{dir / step};
    // Each mkdirat and openat names only one 200-byte step relative to a handle. This is how a
    // tree can be built whose full path goes past PATH_MAX.
    int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    // Each pass adds 201 bytes, a slash and a step, until the path string holds at least 4300
    // bytes.
    while (deep.size() < 4300) {
        ASSERT_EQ(::mkdirat(fd, step.c_str(), 0700), 0);
        int next = ::openat(fd, step.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        // fd always refers to the deepest folder made so far. The fstatat checks below use it
        // because the full path cannot be passed.
        fd = next;
        deep += "/" + step;
    }
    const int file = ::openat(fd, "f.txt", O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(::write(file, "deep", 4), 4);
    ::close(file);
    const std::string path = deep + "/f.txt";

    const auto r = process({path});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "File name too long")) << r.err;
    struct stat st {};
    // Looked up relative to the handle: the input still has its 4 bytes, and no f.txt.lok was made
    // beside it.
    EXPECT_EQ(::fstatat(fd, "f.txt", &st, 0), 0) << "the input is still there";
    EXPECT_EQ(st.st_size, 4);
    EXPECT_NE(::fstatat(fd, "f.txt.lok", &st, 0), 0);
    ::close(fd);
    expectNoWorkFiles();
}

// ---- Settings files ------------------------------------------------------------

class SettingsFileTest : public ::testing::Test {
protected:
    // One start's unseal: "" when it succeeded, else the error's message.
    std::string unseal() {
        // setKey, then unseal, then restore, in that order. Only when unseal throws nothing does
        // restore fill a fresh Settings, and its first passphrase is kept for the test.
        SettingsFile file(dir.path());
        file.setKey();
        try {
            file.unseal();
        } catch (const std::exception& e) {
            return e.what();
        }
        Settings settings;
        file.restore(settings);
        passphrase = settings.passphrases[0];
        return "";
    }
    // A sealed settings file with these passphrases.
    std::string sealed(const std::string& phrase) {
        // Starts from the restored defaults, sets the first passphrase and clears firstRun, then
        // seals. It returns the sealed bytes of quillmark.ini.
        SettingsFile file(dir.path());
        file.setKey();
        Settings settings;
        file.restore(settings);
        settings.passphrases[0] = phrase;
        settings.firstRun = false;
        file.seal(settings);
        return readFile(ini());
    }
    std::string ini() const { return dir / "quillmark.ini"; }

    // std::nullopt clears this variable while the fixture lives, so a value in the outer
    // environment does not reach these tests.
    ScopedEnv settingsPassphrase{kSettingsPassphraseVariable, std::nullopt};
    TempDir dir;
    std::string passphrase;
};

// A file this program did not seal: the start reads plain text as it
// stands and lok shows it; anything else both refuse, keeping the file.
TEST_F(SettingsFileTest, AFileNotSealedHereIsReadAsItStandsOrReportedAndKept) {
    for (const test::UnsealedSettingsCase& c : test::unsealedSettingsCases()) {
        SCOPED_TRACE(c.name);
        // Removes files a previous case may have left, so each case starts with only the
        // quillmark.ini written next.
        for (const char* name : {"quillmark.cfg", "quillmark.ini.unreadable"})
            ::unlink((dir / name).c_str());
        writeFile(ini(), c.bytes);
        // An unreadable case must fail both in-process and through lok, and leave the file byte
        // for byte as written.
        if (!c.readable) {
            EXPECT_EQ(unseal(), "Invalid file format");
            EXPECT_EQ(readFile(ini()), c.bytes) << "the unreadable file was changed";
            // lok refuses it too, with status 1.
            const auto r = lok({"settings", "unseal", "--config", dir.path()});
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(contains(r.err, "holds no settings")) << r.err;
            EXPECT_EQ(readFile(ini()), c.bytes);
            continue;
        }
        EXPECT_EQ(unseal(), "");
        EXPECT_EQ(passphrase, c.firstPassphrase);
        // --reveal prints the passphrase, so lok's view can be matched against the case's expected
        // first passphrase.
        const auto r = lok({"settings", "show", "--reveal", "--config", dir.path()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.out, "ENBLOWFISH.Caption=" + c.firstPassphrase)) << r.out;
    }
}

TEST_F(SettingsFileTest, ATruncatedSealedFileOfEveryLengthIsReportedAndKept) {
    const std::string whole = sealed("kept secret");
    // Every proper prefix of the sealed file, including the empty one, must be refused and left as
    // it was written.
    for (std::size_t len = 0; len < whole.size(); ++len) {
        SCOPED_TRACE("truncated to " + std::to_string(len) + " bytes");
        writeFile(ini(), whole.substr(0, len));
        EXPECT_EQ(unseal(), "Invalid file format");
        EXPECT_EQ(readFile(ini()), whole.substr(0, len));
    }
    // The whole file still unseals afterwards, so none of the failed attempts disturbed what a
    // later start needs.
    writeFile(ini(), whole);
    EXPECT_EQ(unseal(), "");
    EXPECT_EQ(passphrase, "kept secret");
}

}  // namespace
