/*
 * Tests drive FilePipeline end to end through the PipelineTest fixture, one file at a time with
 * run or a list with drop and processList. Each test writes inputs into dir, sets the four
 * passphrases and the location and delete settings, then checks the outcome, the lines logged for
 * each file, the folder listings and the bytes written. Encryption turns a path into path +
 * ".lok", and decryption strips the last ".lok", so many tests encrypt first and then decrypt that
 * result. Scripted prompts answer folder questions in the order they were queued. The onProgress,
 * onFileStart and onFileEnd hooks let a test act in the middle of a pass. Listings of tmp and of
 * the trash under XDG_DATA_HOME show that no work file or stray copy is left behind.
 */
#include "app/pipeline.h"
#include "app/file_admin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "pipeline_fixture.h"
#include "shell/paths.h"
#include "tests/support/layer_bytes.h"

using namespace qm;

namespace {

// Title expected on every folder prompt; compared with the first recorded prompt call.
const char kTitle[] = "Please select the folder you wish to save your encrypted file in.";
// Line expected after the last decryption layer and before any copy line, whenever a decryption
// gets that far.
const char kRecordChecked[] =
    "Record checked : the passphrases and the file are the ones it was encrypted with.";

// E4(E1(plain)) by hand, with components of our own.
std::string encryptByHand(const std::string& plain, const std::string& s1, const std::string& s4) {
    // System 1 is applied first and system 4 last, so the expected bytes are E4(E1(plain)).
    // Comparing the .lok file with this checks both the algorithm used for each system and the
    // order of the layers.
    return encryptLayer(cipher::Algorithm::Aes256, s4,
                        encryptLayer(cipher::Algorithm::Blowfish, s1, plain));
}

// A .lok file of one Blowfish layer over `plain`.
void writeLokFile(const std::string& path, const std::string& plain, const std::string& s1) {
    // Makes a .lok input that decrypts with only system 1 set to s1, without running the pipeline
    // to encrypt it.
    writeFile(path, encryptLayer(cipher::Algorithm::Blowfish, s1, plain));
}

TEST_F(PipelineTest, EncryptAndDecryptLogLineForLine) {
    // Systems 2 and 3 are empty, so each is logged as skipped and the ciphertext has only two
    // layers.
    setPhrases("blow fish", "", "", "rijndael phrase");
    const std::string p = dir / "report.txt";
    const std::string plain = bytePattern(1000);
    writeFile(p, plain);

    FileResult r = run(p);
    EXPECT_EQ(r.outcome, FileOutcome::Done);
    // log.last() holds the lines of the latest file only. The folder after the copy line ends with
    // a separator, as folder() does.
    EXPECT_EQ(log.last(), (Lines{"File Selected For Encryption", p, "Preparing file for Encryption",
                                 "Encryption System 1 Complete.",
                                 "Encryption System 2 Not Set. Skipping.",
                                 "Encryption System 3 Not Set. Skipping.",
                                 "Encryption System 4 Complete.",
                                 "Encrypted file copied to current location :", folder(),
                                 "Original File NOT Deleted", "Encryption Complete."}));
    // With the fixture's settings the original stays as it was next to its result.
    EXPECT_EQ(readFile(p), plain);
    EXPECT_EQ(readFile(p + ".lok"), encryptByHand(plain, "blow fish", "rijndael phrase"));

    ::unlink(p.c_str());
    r = run(p + ".lok");
    EXPECT_EQ(r.outcome, FileOutcome::Done);
    // Decryption System n undoes encryption system 5 - n. With systems 1 and 4 set, decryption
    // systems 1 and 4 run and 2 and 3 are skipped, then the record line follows.
    EXPECT_EQ(log.last(), (Lines{"File Selected For Decryption", p + ".lok",
                                 "Preparing file for Decryption", "Decryption System 1 Complete.",
                                 "Decryption System 2 Not Set. Skipping.",
                                 "Decryption System 3 Not Set. Skipping.",
                                 "Decryption System 4 Complete.", kRecordChecked,
                                 "Decrypted file copied to current location :", folder(),
                                 "Original File NOT Deleted", "Decryption Complete."}));
    EXPECT_EQ(readFile(p), plain);
    // No folder question is asked when the fixture's location settings are left as they are.
    EXPECT_TRUE(prompts.calls.empty());
    // One log entry per processed file: two runs give two entries.
    EXPECT_EQ(log.files.size(), 2u);
}

// Only the third line (index 2) of an encryption depends on the RunWording: the default gives
// "Encryption" and kPreparingForAdministration gives lowercase "encryption". Decryption's third
// line is the same under both.
TEST_F(PipelineTest, CallersDifferOnlyInTheEncryptionPreparationLine) {
    const std::string p = dir / "a.txt";
    writeFile(p, "abc");
    struct Case {
        RunWording wording;
        const char* encrypt;
    } cases[] = {{{}, "Preparing file for Encryption"},
                 {{kPreparingForAdministration}, "Preparing file for encryption"}};
    for (const auto& c : cases) {
        // The second round replaces the a.txt.lok from the first without a question; only the
        // wording line is checked here.
        run(p, c.wording);
        EXPECT_EQ(log.last()[2], c.encrypt);
        run(p + ".lok", c.wording);
        // Decryption ignores the wording given.
        EXPECT_EQ(log.last()[2], "Preparing file for Decryption");
    }
}

// With no layer at all the result would be the plaintext under a .lok name.
TEST_F(PipelineTest, NoPassphraseAtAllRefusesTheRunAndWritesNothing) {
    // All four systems off.
    setPhrases("", "", "", "");
    const std::string p = dir / "data.bin";
    writeFile(p, bytePattern(4097));
    writeFile(dir / "old.lok", "ciphertext");
    // Both directions are refused: the plain file and the .lok file each make drop throw a
    // PipelineError that names the Encryption Phrases. The ADD_FAILURE fires only if drop returns.
    for (const auto& path : {p, dir / "old.lok"}) {
        try {
            drop({path});
            ADD_FAILURE() << "ran without a passphrase";
        } catch (const PipelineError& e) {
            EXPECT_NE(std::string(e.what()).find("Encryption Phrases"), std::string::npos) << e.what();
        }
    }
    // run refuses in the same way as drop.
    EXPECT_THROW(run(p), PipelineError);
    // Only the two inputs remain: no .lok result was made and old.lok was not decrypted.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"data.bin", "old.lok"}));
    // Nothing was logged, so the refusal comes before even the "File Selected" line.
    EXPECT_TRUE(log.files.empty());
    // A single phrase, here only for system 4, is enough to run.
    setPhrases("", "", "", "now one");
    EXPECT_EQ(run(p).outcome, FileOutcome::Done);
}

// Only the final extension decides the direction, compared without regard to case. "/d/.lok"
// counts, as a name that is only the extension. "/d.lok/noext" does not, since a folder's
// extension is not the file's. "/d/lok" has no dot at all.
TEST(DirectionTest, OnlyTheLastExtensionCountsInAnyCase) {
    struct Case {
        const char* path;
        bool decrypt;
    } cases[] = {{"/d/REPORT.LOK", true},  {"/d/a.Lok", true},     {"a.lok", true},
                 {"/d/.lok", true},        {"/d/a.lok.txt", false}, {"/d/a.lokx", false},
                 {"/d/noext", false},      {"/d.lok/noext", false}, {"/d/a.lo", false},
                 {"/d/a.l0k", false},      {"/d/lok", false}};
    // The path is streamed on failure so the failing case is named.
    for (const auto& c : cases) EXPECT_EQ(isLokPath(c.path), c.decrypt) << c.path;
}

TEST_F(PipelineTest, ResultNamesReplaceExistingFilesWithoutAQuestion) {
    setPhrases("one", "", "", "");
    struct Case {
        std::string input, result;
    } cases[] = {
        {"report.doc.lok", "report.doc"}, {"REPORT.LOK", "REPORT"}, {"a.Lok", "a"},
        {"a.txt", "a.txt.lok"},           {"a.lokx", "a.lokx.lok"}, {"noext", "noext.lok"},
        {"a.lok.txt", "a.lok.txt.lok"},
    };
    // Each case first puts other content at the result name, so the run has to replace an existing
    // file.
    for (const auto& c : cases) {
        writeFile(dir / c.input, bytePattern(40));
        // For a .lok input the 40-byte pattern is overwritten with a real Blowfish layer over
        // "hello" under "one", so that decryption succeeds.
        if (isLokPath(c.input)) writeLokFile(dir / c.input, "hello", "one");
        writeFile(dir / c.result, "an older result");
        EXPECT_EQ(run(dir / c.input).outcome, FileOutcome::Done) << c.input;
        if (isLokPath(c.input)) {
            EXPECT_EQ(readFile(dir / c.result), "hello") << c.input;
        } else {
            // One layer over the 40 bytes gives 48, which differs from the 15-byte older content;
            // the ciphertext bytes themselves are checked elsewhere.
            EXPECT_EQ(readFile(dir / c.result).size(), 48u) << c.input;
        }
    }
    // Every replacement happened with no question asked.
    EXPECT_TRUE(prompts.calls.empty());
}

// Encrypts with systems 1 and 3. Each case then changes one thing: a layer left out, an extra
// layer, or a phrase that differs only in case. Only the exact set gives back the plaintext.
TEST_F(PipelineTest, DecryptsOnlyWithExactlyTheSystemsUsed) {
    setPhrases("alpha", "", "gamma", "");
    const std::string p = dir / "x.txt";
    const std::string plain = bytePattern(333);
    writeFile(p, plain);
    // Creates x.txt.lok. The plaintext is then removed so that each decryption writes a fresh
    // x.txt.
    run(p);
    ::unlink(p.c_str());
    struct Case {
        const char *s1, *s2, *s3, *s4;
        bool same;
    } cases[] = {{"alpha", "", "gamma", "", true},       {"alpha", "", "", "", false},
                 {"", "", "gamma", "", false},           {"alpha", "beta", "gamma", "", false},
                 {"alpha", "", "gamma", "delta", false}, {"alpha", "", "Gamma", "", false}};
    for (const auto& c : cases) {
        setPhrases(c.s1, c.s2, c.s3, c.s4);
        std::string got;
        // got stays empty when the run throws, which counts as not the same.
        try {
            run(p + ".lok");
            got = readFile(p);
        } catch (const std::exception&) {
            // A wrong key may also end in a format error; either way, no plaintext.
        }
        // All four phrases are streamed so a failing case can be told apart.
        EXPECT_EQ(got == plain, c.same) << c.s1 << "|" << c.s2 << "|" << c.s3 << "|" << c.s4;
        ::unlink(p.c_str());
    }
}

// Sizes from the table: an empty input grows 8 bytes for each system set, giving 8, 16, 24 and 32.
// A 100-byte input under all four gives 128. Decryption restores the exact input, including an
// empty one.
TEST_F(PipelineTest, EachLayerGrowsTheFile) {
    struct Case {
        std::size_t input;
        const char *s1, *s2, *s3, *s4;
        std::size_t size;
    } cases[] = {{0, "a", "", "", "", 8},     {0, "a", "b", "", "", 16}, {0, "a", "b", "c", "", 24},
                 {0, "a", "b", "c", "d", 32}, {100, "a", "b", "c", "d", 128}};
    for (const auto& c : cases) {
        setPhrases(c.s1, c.s2, c.s3, c.s4);
        const std::string p = dir / "in";
        writeFile(p, bytePattern(c.input));
        run(p);
        EXPECT_EQ(readFile(p + ".lok").size(), c.size) << c.s1 << c.s2 << c.s3 << c.s4;
        ::unlink(p.c_str());
        // The input was removed, so decryption writes it fresh. The .lok stays and is replaced by
        // the next case.
        run(p + ".lok");
        EXPECT_EQ(readFile(p), bytePattern(c.input));
    }
}

// Only system 2 is set, and it runs as Decryption System 3. Decryption systems 1 and 2 are logged
// as skipped, and the error comes from the third before it logs any line.
TEST_F(PipelineTest, AnEmptyLokFileFailsAtTheFirstExecutedLayer) {
    setPhrases("", "des", "", "");
    const std::string p = dir / "empty.lok";
    writeFile(p, "");
    // Delete is on, to show that a failed run still keeps its input.
    settings.deleteOriginal = true;
    try {
        run(p);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The exact message, not just any error.
        EXPECT_STREQ(e.what(), "Invalid file format");
    }
    EXPECT_EQ(log.last(), (Lines{"File Selected For Decryption", p, "Preparing file for Decryption",
                                 "Decryption System 1 Not Set. Skipping.",
                                 "Decryption System 2 Not Set. Skipping."}));
    EXPECT_EQ(dir.list(), Lines{"empty.lok"});  // no result, input kept
    EXPECT_TRUE(tmp.list().empty());          // no work file left
}

// With delete on, the input goes only after the result reads back as matching. These two lines sit
// just before the closing line.
TEST_F(PipelineTest, DeletesTheOriginalOnlyWhenAsked) {
    const std::string p = dir / "a.txt";
    writeFile(p, "abc");
    settings.deleteOriginal = true;
    run(p);
    EXPECT_EQ(Lines(log.last().end() - 3, log.last().end() - 1),
              (Lines{"Result read back from the disk : it matches the original.",
                     "Original File Deleted"}));
    EXPECT_EQ(dir.list(), Lines{"a.txt.lok"});
    settings.deleteOriginal = false;
    // With delete off again, the decryption leaves the .lok beside the restored a.txt.
    run(p + ".lok");
    // The line before the closing one.
    EXPECT_EQ(log.last()[log.last().size() - 2], "Original File NOT Deleted");
    EXPECT_EQ(dir.list(), (Lines{"a.txt", "a.txt.lok"}));
}

// newLocation is on while sameLocation keeps the fixture's value. Each file is copied to its
// prompted folder first and then beside the input. Every file gets its own prompt.
TEST_F(PipelineTest, NewLocationComesBeforeSameLocationAndPromptsPerFile) {
    setPhrases("k", "", "", "");
    const std::string out = makeFolder("out"), out2 = makeFolder("out2");
    settings.newLocation = true;
    writeFile(dir / "a.txt", "A");
    writeFile(dir / "b.txt", "B");
    // Answers are used in order: the first file gets out with a trailing separator and the second
    // gets out2.
    prompts.chooseFolder(out + "/").chooseFolder(out2);
    // Calls processList directly, as drop does.
    auto results = pipeline.processList({dir / "a.txt", dir / "b.txt"}, log);
    ASSERT_EQ(results.size(), 2u);
    // The folder is logged as chosen, without a trailing separator.
    EXPECT_EQ(Lines(log.files[0].begin() + 7, log.files[0].end()),
              (Lines{"Encrypted file copied to new location :", out,
                     "Encrypted file copied to current location :", folder(),
                     "Original File NOT Deleted", "Encryption Complete."}));
    // Index 7 is the first copy line, after seven lines (selection, path, preparation and four
    // systems), so index 8 is that copy's folder.
    EXPECT_EQ(log.files[1][8], out2);
    EXPECT_EQ(dir.list(out), Lines{"a.txt.lok"});
    EXPECT_EQ(dir.list(out2), Lines{"b.txt.lok"});
    // The copy in the new folder holds the same bytes as the one beside the input.
    EXPECT_EQ(readFile(out + "/a.txt.lok"), readFile(dir / "a.txt.lok"));

    // Only the folder prompts among the recorded calls.
    auto calls = prompts.callsOf(PromptCall::Folder);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].title, kTitle);
    // The second prompt starts at out without a separator, although the first answer had one.
    EXPECT_EQ(calls[1].text, out);  // opens at the folder chosen last

    // Decrypting into a new location only.
    settings.sameLocation = false;
    // With sameLocation off, the result goes only to the prompted folder. Index 7 is the record
    // line and indices 8 and 9 name the new location.
    prompts.chooseFolder(out);
    run(dir / "a.txt.lok");
    EXPECT_EQ(readFile(out + "/a.txt"), "A");
    EXPECT_EQ(Lines(log.last().begin() + 7, log.last().begin() + 10),
              (Lines{kRecordChecked, "Decrypted file copied to new location :", out}));
    // Fails if any queued answer was left unused.
    prompts.expectAllUsed();
}

