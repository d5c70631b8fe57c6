// lok in pipes: `-` for standard input, `-o -` for standard output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>


#include "lok_runner.h"

using namespace qm;

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> withPassphrases(const ScratchDir& dir, unsigned systems,
                                         std::vector<std::string> args) {
    for (int n = 1; n <= 4; ++n) {
        if (!(systems >> (n - 1) & 1)) continue;
        const std::string name = "pass" + std::to_string(n);
        writeKey(dir / name, "pipe phrase " + std::to_string(n) + "\n");
        args.insert(args.begin() + 1, {"-p", std::to_string(n) + "=" + name});
    }
    return args;
}

// Runs a shell command line in `dir`; its exit status.
int shell(const std::string& command, const ScratchDir& dir) {
    return runShell(command, dir.path().string()).status;
}

}  // namespace

// Through pipes the bytes are those of the files: every subset of systems,
// sizes around the 8- and 16-byte blocks and around the 1 MiB chunks.
TEST(LokPipes, EncryptAndDecryptThroughPipesGiveTheFilesBytes) {
    ScratchDir dir("lok_pipes");
    struct Size {
        std::size_t bytes;
        bool allSubsets;
    };
    const Size sizes[] = {{0, true},          {1, true},           {7, true},
                          {8, true},          {9, true},           {15, true},
                          {16, true},         {17, true},          {4095, true},
                          {(1u << 20) - 1, false}, {1u << 20, false}, {(1u << 20) + 1, false},
                          {(2u << 20) + 24, false}};
    // No system at all is refused (the command line tests show it).
    for (unsigned systems = 1; systems < 16; ++systems) {
        for (const Size& size : sizes) {
            if (!size.allSubsets && systems != 15 && systems != 0b0101) continue;
            SCOPED_TRACE("systems mask " + std::to_string(systems) + ", size " +
                         std::to_string(size.bytes));
            const std::string plain = randomText(size.bytes, unsigned(size.bytes * 31 + systems));
            writeFile(dir / "data.bin", plain);
            const LokResult file = runLok(withPassphrases(dir, systems, {"encrypt", "data.bin"}), dir.path());
            ASSERT_EQ(file.status, 0) << file.err;

            const LokResult enc = runLokPiped(withPassphrases(dir, systems, {"encrypt", "-"}), dir.path(), plain);
            ASSERT_EQ(enc.status, 0) << enc.err;
            ASSERT_TRUE(enc.out == readFile(dir / "data.bin.lok"));

            const LokResult dec = runLokPiped(withPassphrases(dir, systems, {"decrypt", "-", "-o", "-"}),
                                              dir.path(), enc.out);
            ASSERT_EQ(dec.status, 0) << dec.err;
            ASSERT_TRUE(dec.out == plain);
        }
    }
    // Pipes leave no file behind.
    EXPECT_EQ(listDir(dir.path()),
              (std::vector<std::string>{"data.bin", "data.bin.lok", "pass1", "pass2", "pass3", "pass4"}));
}

// One of the two ends a file: standard input into a named result and a file
// out to standard output.
TEST(LokPipes, MixesWithFilesAtEitherEnd) {
    ScratchDir dir("lok_pipe_ends");
    const std::string plain = randomText(70001, 5);
    writeFile(dir / "data.bin", plain);
    const LokResult toFile = runLokPiped(withPassphrases(dir, 0b1010, {"encrypt", "-", "-o", "in.lok"}),
                                         dir.path(), plain);
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    const LokResult fromFile = runLokPiped(withPassphrases(dir, 0b1010, {"decrypt", "in.lok", "-o", "-"}),
                                           dir.path(), "");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_TRUE(fromFile.out == plain);
    // From a pipe the result's mode is that of a new file.
    const auto perms = fs::status(dir / "in.lok").permissions();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(mode_t(perms), mode_t(0666 & ~mask));
}

// The last blocks are checked before they go out: a wrong passphrase on any
// layer, or a cut file, ends the output with lok's message and exit 1.
TEST(LokPipes, DecryptionThatFailsItsCheckExitsOne) {
    ScratchDir dir("lok_pipe_damaged");
    const std::string plain = randomText(300000, 9);
    writeFile(dir / "data.bin", plain);
    ASSERT_EQ(runLok(withPassphrases(dir, 15, {"encrypt", "data.bin"}), dir.path()).status, 0);
    const std::string sealed = readFile(dir / "data.bin.lok");
    writeKey(dir / "wrong", "not it");
    for (int system = 1; system <= 4; ++system) {
        SCOPED_TRACE("wrong passphrase for system " + std::to_string(system));
        auto args = withPassphrases(dir, 15 & ~(1u << (system - 1)), {"decrypt", "-", "-o", "-"});
        args.insert(args.begin() + 1, {"-p", std::to_string(system) + "=wrong"});
        const LokResult r = runLokPiped(args, dir.path(), sealed);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "lok: Invalid file format\nlok: standard input: this can mean a wrong passphrase for "
                  "one of the systems, a system left out that encrypted the file or one added that "
                  "did not, or a file damaged or cut short\n");
        EXPECT_LT(r.out.size(), plain.size());
    }
    for (const std::size_t cut : {std::size_t(1), std::size_t(16), sealed.size() - 3}) {
        SCOPED_TRACE("cut to " + std::to_string(cut));
        const LokResult r = runLokPiped(withPassphrases(dir, 15, {"decrypt", "-"}), dir.path(),
                                        sealed.substr(0, cut));
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("lok: "));
        EXPECT_LT(r.out.size(), plain.size());
    }
}

