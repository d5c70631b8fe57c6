// lok's options as scripts write them: --no-clobber, getopt's attached and
// bundled forms, and one exit status and one path form for every passphrase
// source that gives no passphrase; and the modes and bytes lok(1) promises.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lok_runner.h"

using namespace qm;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(LokNoClobber, RefusesAnOutputThatExistsAndOnlyThat) {
    ScratchDir dir("lok_no_clobber");
    const std::string d = dir.path().string();
    const fs::path trash = trashFolder();
    struct Case {
        std::vector<std::string> args;
        std::string taken;  // the name refused; empty: the run goes through
    };
    const Case cases[] = {
        {{"encrypt", "-n", "p.txt"}, "p.txt.lok"},
        {{"encrypt", "--no-clobber", "-o", "dangling", "p.txt"}, "dangling"},
        {{"decrypt", "--no-clobber", "enc.lok"}, "enc"},
        {{"decrypt", "-n", "-o", "p.txt", "enc.lok"}, "p.txt"},
        {{"process", "-n", "--delete-original", "p.txt"}, "p.txt.lok"},
        {{"process", "--no-clobber", "enc.lok"}, "enc"},
        // Written into where it is, as without -n: nothing is replaced.
        {{"encrypt", "-n", "-o", "/dev/null", "p.txt"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        fs::remove_all(trash);
        writeKey(dir / "key", "clobber");
        writeFile(dir / "p.txt", "new plain");
        ASSERT_EQ(runLok({"encrypt", "-p", "4=key", "-o", "enc.lok", "p.txt"}, dir.path()).status, 0);
        writeFile(dir / "p.txt.lok", "an older result");
        fs::permissions(dir / "p.txt.lok", fs::perms::owner_read);
        writeFile(dir / "enc", "an older plain file");
        fs::create_symlink("nowhere", dir / "dangling");
        const std::vector<std::string> before = listDir(dir.path());

        std::vector<std::string> args = c.args;
        args.insert(args.begin() + 1, {"-p", "4=key"});
        const LokResult r = runLok(args, dir.path());
        if (c.taken.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("Cannot create file \"" + d + "/" + c.taken + "\". File exists\n"));
        EXPECT_EQ(listDir(dir.path()), before);
        EXPECT_EQ(readFile(dir / "p.txt.lok"), "an older result");
        EXPECT_EQ(readFile(dir / "enc"), "an older plain file");
        EXPECT_EQ(readFile(dir / "p.txt"), "new plain");
        EXPECT_EQ(fs::read_symlink(dir / "dangling"), "nowhere");
        EXPECT_FALSE(fs::exists(trash));
    }
    // Without it the read-only older result goes to the trash.
    ASSERT_EQ(runLok({"encrypt", "-p", "4=key", "p.txt"}, dir.path()).status, 0);
    EXPECT_EQ(readFile(trash / "files/p.txt.lok"), "an older result");
    fs::remove_all(trash);
}

TEST(LokUsage, ShortOptionsTakeGetoptsAttachedAndBundledForms) {
    ScratchDir dir("lok_getopt_forms");
    writeKey(dir / "key", "forms");
    writeFile(dir / "a", "a text");
    writeFile(dir / "c", "c text");
    ASSERT_EQ(runLok({"encrypt", "-p", "4=key", "-o", "a.lok", "a"}, dir.path()).status, 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string made;  // a file there afterwards, or what stderr says
    };
    const Case cases[] = {
        {{"encrypt", "-p4=key", "-oOUT.lok", "a"}, 0, "OUT.lok"},
        {{"encrypt", "-qp", "4=key", "-o", "b.lok", "a"}, 0, "b.lok"},
        {{"encrypt", "-qnp4=key", "-o", "c.lok", "a"}, 0, "c.lok"},
        {{"decrypt", "-qp4=key", "-oBACK", "a.lok"}, 0, "BACK"},
        {{"process", "-qp4=key", "c"}, 0, "c.lok"},
        // A value is the option's whatever it looks like, and "--" ends them.
        {{"encrypt", "-p4=key", "-o", "-qx", "a"}, 0, "-qx"},
        {{"encrypt", "-p4=key", "--", "-qa"}, 1, "Cannot open file"},
        {{"encrypt", "-qz", "-p4=key", "a"}, 2, "unknown option -qz"},
        {{"encrypt", "-p4=key", "-o"}, 2, "option -o needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const LokResult r = runLok(c.args, dir.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            EXPECT_TRUE(fs::exists(dir / c.made));
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_THAT(r.err, HasSubstr(c.made));
        }
    }
    EXPECT_EQ(readFile(dir / "BACK"), "a text");
    const LokResult kdf = runLok({"kdf", "-ql8", "-pkey"}, dir.path());
    EXPECT_EQ(kdf.status, 0) << kdf.err;
    EXPECT_EQ(kdf.out, runLok({"kdf", "--length", "8", "--passphrase-file", "key"}, dir.path()).out);
}

// Every source that gives no passphrase is one class of error: status 1,
// and the file named by its absolute path, ".." kept as the kernel takes it.
TEST(LokPassphrases, EveryBadSourceExitsOneAndNamesItsFileInFull) {
    ScratchDir dir("lok_bad_sources");
    const std::string d = dir.path().string();
    writeFile(dir / "a", "data");
    writeKey(dir / "empty", "");
    writeKey(dir / "long", std::string(65 * 1024, 'k'));
    writeKey(dir / "locked", "key");
    fs::permissions(dir / "locked", fs::perms::none);
    fs::create_directory(dir / "folder");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    std::vector<Case> cases = {
        {{"encrypt", "-p", "4=missing", "a"},
         "Cannot open the passphrase file \"" + d + "/missing\". No such file or directory"},
        {{"decrypt", "--passphrase-file=2=folder", "a.lok"},
         "Cannot open the passphrase file \"" + d + "/folder\". Is a directory"},
        {{"process", "-p", "1=folder/../missing", "a"},
         "Cannot open the passphrase file \"" + d + "/folder/../missing\". No such file"},
        {{"kdf", "-l", "8", "-p", "missing"}, "Cannot open the passphrase file \"" + d + "/missing\""},
        {{"encrypt", "-p", "3=empty", "a"}, "The passphrase for system 3 (Triple-DES) from " + d + "/empty is empty"},
        {{"process", "-p", "1=./folder/../empty", "a"},
         "The passphrase for system 1 (Blowfish) from " + d + "/folder/../empty is empty"},
        {{"encrypt", "-p", "4=long", "a"}, "passphrase file too long: " + d + "/long"},
    };
    if (::geteuid() != 0)  // root reads it all the same
        cases.push_back({{"encrypt", "-p", "4=locked", "a"},
                         "Cannot open the passphrase file \"" + d + "/locked\". Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const LokResult r = runLok(c.args, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr(c.err));
        EXPECT_EQ(r.out, "");
    }
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"a", "empty", "folder", "locked", "long"}));
}