// sameLocation is off, so the prompted folder is the only place asked for. Cancelling it fails the
// file and keeps the input even with delete on.
TEST_F(PipelineTest, ACancelledPromptCopiesNothingThereAndKeepsTheInput) {
    const std::string earlier = makeFolder("earlier");
    settings.newLocation = true;
    settings.sameLocation = false;
    settings.deleteOriginal = true;
    writeFile(dir / "a.txt", "A");
    writeFile(dir / "b.txt", "B");
    // The first file picks a folder; the second prompt is cancelled and must
    // neither reuse that folder nor write to "/" + name.
    prompts.chooseFolder(earlier).cancelFolder();
    // The first file is written to earlier, and then deleted since every place asked for was
    // written.
    run(dir / "a.txt");
    // The queued cancel answers this second prompt.
    FileResult r = run(dir / "b.txt");
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    EXPECT_EQ(Lines(log.last().begin() + 7, log.last().end()),
              (Lines{"Encrypted file NOT copied to new location :",
                     "The folder selection was cancelled.",
                     "Original File NOT Deleted, as the result was not written everywhere asked for",
                     "Encryption Complete."}));
    // Only the first file's result is in earlier.
    EXPECT_EQ(dir.list(earlier), Lines{"a.txt.lok"});
    // The result was not written at the root under its bare name.
    EXPECT_FALSE(pathExists("/b.txt.lok"));
    // a.txt was deleted after its copy succeeded, while b.txt stays.
    EXPECT_EQ(dir.list(), (Lines{"b.txt", "earlier"}));
    EXPECT_TRUE(tmp.list().empty());
}