TEST(LokPipes, TarArchiveRoundTripsByteForByte) {
    ScratchDir dir("lok_pipe_tar");
    fs::create_directories(dir / "tree/sub dir");
    writeFile(dir / "tree/a.txt", "first\n");
    writeFile(dir / "tree/sub dir/b.bin", randomText(1u << 20, 3));
    writeKey(dir / "key", "tar key\n");
    const std::string lok = "'" + lokPath() + "'";
    ASSERT_EQ(shell("tar -c tree | " + lok + " encrypt -p 4=key - -o - > tree.tar.lok", dir), 0);
    ASSERT_EQ(shell("tar -c tree > tree.tar", dir), 0);
    ASSERT_EQ(shell(lok + " decrypt -p 4=key - -o - < tree.tar.lok | cmp - tree.tar", dir), 0);
    fs::create_directories(dir / "out");
    ASSERT_EQ(shell(lok + " decrypt -p 4=key - < tree.tar.lok | tar -x -C out", dir), 0);
    EXPECT_EQ(shell("diff -r tree out/tree", dir), 0);
}

TEST(LokPipes, CommandLinesThatCannotWork) {
    ScratchDir dir("lok_pipe_usage");
    writeKey(dir / "key", "k\n");
    writeFile(dir / "data.bin", "x");
    // Standard input cannot be both the data and a passphrase.
    const LokResult both = runLokPiped({"encrypt", "--passphrase-fd", "4=0", "-"}, dir.path(), "x");
    EXPECT_EQ(both.status, 2);
    EXPECT_THAT(both.err, HasSubstr("standard input cannot carry both"));

    // A terminal gets no binary data unless -o - asks for it.
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    auto onTerminal = [&](std::vector<std::string> args) {
        const pid_t pid = fork();
        if (pid == 0) {
            ::dup2(slave, 1);
            ::dup2(slave, 2);
            execLok(args, dir.path());
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(onTerminal({"encrypt", "-p", "4=key", "-"}), 2);
    EXPECT_EQ(onTerminal({"encrypt", "-p", "4=key", "-o", "-", "data.bin"}), 0);
    ::close(slave);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) said.append(buf, std::size_t(n));
    ::close(master);
    EXPECT_THAT(said, HasSubstr("standard output is a terminal; redirect it, or give -o -"));
}

// A passphrase read from the data itself would take the data's first bytes
// as the key and leave the rest: any source that is the input file is refused.
TEST(LokPipes, PassphraseFromTheInputItselfIsRefused) {
    ScratchDir dir("lok_pipe_same_file");
    writeKey(dir / "data.bin", "the data\n");
    fs::create_hard_link(dir / "data.bin", dir / "alias");
    struct Case {
        std::vector<std::string> args;
        bool piped;
    };
    const Case cases[] = {
        {{"encrypt", "-p", "4=/dev/stdin", "-"}, true},
        {{"encrypt", "-p", "4=/proc/self/fd/0", "-o", "x.lok", "-"}, true},
        {{"decrypt", "-p", "2=/dev/stdin", "-", "-o", "-"}, true},
        {{"encrypt", "-p", "3=data.bin", "data.bin"}, false},
        {{"encrypt", "-p", "1=alias", "-o", "x.lok", "data.bin"}, false},
        {{"process", "-p", "4=data.bin", "data.bin"}, false},
        {{"process", "-p", "1=alias", "pass4", "data.bin"}, false},
    };
    writeKey(dir / "pass4", "other\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const LokResult r = c.piped ? runLokPiped(c.args, dir.path(), "piped data\n")
                                    : runLok(c.args, dir.path());
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr("cannot come from the FILE itself"));
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"alias", "data.bin", "pass4"}));
    }
    // Standard input stays usable for a passphrase when the FILE is a file.
    const LokResult ok = runLokPiped({"encrypt", "-p", "4=/dev/stdin", "data.bin"}, dir.path(), "key\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
}

