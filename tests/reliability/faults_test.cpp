// Faults while a file is processed, on real files: a full disk, files and
// folders the program may not read or write, a target folder that vanishes,
// an input that changes while it is read. Whatever fails, the input stays,
// an existing result is either the old file or the complete new one, no
// temporary file stays behind, and the log or stderr says what failed.

#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/pipeline.h"
#include "settings/settings.h"
#include "tests/reliability/harness.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

using rel::lok;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A test folder with a passphrase file and a private temporary folder.
class FaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir / "pf", "correct horse\n");
        std::filesystem::create_directory(dir / "tmp");
    }
    rel::Env env() const { return {{"TMPDIR", dir / "tmp"}}; }
    // The temporary folder holds no work folder and no file.
    void expectNoWorkFiles(const std::string& tmp) const {
        EXPECT_EQ(rel::list(tmp), std::vector<std::string>{}) << "left in the temporary folder";
    }

    TempDir dir;
};

// ---- A full disk -------------------------------------------------------------

struct DiskFullCase {
    const char* name;
    bool decrypt;
    bool tempFolderFull;  // else the result's folder is full
};

class DiskFull : public FaultTest, public ::testing::WithParamInterface<DiskFullCase> {};

TEST_P(DiskFull, KeepsTheInputAndTheOldResultAndSaysWhy) {
    if (!rel::canMount()) GTEST_SKIP() << rel::kNoMount;
    const DiskFullCase c = GetParam();
    const std::string plain = bytePattern(600 << 10);
    // The input, and an older result the failed run must not replace.
    std::filesystem::create_directory(dir / "disk");
    const std::string disk = c.tempFolderFull ? dir / "in" : dir / "disk";
    std::filesystem::create_directory(dir / "in");
    const std::string in = disk + (c.decrypt ? "/data.bin.lok" : "/data.bin");
    const std::string out = disk + (c.decrypt ? "/data.bin" : "/data.bin.lok");
    const std::string tmp = c.tempFolderFull ? dir / "disk" : dir / "tmp";

    rel::inChild([&] {
        ASSERT_TRUE(rel::privateMounts());
        ASSERT_TRUE(rel::mountTmpfs(dir / "disk", 1 << 20));
        std::string input = plain;
        if (c.decrypt) {
            writeFile(dir / "plain", plain);
            ASSERT_EQ(lok({"encrypt", "-p", "4=" + dir / "pf", "-o", dir / "sealed", dir / "plain"})
                          .status, 0);
            input = readFile(dir / "sealed");
        }
        writeFile(in, input);
        if (c.decrypt) {
            // With its record, which a failed write must not turn into a mismatch.
            char record[256];
            const ssize_t n = ::getxattr((dir / "sealed").c_str(), "user.quillmark.record", record, sizeof record);
            ASSERT_GT(n, 0);
            ASSERT_EQ(::setxattr(in.c_str(), "user.quillmark.record", record, std::size_t(n), 0), 0);
        }
        writeFile(out, "the older result");
        const auto r = lok({"process", "-p", "4=" + dir / "pf", "--delete-original", in},
                           {{"TMPDIR", tmp}, {"XDG_DATA_HOME", dir / "data"}});
        if (c.tempFolderFull) {
            // Nothing is written to the temporary folder: a full one costs nothing.
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_FALSE(pathExists(in)) << "the input stayed";
            expectNoWorkFiles(tmp);
            return;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, "No space left on device")) << r.err;
        EXPECT_EQ(readFile(in), input) << "the input changed";
        EXPECT_EQ(readFile(out), "the older result") << "the older result was replaced";
        EXPECT_EQ(rel::hidden(disk), std::vector<std::string>{}) << "a partial result was left";
        expectNoWorkFiles(tmp);
        if (!c.tempFolderFull) {
            EXPECT_TRUE(contains(r.out, std::string(c.decrypt ? "Decrypted" : "Encrypted") +
                                            " file NOT copied to current location :"))
                << r.out;
            EXPECT_TRUE(contains(r.out, "Original File NOT Deleted")) << r.out;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, DiskFull,
    ::testing::Values(DiskFullCase{"EncryptResultFolder", false, false},
                      DiskFullCase{"DecryptResultFolder", true, false},
                      DiskFullCase{"EncryptTemporaryFolder", false, true},
                      DiskFullCase{"DecryptTemporaryFolder", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Permissions -------------------------------------------------------------

TEST_F(FaultTest, AnUnreadableInputIsReportedAndKept) {
    if (!rel::canObeyFilePermissions()) GTEST_SKIP() << rel::kNoDrop;
    const std::string in = dir / "secret.txt";
    writeFile(in, "private words");
    ::chmod(in.c_str(), 0);
    rel::inChild([&] {
        ASSERT_TRUE(rel::obeyFilePermissions());
        const auto r = lok({"process", "-p", "1=" + dir / "pf", "--delete-original", in}, env());
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, "Cannot open file \"" + in + "\". Permission denied")) << r.err;
        EXPECT_FALSE(pathExists(in + ".lok"));
        expectNoWorkFiles(dir / "tmp");
    });
    ::chmod(in.c_str(), 0600);
    EXPECT_EQ(readFile(in), "private words");
}

TEST_F(FaultTest, AnUnwritableTargetFolderKeepsTheInputAndSaysSo) {
    if (!rel::canObeyFilePermissions()) GTEST_SKIP() << rel::kNoDrop;
    std::filesystem::create_directory(dir / "locked");
    std::filesystem::create_directory(dir / "open");
    const std::string in = dir / "open/report.txt";
    writeFile(in, "quarterly figures");
    writeFile(dir / "locked/report.txt.lok", "the older result");
    ::chmod((dir / "locked").c_str(), 0555);
    rel::inChild([&] {
        ASSERT_TRUE(rel::obeyFilePermissions());
        // The new location cannot be written, the same location can: the one
        // missing result is reason enough to keep the input.
        const auto r = lok({"process", "-p", "1=" + dir / "pf", "--new-location", dir / "locked",
                            "--same-location", "--delete-original", in},
                           env());
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, "Cannot create file \"" + dir / "locked/report.txt.lok"))
            << r.err;
        EXPECT_TRUE(contains(r.err, "Permission denied")) << r.err;
        EXPECT_TRUE(contains(r.out, "Encrypted file NOT copied to new location :")) << r.out;
        EXPECT_TRUE(contains(r.out, "Encrypted file copied to current location :")) << r.out;
        EXPECT_TRUE(contains(r.out, "Original File NOT Deleted")) << r.out;
        expectNoWorkFiles(dir / "tmp");
    });
    ::chmod((dir / "locked").c_str(), 0755);
    EXPECT_EQ(readFile(in), "quarterly figures");
    EXPECT_TRUE(pathExists(in + ".lok"));
    EXPECT_EQ(readFile(dir / "locked/report.txt.lok"), "the older result");
    EXPECT_EQ(rel::hidden(dir / "locked"), std::vector<std::string>{});
}

// ---- Folders that are not ours ----------------------------------------------

TEST_F(FaultTest, AFolderThatLooksLikeAnOldWorkFolderIsLeftAlone) {
    // Named and kept like the work folders of earlier versions, whose
    // clean-up emptied any such folder: nothing is written into the
    // temporary folder any more, and nothing in it is touched.
    const std::string taxes = dir / "tmp/quillmark-1999-taxes";
    std::filesystem::create_directory(taxes);
    ::chmod(taxes.c_str(), 0700);
    for (const char* name : {"2021.pdf", "2022.pdf", "lok.tmp"}) writeFile(taxes + "/" + name, name);
    writeFile(dir / "a.txt", "A");
    const auto r = lok({"process", "-p", "1=" + dir / "pf", dir / "a.txt"}, env());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(rel::list(taxes), (std::vector<std::string>{"2021.pdf", "2022.pdf", "lok.tmp"}));
    EXPECT_EQ(readFile(taxes + "/2021.pdf"), "2021.pdf");
}

// ---- Changes under a running file --------------------------------------------

// The pipeline in this process, so a test can act while it runs.
class LiveFaultTest : public FaultTest {
protected:
    LiveFaultTest() {
        settings.passphrases[3] = "correct horse";
        settings.deleteOriginal = true;
    }
    // Runs `act` once, at the first progress report past `after` bytes of the
    // whole run (the one pass comes first, one input size long; a copy for a
    // second place follows).
    FileResult runWith(const std::string& path, std::uint64_t after, std::function<void()> act) {
        bool done = false;
        pipeline.onProgress = [&](std::uint64_t at, std::uint64_t) {
            if (!done && at > after) {
                done = true;
                act();
            }
        };
        auto r = pipeline.processFile(path, log);
        EXPECT_TRUE(done) << "the fault was never injected";
        return r;
    }

    ScopedEnv tmpdir{"TMPDIR", dir / "tmp"};
    ScopedEnv dataHome{"XDG_DATA_HOME", dir / "data"};
    ScriptedPrompts prompts;
    Settings settings;
    FilePipeline pipeline{settings, prompts};
    RecordingLog log;
};

TEST_F(LiveFaultTest, ATargetFolderThatVanishesIsMadeAgain) {
    const std::string in = dir / "photo.raw";
    const std::string plain = bytePattern(3 << 20);
    writeFile(in, plain);
    std::filesystem::create_directories(dir / "out/sub");
    settings.newLocation = true;
    settings.sameLocation = false;
    prompts.chooseFolder(dir / "out/sub");
    // Gone halfway through the pass, while the result is written there.
    auto r = runWith(in, plain.size() / 2, [&] { std::filesystem::remove_all(dir / "out"); });
    EXPECT_EQ(r.outcome, FileOutcome::Done) << r.message;
    ASSERT_TRUE(pathExists(dir / "out/sub/photo.raw.lok"));
    EXPECT_FALSE(pathExists(in)) << "deleted only because the result was complete";
    const auto back = lok({"decrypt", "-p", "4=" + dir / "pf", "-o", dir / "back",
                           dir / "out/sub/photo.raw.lok"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(readFile(dir / "back"), plain);
    expectNoWorkFiles(dir / "tmp");
}

TEST_F(LiveFaultTest, ATargetFolderThatCannotBeMadeAgainKeepsTheInput) {
    const std::string in = dir / "photo.raw";
    const std::string plain = bytePattern(3 << 20);
    writeFile(in, plain);
    std::filesystem::create_directories(dir / "out/sub");
    settings.newLocation = true;
    settings.sameLocation = false;
    prompts.chooseFolder(dir / "out/sub");
    // The folder's parent becomes a file: the folder cannot come back.
    auto r = runWith(in, plain.size() / 2, [&] {
        std::filesystem::remove_all(dir / "out");
        writeFile(dir / "out", "not a folder");
    });
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    EXPECT_TRUE(log.has("Encrypted file NOT copied to new location :"));
    EXPECT_TRUE(contains(r.message, "Not a directory")) << r.message;
    EXPECT_EQ(readFile(in), plain);
    expectNoWorkFiles(dir / "tmp");
}

struct ChangeCase {
    const char* name;
    bool duringCopyIn;  // else after the input was read, while the second place gets its copy
    long long sizeChange;
};

class InputChanges : public LiveFaultTest, public ::testing::WithParamInterface<ChangeCase> {};

// Another program writes the input while it is processed: the result cannot
// hold what the input now holds, so the input must not be deleted for it.
TEST_P(InputChanges, WhileItIsReadKeepTheInputAndSaySo) {
    const ChangeCase c = GetParam();
    const std::string in = dir / "growing.log";
    const std::uint64_t size = 24 << 20;  // several pieces of the copy
    writeFile(in, bytePattern(size));
    settings.newLocation = !c.duringCopyIn;
    if (settings.newLocation) prompts.chooseFolder(dir / "elsewhere");
    std::string why;
    try {
        auto r = runWith(in, c.duringCopyIn ? 1 : size, [&] {
            const std::uint64_t now = std::filesystem::file_size(in);
            std::filesystem::resize_file(in, now + c.sizeChange);
        });
        EXPECT_NE(r.outcome, FileOutcome::Done);
        why = r.message;
    } catch (const std::exception& e) {
        why = e.what();
    }
    const std::uint64_t expected = size + c.sizeChange;
    ASSERT_TRUE(pathExists(in)) << "the changed input was deleted";
    EXPECT_EQ(std::filesystem::file_size(in), expected);
    EXPECT_EQ(readFile(in).substr(0, 1 << 20), bytePattern(1 << 20));
    EXPECT_TRUE(contains(why, "changed")) << why;
    expectNoWorkFiles(dir / "tmp");
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, InputChanges,
    ::testing::Values(ChangeCase{"ShrinksDuringTheCopy", true, -(20 << 20)},
                      ChangeCase{"GrowsDuringTheCopy", true, 1 << 20},
                      ChangeCase{"ShrinksAfterItWasRead", false, -(1 << 20)},
                      ChangeCase{"GrowsAfterItWasRead", false, 4096}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