// With both location settings off the result still goes beside the input. Since that place was
// written, delete removes the input.
TEST_F(PipelineTest, NeitherLocationSetStillWritesBesideTheInput) {
    settings.sameLocation = false;
    settings.newLocation = false;
    settings.deleteOriginal = true;
    writeFile(dir / "a.txt", "A");
    run(dir / "a.txt");
    EXPECT_EQ(dir.list(), Lines{"a.txt.lok"});
    // The fixture's only phrase is for system 4, so the result is a single Aes256 layer.
    EXPECT_EQ(readFile(dir / "a.txt.lok"),
              encryptLayer(cipher::Algorithm::Aes256, "fixture phrase", "A"));
    // Index 7 is the first line after the seven header and system lines.
    EXPECT_EQ(log.last()[7], "Encrypted file copied to current location :");
}

// A directory at the result name makes the copy fail. The message quotes the path and adds the
// system's error text.
TEST_F(PipelineTest, AFailedResultCopyIsLoggedAndKeepsTheInput) {
    settings.deleteOriginal = true;
    writeFile(dir / "a.txt", "A");
    ::mkdir((dir / "a.txt.lok").c_str(), 0700);  // the result cannot go there
    FileResult r = run(dir / "a.txt");
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    // Message form: Cannot create file, the quoted path, then the error text.
    const std::string why = "Cannot create file \"" + (dir / "a.txt.lok") + "\". Is a directory";
    EXPECT_EQ(r.message, why);
    EXPECT_EQ(Lines(log.last().begin() + 7, log.last().end()),
              (Lines{"Encrypted file NOT copied to current location :", why,
                     "Original File NOT Deleted, as the result was not written everywhere asked for",
                     "Encryption Complete."}));
    EXPECT_EQ(readFile(dir / "a.txt"), "A");
    // The directory in the way gets nothing written into it.
    EXPECT_TRUE(dir.list(dir / "a.txt.lok").empty());
    EXPECT_TRUE(tmp.list().empty());
}