// A pipe that stays open keeps lok waiting; a signal ends the wait with
// nothing left behind.
TEST(LokPipes, SignalWhileWaitingOnAPipeLeavesNothing) {
    ScratchDir dir("lok_pipe_signal");
    writeKey(dir / "key", "k\n");
    int in[2];
    ASSERT_EQ(::pipe(in), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::close(in[1]);
        execLok({"encrypt", "-p", "4=key", "-", "-o", "out.lok"}, dir.path());
    }
    ::close(in[0]);
    const std::string some = randomText(3u << 20, 1);  // more than a chunk
    ASSERT_EQ(::write(in[1], some.data(), some.size()), ssize_t(some.size()));
    ::usleep(300 * 1000);
    ::kill(pid, SIGINT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(in[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"key"});
}

namespace {

// A signal stops lok where it waits: on standard input, or on a FIFO output
// that has no reader yet. It says so, exits 128 + the signal and leaves
// nothing; the FIFO stays.
TEST(LokPipes, ASignalWhileWaitingSaysCancelledAndLeavesNothing) {
    ScratchDir dir("lok_wait_signal");
    writeKey(dir / "key", "k\n");
    writeFile(dir / "data", "some data");
    const std::string lok = "'" + lokPath() + "' encrypt -p 4=key ";
    const std::string cases[] = {
        // Held open for writing by the shell: a read that waits.
        "mkfifo in && exec 3<>in && " + lok + "- -o out.lok < in",
        "mkfifo f && " + lok + "data -o f",
    };
    for (const std::string& command : cases) {
        SCOPED_TRACE(command);
        ASSERT_EQ(shell("{ " + command + " 2> err & } ; sleep 0.3; kill -TERM $!; wait $!; echo $? > status",
                        dir),
                  0);
        EXPECT_EQ(readFile(dir / "status"), std::to_string(128 + SIGTERM) + "\n");
        EXPECT_EQ(readFile(dir / "err"), "lok: cancelled; no result was written and no file deleted\n");
        fs::remove(dir / "status");
        fs::remove(dir / "err");
    }
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"data", "f", "in", "key"}));
}

// A device, a FIFO or a descriptor named by -o is written into where it is,
// as -o - is: never replaced by a regular file, never moved to the trash.
TEST(LokOutputs, DevicesFifosAndDescriptorsAreWrittenInPlace) {
    ScratchDir dir("lok_in_place");
    writeKey(dir / "pass4", "in place\n");
    writeFile(dir / "data", randomText(300000, 41));
    ASSERT_EQ(runLok({"encrypt", "-p", "4=pass4", "data"}, dir.path()).status, 0);
    const std::string lok = readFile(dir / "data.lok");
    const std::string run = "'" + lokPath() + "' encrypt -p 4=pass4 data -o ";
    struct Case {
        const char* what;
        std::string command;
    } cases[] = {
        // Before the fix the FIFO went to the trash, so its reader gets nothing.
        {"a FIFO", "mkfifo f && { timeout 20 cat f > got & " + run + "f; s=$?; wait; exit $s; }"},
        {"/dev/stdout", run + "/dev/stdout > got"},
        {"/proc/self/fd/1", run + "/proc/self/fd/1 > got"},
        {"/dev/fd/3", run + "/dev/fd/3 3> got"},
        {"a process substitution", "bash -c \"" + run + ">(cat > got); s=\\$?; wait \\$!; exit \\$s\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "got");
        ASSERT_EQ(shell(c.command, dir), 0);
        ASSERT_TRUE(readFile(dir / "got") == lok);
        ASSERT_TRUE(fs::is_fifo(dir / "f"));
    }
    // Decrypting into /dev/null leaves the device as it is.
    ASSERT_EQ(runLok({"decrypt", "-p", "4=pass4", "data.lok", "-o", "/dev/null"}, dir.path()).status, 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"data", "data.lok", "f", "got", "pass4"}));

    fs::create_directory(dir / "folder");
    const LokResult folder = runLok({"encrypt", "-p", "4=pass4", "data", "-o", "folder"}, dir.path());
    EXPECT_EQ(folder.status, 1);
    EXPECT_THAT(folder.err, HasSubstr("Is a directory"));
}

}  // namespace

namespace {

// A failed read or write names what failed: the standard stream, or the
// file written where it is.
TEST(LokOutputs, ReadAndWriteFailuresNameTheStreamOrTheFile) {
    ScratchDir dir("lok_stream_errors");
    writeKey(dir / "pass4", "streams\n");
    writeFile(dir / "data", randomText(70000, 7));
    fs::create_directory(dir / "folder");
    const std::string lok = "'" + lokPath() + "' encrypt -p 4=pass4 ";
    struct Case {
        std::string command, message;
    } cases[] = {
        {lok + "data -o - > /dev/full",
         "lok: Cannot write standard output. No space left on device\n"},
        {lok + "data -o /dev/full", "lok: Cannot write file \"/dev/full\". No space left on device\n"},
        {lok + "- -o out.lok < folder", "lok: Cannot read standard input. Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(shell(c.command + " 2> err", dir), 1);
        EXPECT_EQ(readFile(dir / "err"), c.message);
        fs::remove(dir / "err");
    }
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"data", "folder", "pass4"}));
}

}  // namespace

namespace {

// A file named "-.lok" decrypts into a file named "-", as the man page says:
// the default name is a file's, never standard output.
TEST(LokPipes, DefaultNameDashIsAFile) {
    ScratchDir dir("lok_dash_name");
    writeKey(dir / "key", "dash\n");
    writeFile(dir / "plain", "dash data");
    ASSERT_EQ(runLok({"encrypt", "-p", "4=key", "-o", "-.lok", "plain"}, dir.path()).status, 0);
    const LokResult r = runLok({"decrypt", "-p", "4=key", "--", "-.lok"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(dir / "-"), "dash data");
}

}  // namespace