// A result of standard input is made as the shell's > makes a file, whatever
// file the shell put on standard input; a named input passes its mode on.
TEST(LokFiles, AResultOfStandardInputGets0666LessTheUmask) {
    ScratchDir dir("lok_stdin_mode");
    writeKey(dir / "key", "mode");
    writeKey(dir / "in", "private data");  // 0600
    const mode_t mask = ::umask(022);
    const LokResult fromStdin = runLok({"encrypt", "-p", "4=key", "-o", "piped.lok", "-"}, dir.path(), dir / "in");
    const LokResult named = runLok({"encrypt", "-p", "4=key", "-o", "named.lok", "in"}, dir.path());
    const LokResult back = runLok({"decrypt", "-p", "4=key", "-o", "back", "-"}, dir.path(), dir / "named.lok");
    ::umask(mask);
    ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
    ASSERT_EQ(named.status, 0) << named.err;
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(modeOf(dir / "piped.lok"), 0644u);
    EXPECT_EQ(modeOf(dir / "named.lok"), 0600u);
    EXPECT_EQ(modeOf(dir / "back"), 0644u);
    EXPECT_EQ(readFile(dir / "back"), "private data");
}

// As the format's readers always have, a decryption ignores what follows the
// last whole block of the layer it runs first: up to 15 bytes after AES-256's,
// up to 7 after the 8-byte blocks of systems 1 to 3. A whole block more fails.
TEST(LokDecrypt, BytesAfterTheLastWholeBlockAreIgnored) {
    ScratchDir dir("lok_tail_bytes");
    writeKey(dir / "key", "tail");
    writeFile(dir / "plain", randomText(1000, 7));
    struct Case {
        int system;
        std::size_t extra;
        int status;
    };
    const Case cases[] = {{4, 1, 0}, {4, 15, 0}, {4, 16, 1}, {2, 7, 0}, {2, 8, 1}, {1, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("system " + std::to_string(c.system) + ", " + std::to_string(c.extra) + " bytes");
        const std::string pass = std::to_string(c.system) + "=key";
        ASSERT_EQ(runLok({"encrypt", "-p", pass, "-o", "x.lok", "plain"}, dir.path()).status, 0);
        dropRecord(dir / "x.lok");
        writeFile(dir / "x.lok", readFile(dir / "x.lok") + randomText(c.extra, 9));
        fs::remove(dir / "x");
        const LokResult r = runLok({"decrypt", "-p", pass, "x.lok"}, dir.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            EXPECT_TRUE(readFile(dir / "x") == readFile(dir / "plain"));
        }
    }
}

}  // namespace