// A 1 MiB input under one layer cannot be written within the 64 KiB size limit. The result fails
// with "File too large". The older result keeps its content, and no work file is left.
TEST_F(PipelineTest, AFullDiskFailsTheResultAndLeavesNothingBehind) {
    setPhrases("k", "", "", "");
    settings.deleteOriginal = true;
    const std::string p = dir / "big.txt";
    writeFile(p, bytePattern(1 << 20));
    writeFile(p + ".lok", "older result");
    FileResult r;
    {
        // Kept in its own block so the limit is gone before the checks below read the files.
        FileSizeLimit full(64 * 1024);
        r = run(p);
    }
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    const std::string why = "Cannot create file \"" + p + ".lok\". File too large";
    EXPECT_EQ(r.message, why);
    EXPECT_EQ(Lines(log.last().begin() + 7, log.last().end()),
              (Lines{"Encrypted file NOT copied to current location :", why,
                     "Original File NOT Deleted, as the result was not written everywhere asked for",
                     "Encryption Complete."}));
    EXPECT_EQ(readFile(p), bytePattern(1 << 20));
    // The older file at the result name is unchanged, so the failed result never took its place.
    EXPECT_EQ(readFile(p + ".lok"), "older result");
    EXPECT_EQ(dir.list(), (Lines{"big.txt", "big.txt.lok"}));
    EXPECT_TRUE(tmp.list().empty());
}

// Symlinks in tmp under the names lok.tmp and lok.temp point at victim. While the pass runs, the
// callback checks that dir has no result yet and tmp has nothing but those links.
TEST_F(PipelineTest, NothingIsWrittenButTheResultAndThatOnlyWhenComplete) {
    setPhrases("a", "b", "c", "d");
    const std::string p = dir / "secret.txt";
    writeFile(p, bytePattern(3 << 20));
    // Traps at the old fixed work file names must not be followed.
    writeFile(dir / "victim", "untouched");
    // Relative to tmp, which TMPDIR points to through the fixture.
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (tmp / "lok.tmp").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (tmp / "lok.temp").c_str()), 0);
    int looks = 0;
    pipeline.onProgress = [&](std::uint64_t done, std::uint64_t total) {
        // The last call, with done equal to total, may come once the result is in place, so it is
        // not checked.
        if (done == total) return;
        ++looks;
        EXPECT_EQ(dir.list(), (Lines{"secret.txt", "victim"})) << "a result before it is complete";
        EXPECT_EQ(tmp.list(), (Lines{"lok.temp", "lok.tmp"}));
    };
    run(p);
    // At least one check ran during the pass.
    EXPECT_GT(looks, 0);
    EXPECT_EQ(tmp.list(), (Lines{"lok.temp", "lok.tmp"}));
    // Neither link was written through.
    EXPECT_EQ(readFile(dir / "victim"), "untouched");
    EXPECT_EQ(dir.list(), (Lines{"secret.txt", "secret.txt.lok", "victim"}));

    // A failing decryption leaves nothing either.
    pipeline.onProgress = nullptr;
    ::unlink(p.c_str());
    // A wrong system 3 phrase makes the decryption throw. No result appears, the .lok stays, and
    // tmp still holds only the traps.
    setPhrases("a", "b", "wrong", "d");
    EXPECT_THROW(run(p + ".lok"), std::exception);
    EXPECT_EQ(dir.list(), (Lines{"secret.txt.lok", "victim"}));
    EXPECT_EQ(tmp.list(), (Lines{"lok.temp", "lok.tmp"}));
}

