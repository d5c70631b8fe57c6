// What lok tells a script on stderr when a file does not go as asked: which
// file an error ended, which files it kept from being processed, which were
// left out, and what "Invalid file format" can mean.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lok_runner.h"

using namespace qm;
namespace fs = std::filesystem;

namespace {

const std::string kMeans =
    ": this can mean a wrong passphrase for one of the systems, a system left out that encrypted "
    "the file or one added that did not, or a file damaged or cut short\n";

TEST(LokProcess, AnErrorNamesItsFileAndEachFileItKeptFromBeingProcessed) {
    ScratchDir dir("lok_process_error");
    writeKey(dir / "key", "right");
    writeKey(dir / "wrong", "wrong");
    const std::string d = dir.path().string();
    struct Case {
        std::vector<std::string> files;
        std::string err;
        std::vector<std::string> made;  // results there afterwards
    };
    const Case cases[] = {
        // A wrong passphrase on the second of three.
        {{"a.txt", "b.txt.lok", "c.txt"},
         "lok: " + d + "/b.txt.lok: Invalid file format\n"
         "lok: " + d + "/b.txt.lok" + kMeans +
         "lok: " + d + "/c.txt: not processed: an error ended the run before it\n",
         {"a.txt.lok"}},
        // A file that is not there, first of three.
        {{"gone.txt", "a.txt", "c.txt"},
         "lok: " + d + "/gone.txt: Cannot open file \"" + d + "/gone.txt\". No such file or directory\n"
         "lok: " + d + "/a.txt: not processed: an error ended the run before it\n"
         "lok: " + d + "/c.txt: not processed: an error ended the run before it\n",
         {}},
        // The last one: nothing after it to name, and no hint for an encryption.
        {{"a.txt", "gone.txt"},
         "lok: " + d + "/gone.txt: Cannot open file \"" + d + "/gone.txt\". No such file or directory\n",
         {"a.txt.lok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.files));
        for (const char* name : {"a.txt", "c.txt"}) writeFile(dir / name, name);
        for (const char* name : {"a.txt.lok", "c.txt.lok", "b.txt"}) fs::remove(dir / name);
        ASSERT_EQ(runLok({"encrypt", "-p", "4=key", "-o", "b.txt.lok", "a.txt"}, dir.path()).status, 0);
        dropRecord(dir / "b.txt.lok");
        std::vector<std::string> args = {"process", "-q", "-p", "4=wrong"};
        args.insert(args.end(), c.files.begin(), c.files.end());
        const LokResult r = runLok(args, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        for (const char* name : {"a.txt.lok", "c.txt.lok", "b.txt"}) {
            const bool made = std::find(c.made.begin(), c.made.end(), name) != c.made.end();
            EXPECT_EQ(fs::exists(dir / name), made) << name;
        }
    }
}

// A folder or a FIFO among the files is left out, as the drop target leaves
// it out; the log says so as it always has, and the exit status and stderr
// say so too, also with -q.
TEST(LokProcess, AFileLeftOutExitsOneAndSaysSoOnStderr) {
    ScratchDir dir("lok_process_left_out");
    writeKey(dir / "key", "key");
    writeFile(dir / "a.txt", "a");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string d = dir.path().string();
    const std::string err = "lok: " + d + "/folder: Not a regular file. Skipping.\n"
                            "lok: " + d + "/fifo: Not a regular file. Skipping.\n";
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "-q" : "not quiet");
        fs::remove(dir / "a.txt.lok");
        std::vector<std::string> args = {"process", "-p", "4=key", "folder", "a.txt", "fifo"};
        if (quiet) args.insert(args.begin() + 1, "-q");
        const LokResult r = runLok(args, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, err);
        if (quiet) {
            EXPECT_EQ(r.out, "");
        } else {
            EXPECT_THAT(r.out, ::testing::HasSubstr("/folder\nNot a regular file. Skipping.\n"));
        }
        EXPECT_TRUE(fs::exists(dir / "a.txt.lok"));
    }
}

// lok decrypt and lok process follow the format's own words with a line
// that names the file and says what they can mean.
TEST(LokDecrypt, InvalidFileFormatSaysWhatItCanMeanAndNamesTheFile) {
    ScratchDir dir("lok_invalid_hint");
    writeKey(dir / "key", "right");
    writeKey(dir / "wrong", "wrong");
    writeFile(dir / "plain", "some text to encrypt");
    ASSERT_EQ(runLok({"encrypt", "-p", "4=key", "-o", "x.lok", "plain"}, dir.path()).status, 0);
    dropRecord(dir / "x.lok");
    writeFile(dir / "cut.lok", readFile(dir / "x.lok").substr(0, 16));
    const std::string d = dir.path().string();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"decrypt", "-p", "4=wrong", "x.lok"}, "lok: Invalid file format\nlok: " + d + "/x.lok" + kMeans},
        {{"decrypt", "-p", "4=key", "-o", "out", "cut.lok"},
         "lok: Invalid file format\nlok: " + d + "/cut.lok" + kMeans},
        // A system added that did not encrypt it.
        {{"decrypt", "-p", "4=key", "-p", "2=key", "x.lok"},
         "lok: Invalid file format\nlok: " + d + "/x.lok" + kMeans},
        {{"decrypt", "-p", "4=wrong", "-o", "out", "-"}, "lok: Invalid file format\nlok: standard input" + kMeans},
        {{"process", "-q", "-p", "4=wrong", "x.lok"},
         "lok: " + d + "/x.lok: Invalid file format\nlok: " + d + "/x.lok" + kMeans},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const LokResult r = runLok(c.args, dir.path(), dir / "x.lok");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(fs::exists(dir / "out"));
        EXPECT_FALSE(fs::exists(dir / "x"));
    }
}

}  // namespace
