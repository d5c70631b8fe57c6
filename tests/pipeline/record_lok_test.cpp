// The record through lok and where files travel: lok check and
// --require-record, the desktop's road and lok reading each other's records,
// the record kept by mv, cp -a, rsync -X and tar --xattrs, and a file system
// that keeps no extended attributes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>

#include "app/pipeline.h"
#include "app/record.h"
#include "settings/settings.h"
#include "shell/record_attribute.h"
#include "tests/reliability/harness.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_prompts.h"

using namespace qm;

namespace {

// The message lok prints on stderr when decryption meets a record that does not match. With a
// passphrase missing, the systems the file was encrypted with are added after it, as the desktop
// test below expects.
const char kMismatch[] =
    "The passphrases do not match the ones this file was encrypted with, or the file was changed "
    "after it was encrypted.";

// Returns false both when the attribute cannot be read and when the file has none. Only a record
// that was actually found counts.
bool hasRecord(const std::string& path) {
    const auto r = readRecordAttribute(path);
    return r && r.value.has_value();
}

// data becomes XDG_DATA_HOME, so whatever the runs keep under the user's data directory stays
// inside a temporary directory.
class RecordLok : public ::testing::Test {
protected:
    TempDir dir, data;
    ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
    void SetUp() override {
        key("k1", "first phrase");
        key("k4", "fourth phrase");
        // bad holds a phrase other than k1's, and it is used as a wrong system 1 passphrase.
        key("bad", "not the phrase");
    }
    void key(const std::string& name, const std::string& text) {
        writeFile(dir / name, text);
        ::chmod((dir / name).c_str(), 0600);
    }
    ProcessResult lok(std::vector<std::string> args) { return rel::lok(std::move(args)); }
};

TEST_F(RecordLok, CheckAndRequireRecordSayMatchMismatchAndNoneWritingNothing) {
    writeFile(dir / "doc", bytePattern(5000));
    // doc is encrypted with systems 1 and 4, so doc.lok gets a record attribute.
    ASSERT_EQ(lok({"encrypt", "-q", "-p", "1=" + dir / "k1", "-p", "4=" + dir / "k4", dir / "doc"}).status, 0);
    ASSERT_TRUE(hasRecord(dir / "doc.lok"));
    // Only the bytes are copied, so bare.lok matches doc.lok in content but carries no record.
    writeFile(dir / "bare.lok", readFile(dir / "doc.lok"));  // a copy without the record

    // The cases tie each outcome to a status: 0 for a match, 1 for a mismatch or a failed
    // decryption, 3 when a file has no record, and 2 for a bad command line.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"check", "-p", "1=" + dir / "k1", "-p", "4=" + dir / "k4", dir / "doc.lok"}, 0,
         dir / "doc.lok" + ": matches its record\n", ""},
        {{"check", "-p", "4=" + dir / "k4", dir / "doc.lok"}, 1,
         dir / "doc.lok" + ": does not match its record: the passphrases are not the ones it was encrypted "
                           "with, or the file was changed after it was encrypted\n",
         "lok: " + dir / "doc.lok" + ": It was encrypted with systems 1 and 4.\n"},
        {{"check", "-p", "1=" + dir / "k1", "-p", "4=" + dir / "k4", dir / "bare.lok", dir / "doc.lok"}, 3,
         dir / "bare.lok" + ": has no record\n" + dir / "doc.lok" + ": matches its record\n", ""},
        // A mismatch outranks a file without a record.
        {{"check", "-q", "-p", "1=" + dir / "bad", "-p", "4=" + dir / "k4", dir / "bare.lok", dir / "doc.lok"}, 1,
         dir / "bare.lok" + ": has no record\n" + dir / "doc.lok" +
             ": does not match its record: the passphrases are not the ones it was encrypted with, or the file "
             "was changed after it was encrypted\n",
         ""},
        {{"check", "--show", dir / "doc.lok"}, 0,
         dir / "doc.lok" + ": record version 1, systems 1 (Blowfish), 4 (AES-256), original length 5000 bytes\n", ""},
        {{"check", "--show", dir / "bare.lok"}, 3, dir / "bare.lok" + ": has no record\n", ""},
        {{"check", dir / "doc.lok"}, 2, "", ""},  // no passphrase: a bad command line
        {{"decrypt", "--require-record", "-p", "1=" + dir / "k1", "-p", "4=" + dir / "k4", "-o", dir / "out",
          dir / "bare.lok"},
         1, "", "lok: The file \"" + dir / "bare.lok" +
                    "\" has no record to check the passphrases and its content against.\n"},
        {{"decrypt", "-p", "1=" + dir / "bad", "-p", "4=" + dir / "k4", "-o", dir / "out", dir / "doc.lok"}, 1, "",
         "lok: " + std::string(kMismatch) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProcessResult r = lok(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        // For status 2 the stderr text is not compared, only the status and the empty stdout.
        if (c.status != 2) {
            EXPECT_EQ(r.err, c.err);
        }
        // After every case dir holds exactly the same files, so neither check nor a refused
        // decryption writes anything, not even its -o output.
        EXPECT_EQ(dir.list(), (std::vector<std::string>{"bad", "bare.lok", "doc", "doc.lok", "k1", "k4"}));
    }
    // With a record present and the right passphrases, --require-record lets decryption go ahead
    // and write its output.
    ASSERT_EQ(lok({"decrypt", "--require-record", "-p", "1=" + dir / "k1", "-p", "4=" + dir / "k4", "-o",
                   dir / "out", dir / "doc.lok"})
                  .status,
              0);
    EXPECT_EQ(readFile(dir / "out"), readFile(dir / "doc"));
}

// The desktop's road and lok are one road, but each is held to the other here.
TEST_F(RecordLok, TheDesktopAndLokEachCheckTheOthersRecords) {
    Settings settings;
    // The passphrases are given per system, with systems 2 and 3 left empty, to mirror lok's -p 1=
    // and -p 4=.
    settings.passphrases = {"first phrase", "", "", "fourth phrase"};
    ScriptedPrompts prompts;
    FilePipeline pipeline(settings, prompts);
    RecordingLog log;
    writeFile(dir / "desk", "made on the desktop");
    writeFile(dir / "cli", "made by lok");
    // The in-process pipeline encrypts desk into desk.lok, and the lok binary then reads that
    // record.
    ASSERT_EQ(pipeline.processFile(dir / "desk", log).outcome, FileOutcome::Done);
    ASSERT_EQ(lok({"encrypt", "-q", "-p", "1=" + dir / "k1", "-p", "4=" + dir / "k4", dir / "cli"}).status, 0);

    // lok on the desktop's file.
    EXPECT_EQ(lok({"check", "-p", "1=" + dir / "k1", "-p", "4=" + dir / "k4", dir / "desk.lok"}).status, 0);
    // Without system 1, lok reports the mismatch and adds the systems the desktop's file was
    // encrypted with.
    EXPECT_EQ(lok({"decrypt", "-p", "4=" + dir / "k4", "-o", dir / "x", dir / "desk.lok"}).err,
              "lok: " + std::string(kMismatch) + " It was encrypted with systems 1 and 4.\n");
    // The desktop on lok's file.
    settings.passphrases = {"", "", "", "fourth phrase"};
    // The pipeline signals a mismatch by throwing RecordMismatchError, not by returning a failed
    // result.
    EXPECT_THROW(pipeline.processFile(dir / "cli.lok", log), RecordMismatchError);
    // x was the output of the refused lok decrypt above, and it must not exist.
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    settings.passphrases = {"first phrase", "", "", "fourth phrase"};
    ::unlink((dir / "cli").c_str());
    const FileResult r = pipeline.processFile(dir / "cli.lok", log);
    // The pipeline accepts the record that lok wrote.
    EXPECT_TRUE(r.recordMatched);
    EXPECT_EQ(readFile(dir / "cli"), "made by lok");
}

TEST_F(RecordLok, TheRecordTravelsWithMvCpATarAndRsync) {
    writeFile(dir / "doc", bytePattern(70000));
    ASSERT_EQ(lok({"encrypt", "-q", "-p", "4=" + dir / "k4", dir / "doc"}).status, 0);
    // These are the record bytes exactly as lok wrote them. Every copy that keeps attributes must
    // carry the same bytes.
    const std::string record = *readRecordAttribute(dir / "doc.lok").value;
    auto sh = [](const std::string& script) { return rel::run({"/bin/sh", "-c", script}); };
    const std::string d = dir.path();
    struct Way {
        const char* what;
        std::string script;  // from doc.lok to moved/doc.lok
        bool keeps;
    } ways[] = {
        {"mv", "mkdir -p " + d + "/moved && cp -a " + d + "/doc.lok " + d + "/tmp.lok && mv " + d +
                   "/tmp.lok " + d + "/moved/doc.lok",
         true},
        {"cp -a", "mkdir -p " + d + "/moved && cp -a " + d + "/doc.lok " + d + "/moved/doc.lok", true},
        {"tar --xattrs", "mkdir -p " + d + "/moved && tar --xattrs -C " + d + " -cf - doc.lok | tar --xattrs -C " +
                             d + "/moved -xf -",
         true},
        {"rsync -X", "rsync -X " + d + "/doc.lok " + d + "/moved/", true},
        // GIO's copy, which the GTK file managers (Nautilus, Nemo, Thunar) build on.
        {"gio copy", "gio copy " + d + "/doc.lok " + d + "/moved/doc.lok", true},
        {"plain cp", "mkdir -p " + d + "/moved && cp " + d + "/doc.lok " + d + "/moved/doc.lok", false},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.what);
        // rsync may not be installed. Its case is then skipped with a note and not failed.
        if (w.script.rfind("rsync", 0) == 0 && rel::run({"/bin/sh", "-c", "command -v rsync"}).status != 0) {
            std::cout << "rsync is not installed; its case skipped (scripts/install-deps test installs it)\n";
            continue;
        }
        // Each way starts from an empty moved directory, so a result left by an earlier way cannot
        // pass for this one.
        std::filesystem::remove_all(dir / "moved");
        std::filesystem::create_directory(dir / "moved");
        const ProcessResult r = sh(w.script);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto moved = readRecordAttribute(dir / "moved/doc.lok");
        // Reading the attribute itself must succeed. An empty value then means the copy carries no
        // record.
        ASSERT_TRUE(moved);
        // The plain cp case expects no record on the copy, and nothing more is checked for it.
        if (!w.keeps) {
            EXPECT_FALSE(moved.value);
            continue;
        }
        ASSERT_TRUE(moved.value);
        EXPECT_EQ(*moved.value, record);
        // The check uses only system 4, the only system the file was encrypted with. It must pass
        // on the copy's own record.
        const ProcessResult check = lok({"check", "-p", "4=" + dir / "k4", dir / "moved/doc.lok"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
}

// A file system without user attributes: the file is encrypted all the
// same, and the run says once that no record could be kept. A vfat loop
// image where the kernel has vfat, else ramfs, which keeps none either.
TEST_F(RecordLok, WithoutExtendedAttributesEncryptionSucceedsWithoutARecordAndSaysSo) {
    // Mounting needs root and a working mount, otherwise the test is skipped.
    if (::geteuid() != 0 || !rel::canMount())
        GTEST_SKIP() << "needs root to mount a vfat loop image (or ramfs); skipped";
    if (rel::run({"/bin/sh", "-c", "command -v mkfs.vfat"}).status != 0)
        GTEST_SKIP() << "mkfs.vfat (dosfstools) is not installed; skipped";
    const std::string image = dir / "vfat.img", mnt = dir / "mnt";
    std::filesystem::create_directory(mnt);
    writeFile(dir / "a", "first");
    writeFile(dir / "b", "second");
    // The image and the mount are made only after rel::privateMounts has succeeded inside
    // rel::inChild.
    rel::inChild([&] {
        ASSERT_TRUE(rel::privateMounts());
        ASSERT_EQ(rel::run({"/usr/bin/env", "truncate", "-s", "16M", image}).status, 0);
        const ProcessResult mk = rel::run({"/usr/bin/env", "mkfs.vfat", image});
        ASSERT_EQ(mk.status, 0) << mk.err;
        const ProcessResult mount = rel::run({"/usr/bin/env", "mount", "-t", "vfat", "-o", "loop", image, mnt});
        if (mount.status != 0) {
            std::cout << "vfat cannot be mounted here (" << mount.err << "); ramfs instead\n";
            // ramfs keeps no user extended attributes either, so the test exercises the same case.
            ASSERT_EQ(::mount("ramfs", mnt.c_str(), "ramfs", 0, "mode=0700"), 0);
        }
        const ProcessResult one =
            lok({"encrypt", "-p", "4=" + dir / "k4", "-o", mnt + "/a.lok", dir / "a"});
        EXPECT_EQ(one.status, 0) << one.err;
        // A single encryption into the mount succeeds, and stderr explains that no record could be
        // kept there.
        EXPECT_NE(one.err.find("No record could be kept beside the encrypted files in " + mnt +
                               "/, so a wrong passphrase cannot be told there when they are decrypted: its "
                               "file system keeps no extended attributes."),
                  std::string::npos)
            << one.err;
        EXPECT_FALSE(hasRecord(mnt + "/a.lok"));
        // Once per run: a drop of two files there says it once.
        const ProcessResult two = lok({"process", "-p", "4=" + dir / "k4", "--no-same-location",
                                       "--new-location", mnt, dir / "a", dir / "b"});
        EXPECT_EQ(two.status, 0) << two.err;
        // Counts every occurrence in stdout by searching again from one past each match. The
        // notice must appear exactly once for the whole run.
        std::size_t said = 0;
        for (std::size_t at = two.out.find("No record could be kept"); at != std::string::npos;
             at = two.out.find("No record could be kept", at + 1))
            ++said;
        EXPECT_EQ(said, 1u) << two.out;
        // A file without a record still decrypts with the right passphrase.
        const ProcessResult back =
            lok({"decrypt", "-p", "4=" + dir / "k4", "-o", dir / "a.back", mnt + "/a.lok"});
        EXPECT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(readFile(dir / "a.back"), "first");
        EXPECT_EQ(::umount(mnt.c_str()), 0);
    });
}

}  // namespace