// A wrong passphrase is caught by the layer it belongs to, after the lines of
// the layers before it, as when every layer was a pass of its own.
TEST_F(PipelineTest, AWrongPassphraseIsReportedByItsOwnLayer) {
    // Systems 4, 3 and 1 run as Decryption Systems 1, 2 and 4; system 2 is off.
    setPhrases("a", "", "c", "d");
    // Encrypts with systems 1, 3 and 4 so the decryption cases below have a .lok to read.
    writeFile(dir / "x", bytePattern(5000));
    run(dir / "x");
    // As a file from an installation that kept no record: the record would speak first.
    ASSERT_EQ(::removexattr((dir / "x.lok").c_str(), "user.quillmark.record"), 0);
    struct Case {
        const char *s1, *s3, *s4;
        Lines layerLines;
    } cases[] = {
        {"a", "c", "wrong", {}},
        {"a", "wrong", "d", {"Decryption System 1 Complete."}},
        {"wrong", "c", "d",
         {"Decryption System 1 Complete.", "Decryption System 2 Complete.",
          "Decryption System 3 Not Set. Skipping."}},
    };
    for (const auto& c : cases) {
        setPhrases(c.s1, "", c.s3, c.s4);
        // Delete is on in every case, to show that a failing layer keeps both x and x.lok.
        settings.deleteOriginal = true;
        try {
            run(dir / "x.lok");
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Invalid file format");
        }
        // The three header lines, then the lines of the layers that ran before the one that
        // failed. A wrong system 4 phrase fails Decryption System 1 at once.
        Lines want{"File Selected For Decryption", dir / "x.lok", "Preparing file for Decryption"};
        want.insert(want.end(), c.layerLines.begin(), c.layerLines.end());
        EXPECT_EQ(log.last(), want) << c.s1 << c.s3 << c.s4;
        EXPECT_EQ(dir.list(), (Lines{"x", "x.lok"}));
    }
}

// Cancelling 2 MiB into an 8 MiB input stops that file with Cancelled. The rest of the drop is not
// started, so only one result and one log entry remain.
TEST_F(PipelineTest, CancelStopsTheFileKeepsItsInputAndSkipsTheRest) {
    setPhrases("a", "b", "c", "d");
    settings.deleteOriginal = true;
    writeFile(dir / "big", bytePattern(8 << 20));
    writeFile(dir / "next", "next");
    writeFile(dir / "big.lok", "older result");
    pipeline.onProgress = [&](std::uint64_t done, std::uint64_t) {
        // Requested from inside the pass, once 2 MiB (2 << 20) are done.
        if (done >= (2 << 20)) pipeline.requestCancel();
    };
    const auto results = drop({dir / "big", dir / "next"});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, FileOutcome::Cancelled);
    EXPECT_EQ(log.files.size(), 1u);
    // Cancelling adds one line after the preparation line and nothing else.
    EXPECT_EQ(log.last(), (Lines{"File Selected For Encryption", dir / "big",
                                 "Preparing file for Encryption", "Processing cancelled."}));
    EXPECT_EQ(dir.list(), (Lines{"big", "big.lok", "next"}));
    // The older result is not replaced by a partial one.
    EXPECT_EQ(readFile(dir / "big.lok"), "older result");
    EXPECT_EQ(readFile(dir / "big"), bytePattern(8 << 20));
    // A cancel asked for between runs does not reach the next one.
    pipeline.onProgress = nullptr;
    // A new run completes normally after the cancel.
    EXPECT_EQ(run(dir / "next").outcome, FileOutcome::Done);
}

// Where the disk gave back something else than was written, the original is
// all there is: it stays, and the result is named as damaged.
TEST_F(PipelineTest, AResultThatReadsBackWrongKeepsTheOriginal) {
    // Covers both directions, one encryption (a.txt) and one decryption (b.txt.lok), with delete
    // on.
    settings.deleteOriginal = true;
    for (const std::string name : {"a.txt", "b.txt.lok"}) {
        const std::string p = dir / name;
        if (isLokPath(p))
            writeLokFile(p, bytePattern(300000), "k");
        else
            writeFile(p, bytePattern(300000));
        // Decryption needs system 1 as "k" to match writeLokFile. Encryption uses only system 4,
        // with "k4".
        setPhrases(isLokPath(p) ? "k" : "", "", "", isLokPath(p) ? "" : "k4");
        // Once the pass has written the whole result (half the progress: the
        // read-back is the other), a byte of it changes, as a failing disk or
        // cable would change it.
        pipeline.onProgress = [&](std::uint64_t done, std::uint64_t total) {
            // Acts only at the halfway point, where the existing comment says writing the result
            // is complete.
            if (done != total / 2) return;
            // Walks this process's open descriptors for one that points into dir but is marked
            // "(deleted)", a file with no name there yet. It then writes "!" at byte 4096, inside
            // the 300000 bytes, through a new descriptor.
            for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
                std::error_code gone;  // the listing's own descriptor, closed by now
                const std::string to = std::filesystem::read_symlink(e.path(), gone);
                if (to.rfind(dir.path() + "/", 0) != 0 || to.find("(deleted)") == std::string::npos)
                    continue;
                const int fd = ::open(e.path().c_str(), O_WRONLY);
                ASSERT_EQ(::pwrite(fd, "!", 1, 4096), 1);
                ::close(fd);
            }
        };
        const FileResult r = run(p);
        pipeline.onProgress = nullptr;
        // Decryption's result is b.txt; encryption's is a.txt.lok.
        const std::string result = isLokPath(p) ? dir / "b.txt" : p + ".lok";
        const std::string why = "The result \"" + result +
                                "\" does not read back from the disk as the original: it may be damaged.";
        EXPECT_EQ(r.outcome, FileOutcome::Failed) << name;
        EXPECT_EQ(r.message, why);
        // The two lines before the closing one say the original stays and why.
        EXPECT_EQ(Lines(log.last().end() - 3, log.last().end() - 1),
                  (Lines{"Original File NOT Deleted :", why}));
        // The input survives even with delete on.
        EXPECT_TRUE(pathExists(p)) << name;
    }
    // Nothing was moved to the trash, so no Trash folder appears under data.
    EXPECT_FALSE(pathExists(data / "Trash"));
}

