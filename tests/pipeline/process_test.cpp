// lok process: the real binary runs a drop exactly as the drop target does.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/lok_runner.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

// Joins the lines with a newline after each one, the last included, which is how lok writes its
// log to stdout. An empty list gives an empty string.
std::string logText(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The log lok prints when it encrypts one file with the fixture's passphrases, which set only
// systems 1 and 3, so systems 2 and 4 are logged as skipped. Callers pass folder with a trailing
// slash, because that is how the log prints the location.
std::string encryptLog(const std::string& p, const std::string& folder) {
    return logText({"File Selected For Encryption", p, "Preparing file for Encryption",
                "Encryption System 1 Complete.", "Encryption System 2 Not Set. Skipping.",
                "Encryption System 3 Complete.", "Encryption System 4 Not Set. Skipping.",
                "Encrypted file copied to current location :", folder, "Original File NOT Deleted",
                "Encryption Complete."});
}

// dir is the working directory that holds the key files and the inputs. tmp becomes TMPDIR for the
// runs, so each test can check that nothing is left behind in it.
class ProcessTest : public ::testing::Test {
protected:
    TempDir dir, tmp;
    // This member is declared after tmp, so tmp is already built when tmp.path() is read here.
    ScopedEnv tmpdir{"TMPDIR", tmp.path()};
    void SetUp() override {
        // Private, as passphrase files should be: lok warns about others.
        for (const char* name : {"k1", "k3"}) {
            // name[1] is '1' or '3', so k1 holds "first phrase\n" and k3 holds "third phrase\n".
            writeFile(dir / name, std::string(name[1] == '1' ? "first" : "third") + " phrase\n");
            std::filesystem::permissions(dir / name, std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write);
        }
    }
    // Every call passes both passphrase files before the given arguments. The expected logs show
    // relative names such as one.txt reported as full paths under dir.
    LokResult process(std::vector<std::string> args) {
        std::vector<std::string> all{"process", "-p", "1=k1", "-p", "3=k3"};
        all.insert(all.end(), args.begin(), args.end());
        return runLok(all, dir.path());
    }
};

TEST_F(ProcessTest, ADropOfThreeFilesOneOfThemLok) {
    writeFile(dir / "one.txt", "first file");
    writeFile(dir / "two.txt", "second file");
    writeFile(dir / "three.bin", bytePattern(1000));
    // Processing a plain file encrypts it, which makes two.txt.lok. two.txt is then removed, so
    // the drop below has to recreate it by decrypting.
    ASSERT_EQ(process({"two.txt"}).status, 0);
    ::unlink((dir / "two.txt").c_str());

    // Relative and absolute names are mixed. The expected log shows the files handled in argument
    // order: the .lok file is decrypted and the other two are encrypted.
    LokResult r = process({"one.txt", "two.txt.lok", dir / "three.bin"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string f = dir.path() + "/";
    // No --delete-original is given, so each step logs that the original was not deleted.
    EXPECT_EQ(r.out, encryptLog(dir / "one.txt", f) +
                         logText({"File Selected For Decryption", dir / "two.txt.lok",
                              "Preparing file for Decryption",
                              "Decryption System 1 Not Set. Skipping.",
                              "Decryption System 2 Complete.",
                              "Decryption System 3 Not Set. Skipping.",
                              "Decryption System 4 Complete.",
                              "Record checked : the passphrases and the file are the ones it was "
                              "encrypted with.",
                              "Decrypted file copied to current location :", f,
                              "Original File NOT Deleted", "Decryption Complete."}) +
                         encryptLog(dir / "three.bin", f));
    EXPECT_EQ(readFile(dir / "two.txt"), "second file");
    // Every original is still there beside its result, and nothing else is written into dir.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"k1", "k3", "one.txt", "one.txt.lok",
                                                    "three.bin", "three.bin.lok", "two.txt",
                                                    "two.txt.lok"}));
    EXPECT_TRUE(tmp.list().empty());

    // The same layers as lok encrypt, and back again.
    ASSERT_EQ(runLok({"encrypt", "-p", "1=k1", "-p", "3=k3", "-o", "check", "three.bin"},
                     dir.path()).status, 0);
    // Given the same passphrases, lok encrypt must produce bytes identical to what process wrote
    // for the same file.
    EXPECT_EQ(readFile(dir / "check"), readFile(dir / "three.bin.lok"));
    ::unlink((dir / "three.bin").c_str());
    ASSERT_EQ(process({"three.bin.lok"}).status, 0);
    EXPECT_EQ(readFile(dir / "three.bin"), bytePattern(1000));
}

TEST_F(ProcessTest, ErrorsAndFailedCopiesExitWithOne) {
    writeFile(dir / "a.txt", "A");
    writeFile(dir / "c.txt", "C");
    // The missing file sits between two good ones, so the run shows both what came before the
    // error and what came after it.
    LokResult r = process({"a.txt", "missing.txt", "c.txt"});
    EXPECT_EQ(r.status, 1);
    // The file the error ended, and the one it kept from being processed.
    EXPECT_EQ(r.err, "lok: " + (dir / "missing.txt") + ": Cannot open file \"" + (dir / "missing.txt") +
                         "\". No such file or directory\n"
                         "lok: " + (dir / "c.txt") + ": not processed: an error ended the run before it\n");
    // a.txt is fully encrypted before the error. The log stops at the selection line of the
    // missing file.
    EXPECT_EQ(r.out, encryptLog(dir / "a.txt", dir.path() + "/") +
                         logText({"File Selected For Encryption", dir / "missing.txt"}));
    EXPECT_FALSE(pathExists(dir / "c.txt.lok"));

    // The folder prompt is answered with a cancel. Even with --delete-original, c.txt must stay
    // and no result may be written, and the run exits with 1.
    r = process({"--new-location-cancel", "--delete-original", "c.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lok: " + (dir / "c.txt") + ": The folder selection was cancelled.\n");
    EXPECT_TRUE(pathExists(dir / "c.txt"));
    EXPECT_FALSE(pathExists(dir / "c.txt.lok"));

    ::mkdir((dir / "out").c_str(), 0700);
    // Both locations are chosen, so the result is written into out and beside c.txt, and the two
    // copies must be byte-identical. Only then is the original deleted.
    r = process({"--new-location", "out", "--same-location", "--delete-original", "c.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir / "out/c.txt.lok"), readFile(dir / "c.txt.lok"));
    EXPECT_FALSE(pathExists(dir / "c.txt"));

    // An unknown option gives status 2, and so does a run with no files, which sets a bad command
    // line apart from a failed run.
    EXPECT_EQ(process({"--bogus", "c.txt"}).status, 2);
    EXPECT_EQ(process({}).status, 2);
    // Neither the error nor the cancel leaves anything in TMPDIR.
    EXPECT_TRUE(tmp.list().empty());
}

}  // namespace