// A device, FIFO or socket is never replaced by a result, nor moved away.
TEST_F(PipelineTest, ANonRegularFileAtTheResultsNameIsRefused) {
    // Delete is on, yet the input stays, since the result was never written.
    settings.deleteOriginal = true;
    writeFile(dir / "a.txt", "A");
    // A FIFO at the result name.
    ASSERT_EQ(::mkfifo((dir / "a.txt.lok").c_str(), 0600), 0);
    const FileResult r = run(dir / "a.txt");
    const std::string why = "Cannot create file \"" + (dir / "a.txt.lok") + "\". Not a regular file";
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    EXPECT_EQ(r.message, why);
    EXPECT_EQ(Lines(log.last().begin() + 7, log.last().begin() + 9),
              (Lines{"Encrypted file NOT copied to current location :", why}));
    struct stat st {};
    // lstat shows that the FIFO itself is still there, not replaced and not followed.
    ASSERT_EQ(::lstat((dir / "a.txt.lok").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(readFile(dir / "a.txt"), "A");
    // Nothing at the result name was moved to the trash.
    EXPECT_FALSE(pathExists(data / "Trash"));
}

// The decrypted original goes to the trash, never away: a wrong passphrase
// that passes every check must not cost the only copy.
TEST_F(PipelineTest, ADecryptedOriginalGoesToTheTrashAnEncryptedOneAway) {
    setPhrases("k", "", "", "");
    settings.deleteOriginal = true;
    writeFile(dir / "a.txt", "A");
    run(dir / "a.txt");
    // Encrypting with delete on removes the plaintext outright; no Trash folder is made.
    EXPECT_EQ(log.last()[log.last().size() - 2], "Original File Deleted");
    EXPECT_FALSE(pathExists(data / "Trash")) << "plaintext in the trash";
    // Decrypting with delete on moves the .lok into Trash/files under XDG_DATA_HOME and writes its
    // .trashinfo under Trash/info.
    run(dir / "a.txt.lok");
    const std::string trashed = data / "Trash/files/a.txt.lok";
    EXPECT_EQ(Lines(log.last().end() - 3, log.last().end()),
              (Lines{"Original File Deleted", "Original File moved to the trash : " + trashed,
                     "Decryption Complete."}));
    EXPECT_EQ(dir.list(), Lines{"a.txt"});
    // The moved file keeps its name inside the trash.
    EXPECT_TRUE(pathExists(trashed));
    EXPECT_TRUE(pathExists(data / "Trash/info/a.txt.lok.trashinfo"));

    // No trash can take it: the .lok file stays, and the log says why.
    ScopedEnv noTrash("XDG_DATA_HOME", dir / "a.txt");
    ::unlink((dir / "a.txt").c_str());
    // Encrypting b.txt deletes without the trash, so the XDG_DATA_HOME set just above it does not
    // get in the way.
    writeFile(dir / "b.txt", "B");
    run(dir / "b.txt");
    writeFile(dir / "blocker", "");
    // XDG_DATA_HOME now points at a regular file, so no trash folder can be made beneath it.
    ScopedEnv blocked("XDG_DATA_HOME", dir / "blocker");
    const FileResult r = run(dir / "b.txt.lok");
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    // Third from last, followed by the reason and the closing line.
    EXPECT_EQ(log.last()[log.last().size() - 3], "Original File NOT Deleted :");
    // rfind at position 0 checks that the message starts with this text.
    EXPECT_EQ(r.message.rfind("Cannot move \"" + dir / "b.txt.lok" + "\" to the trash.", 0), 0u)
        << r.message;
    // The .lok stays, since it could not go to the trash.
    EXPECT_TRUE(pathExists(dir / "b.txt.lok"));
}

// Decrypting ".lok" would leave a result with no name: nothing is written.
TEST_F(PipelineTest, AFileNamedOnlyDotLokHasNoResultName) {
    setPhrases("k", "", "", "");
    writeFile(dir / "x", "x");
    run(dir / "x");
    // Renamed to a name that is only the extension, so stripping ".lok" leaves nothing.
    std::filesystem::rename(dir / "x.lok", dir / ".lok");
    std::filesystem::remove(dir / "x");
    const FileResult r = run(dir / ".lok");
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    // Nothing was written for a result with an empty name.
    EXPECT_TRUE(r.written.empty());
    EXPECT_EQ(dir.list(), Lines{".lok"});
}

TEST_F(PipelineTest, AResultsNameThatExistsSendsThatFileToTheTrashFirst) {
    setPhrases("k", "", "", "");
    writeFile(dir / "notes.txt", "old notes");
    run(dir / "notes.txt");
    // Puts other content at the name the decryption will produce.
    writeFile(dir / "notes.txt", "newer notes");
    const FileResult replacing = run(dir / "notes.txt.lok");
    // replaced lists each existing file moved away to make room.
    EXPECT_EQ(replacing.replaced, Lines{dir / "notes.txt"}) << "the end of the drop says so";
    const std::string trashed = data / "Trash/files/notes.txt";
    // The trash move is logged after the record line and before the copy line.
    EXPECT_EQ(Lines(log.last().begin() + 7, log.last().end()),
              (Lines{kRecordChecked, "Existing file moved to the trash : " + trashed,
                     "Decrypted file copied to current location :", folder(),
                     "Original File NOT Deleted", "Decryption Complete."}));
    // The decrypted result now holds the earlier content, and the trashed file holds the newer.
    EXPECT_EQ(readFile(dir / "notes.txt"), "old notes");
    EXPECT_EQ(readFile(trashed), "newer notes");

    // It cannot go: that result is not written, the file stays as it was.
    writeFile(dir / "blocker", "");
    // Blocked as above: the existing notes.txt cannot go to the trash.
    ScopedEnv blocked("XDG_DATA_HOME", dir / "blocker");
    writeFile(dir / "notes.txt", "newest notes");
    settings.deleteOriginal = true;
    const FileResult r = run(dir / "notes.txt.lok");
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    // Index 8 because index 7 is the record line.
    EXPECT_EQ(log.last()[8], "Decrypted file NOT copied to current location :");
    EXPECT_EQ(log.last()[10],
              "Original File NOT Deleted, as the result was not written everywhere asked for");
    // The file at the result name is left as it was.
    EXPECT_EQ(readFile(dir / "notes.txt"), "newest notes");
    // With that place unwritten, delete keeps the .lok.
    EXPECT_TRUE(pathExists(dir / "notes.txt.lok"));
}

// archive.lok is a relative symlink to archive, which holds the ciphertext. Its result name,
// archive, is the input file itself, so the run is refused before writing.
TEST_F(PipelineTest, AnInputThatIsALinkToItsOwnResultIsRefused) {
    setPhrases("k", "", "", "");
    writeFile(dir / "archive.src", "data");
    run(dir / "archive.src");
    ::rename((dir / "archive.src.lok").c_str(), (dir / "archive").c_str());
    ASSERT_EQ(::symlink("archive", (dir / "archive.lok").c_str()), 0);
    settings.deleteOriginal = true;
    const FileResult r = run(dir / "archive.lok");
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    // The message names the result path and says it is the input file.
    EXPECT_EQ(r.message, "Cannot create file \"" + dir / "archive" + "\". It is the input file");
    // The link itself is left in place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "archive.lok"));
    ::unlink((dir / "archive.lok").c_str());
    ::rename((dir / "archive").c_str(), (dir / "x.lok").c_str());
    run(dir / "x.lok");
    // Decrypting the same bytes under another name gives back the original content.
    EXPECT_EQ(readFile(dir / "x"), "data") << "the ciphertext was damaged";
}

// The results in both directions take the input's mode less the umask. With umask 077 and mode
// 0666, 0666 & ~077 gives 0600. With umask 022, the modes 0600, 0644 and 0640 are kept.
TEST_F(PipelineTest, ResultsGetTheInputsModeLessTheUmask) {
    setPhrases("k", "", "", "");
    struct Case {
        mode_t umask, mode, result;
    };
    for (const Case& c : {Case{022, 0600, 0600}, Case{022, 0644, 0644}, Case{022, 0640, 0640},
                          Case{077, 0666, 0600}}) {
        SCOPED_TRACE("umask " + std::to_string(c.umask) + ", mode " + std::to_string(c.mode));
        // The old umask is saved and restored at the end of each case.
        const mode_t old = ::umask(c.umask);
        writeFile(dir / "a.txt", "A");
        ::chmod((dir / "a.txt").c_str(), c.mode);
        run(dir / "a.txt");
        EXPECT_EQ(modeOf(dir / "a.txt.lok"), c.result);
        ::chmod((dir / "a.txt.lok").c_str(), c.mode);
        ::unlink((dir / "a.txt").c_str());
        // The .lok was set to the case's mode first, so the decrypted file's mode comes from it.
        run(dir / "a.txt.lok");
        EXPECT_EQ(modeOf(dir / "a.txt"), c.result) << "a decrypted result readable by others";
        ::umask(old);
    }
}

// 200 files of i * 37 bytes, from 0 up to 7363, all encrypted in one drop and then decrypted in
// another.
TEST_F(PipelineTest, ADropOfManyFilesGivesEveryResult) {
    setPhrases("a", "b", "c", "d");
    std::vector<std::string> files;
    for (int i = 0; i < 200; ++i) {
        files.push_back(dir / ('f' + std::to_string(i)));
        writeFile(files.back(), bytePattern(std::size_t(i) * 37));
    }
    // Every file gives its own result.
    const auto results = drop(files);
    ASSERT_EQ(results.size(), files.size());
    for (auto& f : files) {
        ::rename(f.c_str(), (f + ".orig").c_str());
        f += ".lok";
    }
    // The second drop decrypts every .lok.
    drop(files);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(readFile(dir / ('f' + std::to_string(i))), bytePattern(std::size_t(i) * 37)) << i;
}

// Progress is checked across a pass that prompts for a new location.
TEST_F(PipelineTest, ProgressClimbsToItsTotal) {
    setPhrases("a", "b", "c", "d");
    settings.newLocation = true;
    // The one folder answer for the single file.
    prompts.chooseFolder(makeFolder("out"));
    writeFile(dir / "a", bytePattern(3 << 20));
    std::uint64_t last = 0, total = 0;
    pipeline.onProgress = [&](std::uint64_t d, std::uint64_t t) {
        // done never goes backwards and never passes total, and total stays the same once first
        // seen.
        EXPECT_GE(d, last);
        EXPECT_LE(d, t);
        // total is 0 until the first callback.
        if (total) {
            EXPECT_EQ(t, total);
        }
        last = d;
        total = t;
    };
    run(dir / "a");
    EXPECT_GT(total, 0u);
    // The last report has done equal to total.
    EXPECT_EQ(last, total);
}

// Inputs run in the order dropped. A folder and a FIFO are skipped with a log entry of their own,
// while the .lok among them is decrypted. A missing file throws and ends the drop there.
TEST_F(PipelineTest, ADropRunsInOrderAndAnErrorEndsTheRest) {
    setPhrases("k", "", "", "");
    writeFile(dir / "one.txt", "1");
    writeFile(dir / "three.txt", "3");
    writeLokFile(dir / "two.lok", "2", "k");
    ::mkdir((dir / "folder").c_str(), 0700);
    ::mkfifo((dir / "fifo").c_str(), 0600);

    // The start and end hooks record the path of each dropped item.
    std::vector<std::string> started, ended;
    pipeline.onFileStart = [&](const std::string& p) { started.push_back(p); };
    pipeline.onFileEnd = [&](const FileResult& r) { ended.push_back(r.path); };
    const std::vector<std::string> dropped{dir / "one.txt", dir / "folder", dir / "two.lok",
                                           dir / "fifo", dir / "three.txt"};
    auto results = drop(dropped);
    // Both hooks fire for every dropped path in order, the skipped ones included.
    EXPECT_EQ(started, dropped);
    EXPECT_EQ(ended, dropped);
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[1].outcome, FileOutcome::Skipped);
    EXPECT_EQ(log.files.size(), 5u);
    EXPECT_EQ(log.files[0][0], "File Selected For Encryption");
    // A skipped item's log has only three lines: a folder has no .lok extension, so it is logged
    // under Encryption.
    EXPECT_EQ(log.files[1], (Lines{"File Selected For Encryption", dir / "folder",
                                   "Not a regular file. Skipping."}));
    EXPECT_EQ(log.files[2][0], "File Selected For Decryption");
    // The FIFO's third line is the skip line too.
    EXPECT_EQ(log.files[3][2], "Not a regular file. Skipping.");
    EXPECT_EQ(readFile(dir / "two"), "2");
    EXPECT_TRUE(pathExists(dir / "three.txt.lok"));

    // A missing file ends the drop there.
    log.files.clear();
    const std::vector<std::string> drop2{dir / "one.txt", dir / "gone.txt", dir / "three.txt"};
    ::unlink((dir / "three.txt.lok").c_str());
    try {
        drop(drop2);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + (dir / "gone.txt") + "\". No such file or directory");
    }
    // Entries for one.txt and gone.txt only.
    EXPECT_EQ(log.files.size(), 2u);
    EXPECT_FALSE(pathExists(dir / "three.txt.lok"));
    EXPECT_TRUE(tmp.list().empty());
}

TEST_F(PipelineTest, AnUnreadableInputIsAnError) {
    std::string p = dir / "a.txt", why = "Permission denied";
    writeFile(p, "A");
    ::chmod(p.c_str(), 0);
    // Mode 0 does not keep root out, so root reads a file whose read fails instead. The message
    // still has the "Cannot open file" form.
    if (::geteuid() == 0) {  // root reads every file; this one fails on reading
        p = "/proc/self/mem";
        why = "Input/output error";
    }
    try {
        run(p);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + p + "\". " + why);
    }
    // Only the selection, path and preparation lines: the error comes before any system line.
    EXPECT_EQ(log.last().size(), 3u);
    EXPECT_TRUE(tmp.list().empty());
}

// A file written to while the pass read it gives a result of neither its
// old nor its new content: the file ends with an error, no result is left
// and the input stays, either way.
TEST_F(PipelineTest, AnInputWrittenToDuringThePassEndsTheFile) {
    // Appends one byte to the input at the first progress report, in each direction. The run
    // throws, only the input remains in dir, and tmp is empty.
    const std::string p = dir / "growing.bin";
    for (const bool decrypt : {false, true}) {
        SCOPED_TRACE(decrypt ? "decrypt" : "encrypt");
        const std::string input = decrypt ? p + ".lok" : p;
        writeFile(p, bytePattern(3 << 20));
        // The decryption round first encrypts p and removes it, so the .lok is the input.
        if (decrypt) {
            ASSERT_EQ(run(p).outcome, FileOutcome::Done);
            ::unlink(p.c_str());
        }
        bool touched = false;
        pipeline.onProgress = [&](std::uint64_t, std::uint64_t) {
            // Appends only on the first report.
            if (touched) return;
            touched = true;
            const int fd = ::open(input.c_str(), O_WRONLY | O_APPEND);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "x", 1), 1);
            ::close(fd);
        };
        try {
            run(input);
            ADD_FAILURE() << "no error";
        } catch (const PipelineError& e) {
            // The message quotes the input path.
            EXPECT_EQ(std::string(e.what()),
                      "The file \"" + input + "\" changed while it was being read.");
        }
        pipeline.onProgress = nullptr;
        EXPECT_TRUE(touched);
        // Only the input remains in dir: no result, and nothing else was created.
        EXPECT_EQ(dir.list(), (std::vector<std::string>{fileNameOf(input)}));
        EXPECT_TRUE(tmp.list().empty());
        ::unlink(input.c_str());
    }
}

// One output in place of the settings' places: named where asked, never
// beside the input nor in a prompted folder; a place refused before the
// pass ends the file without reading it; a device is written where it is.
TEST_F(PipelineTest, OneOutputTakesThePlaceOfTheSettingsPlaces) {
    // With pipeline.output set, encryptFile writes only there: never beside the input, and with no
    // prompt even though newLocation is on.
    settings.newLocation = true;  // would prompt, were the settings' places used
    const std::string input = dir / "plain.txt", out = makeFolder("out");
    writeFile(input, "one output");
    // An existing file used by the noClobber case.
    writeFile(out + "/taken.lok", "older");
    struct Case {
        std::string output;
        bool noClobber;
        FileOutcome outcome;
        std::string message;
    } cases[] = {
        {out + "/named.lok", false, FileOutcome::Done, ""},
        {"/dev/null", false, FileOutcome::Done, ""},
        {dir / "missing/x.lok", false, FileOutcome::Failed,
         "Cannot create file \"" + (dir / "missing/x.lok") + "\". No such file or directory"},
        {out + "/taken.lok", true, FileOutcome::Failed,
         "Cannot create file \"" + out + "/taken.lok\". File exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // The cases show where the output goes. A missing folder fails before the input is read,
        // so no "Encryption System 4 Complete." line is logged. noClobber refuses an existing name
        // with "File exists". /dev/null is written as it is.
        pipeline.output = c.output;
        pipeline.noClobber = c.noClobber;
        const FileResult r = pipeline.encryptFile(input, log);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        // Whether the input was read, judged by the last system's line in the log.
        const bool read = std::find(log.last().begin(), log.last().end(), "Encryption System 4 Complete.") !=
                          log.last().end();
        EXPECT_EQ(read, c.outcome == FileOutcome::Done);
        // written lists the output only when the file is done.
        EXPECT_EQ(r.written, c.outcome == FileOutcome::Done ? std::vector<std::string>{c.output}
                                                            : std::vector<std::string>{});
    }
    EXPECT_TRUE(prompts.calls.empty());
    // Nothing was written beside the input.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"out", "plain.txt"}));
    // The noClobber case left the existing file untouched.
    EXPECT_EQ(readFile(out + "/taken.lok"), "older");
    // And back, by the same policy.
    pipeline.output = dir / "back.txt";
    pipeline.noClobber = false;
    ASSERT_EQ(pipeline.decryptFile(out + "/named.lok", log).outcome, FileOutcome::Done);
    EXPECT_EQ(readFile(dir / "back.txt"), "one output");
    EXPECT_TRUE(tmp.list().empty());
}

}  // namespace
