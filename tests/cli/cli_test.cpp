// lok end to end: the real binary on real files in a scratch folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "../cipher/vec_file.h"
#include "cipher/passphrase_key.h"
#include "lok_runner.h"
#include "tests/support/layer_bytes.h"

using namespace qm;

using ::testing::HasSubstr;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::vector<std::string> passArgs(const ScratchDir& dir, unsigned systems) {
    std::vector<std::string> args;
    for (int n = 1; n <= 4; ++n) {
        if (!(systems >> (n - 1) & 1)) continue;
        const std::string name = "pass" + std::to_string(n);
        writeFile(dir / name, "phrase " + std::to_string(n * 7) + "\n");
        args.push_back("-p");
        args.push_back(std::to_string(n) + "=" + name);
    }
    return args;
}

std::uint64_t layeredSize(std::uint64_t n, unsigned systems) {
    for (int s = 0; s < 4; ++s)
        if (systems >> s & 1) n = (n / (s == 3 ? 16 : 8) + 1) * (s == 3 ? 16 : 8);
    return n;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(LokRoundTrip, EverySubsetOfSystemsAndSizesFromEmptyToSeveralMiB) {
    ScratchDir dir("lok_subsets");
    const std::size_t sizes[] = {0, 1, 15, 16, 17, 4099, (3u << 20) + 5};
    for (unsigned systems = 0; systems < 16; ++systems) {
        const auto pass = passArgs(dir, systems);
        for (const std::size_t n : sizes) {
            SCOPED_TRACE("systems mask " + std::to_string(systems) + ", size " + std::to_string(n));
            const std::string plain = randomText(n, unsigned(n + systems));
            writeFile(dir / "data.bin", plain);
            const LokResult enc = runLok(concat({"encrypt"}, concat(pass, {"data.bin"})), dir.path());
            if (systems == 0) {
                // No layer: refused, not a plain copy under a .lok name.
                EXPECT_EQ(enc.status, 2) << enc.err;
                EXPECT_NE(enc.err.find("no passphrase given for any system"), std::string::npos) << enc.err;
                EXPECT_FALSE(fs::exists(dir / "data.bin.lok"));
                continue;
            }
            ASSERT_EQ(enc.status, 0) << enc.err;
            ASSERT_EQ(fs::file_size(dir / "data.bin.lok"), layeredSize(n, systems));
            EXPECT_NE(readFile(dir / "data.bin.lok"), plain);
            fs::remove(dir / "data.bin");

            const LokResult dec = runLok(concat({"decrypt"}, concat(pass, {"data.bin.lok"})), dir.path());
            ASSERT_EQ(dec.status, 0) << dec.err;
            ASSERT_TRUE(readFile(dir / "data.bin") == plain);
            fs::remove(dir / "data.bin.lok");
        }
    }
    // Nothing but the passphrase files and the last result remains.
    for (const std::string& name : listDir(dir.path()))
        EXPECT_TRUE(name == "data.bin" || name.rfind("pass", 0) == 0) << name;
}

TEST(LokRoundTrip, OutputMatchesTheComponentsLayerForLayer) {
    ScratchDir dir("lok_cascade");
    for (const VecGroup& g : readVecFile("format.vec")) {
        if (g.section != "Cascade") continue;
        SCOPED_TRACE(g.where());
        std::vector<std::string> args = {"encrypt", "-o", "out.lok"};
        for (int n = 1; n <= 4; ++n) {
            const Bytes pass = g.bytes("Passphrase" + std::to_string(n));
            if (pass.empty()) continue;
            writeFile(dir / ('p' + std::to_string(n)), std::string(pass.begin(), pass.end()));
            args.insert(args.end(), {"-p", std::to_string(n) + "=p" + std::to_string(n)});
        }
        const Bytes in = g.bytes("In");
        writeFile(dir / "in", std::string(in.begin(), in.end()));
        args.push_back("in");
        fs::remove(dir / "out.lok");
        const LokResult r = runLok(args, dir.path());
        if (args.size() == 4) {  // no system: refused
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_FALSE(fs::exists(dir / "out.lok"));
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string out = readFile(dir / "out.lok");
        EXPECT_EQ(toHex(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()), g.get("Out"));
        for (int n = 1; n <= 4; ++n) fs::remove(dir / ('p' + std::to_string(n)));
    }
}

TEST(LokFiles, OutputNamesAndAtomicReplacement) {
    ScratchDir dir("lok_names");
    writeFile(dir / "p", "key");
    writeFile(dir / "REPORT", "report text");
    writeFile(dir / "REPORT.LOK", "old contents, replaced");
    // The replaced output goes to this trash; the output takes the input's
    // permissions less the umask.
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::chmod((dir / "REPORT").c_str(), 0666);
    const mode_t mask = ::umask(027);
    const LokResult enc = runLok({"encrypt", "-p", "4=p", "-o", "REPORT.LOK", "REPORT"}, dir.path());
    ::umask(mask);
    ASSERT_EQ(enc.status, 0);
    EXPECT_THAT(enc.err, HasSubstr("the existing " + (dir / "REPORT.LOK").string() +
                                   " went to the trash: "));
    EXPECT_EQ(readFile(dir / "data/Trash/files/REPORT.LOK"), "old contents, replaced");
    fs::remove_all(dir / "data");
    EXPECT_EQ(fs::file_size(dir / "REPORT.LOK"), 16u);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "REPORT.LOK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    fs::remove(dir / "REPORT");
    ASSERT_EQ(runLok({"decrypt", "--passphrase-file=4=p", "REPORT.LOK"}, dir.path()).status, 0);
    EXPECT_EQ(readFile(dir / "REPORT"), "report text");

    // A failed decryption leaves an existing output as it was and no stray files.
    writeFile(dir / "wrong", "not the key");
    dropRecord(dir / "REPORT.LOK");
    const LokResult r = runLok({"decrypt", "-p", "4=wrong", "REPORT.LOK"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Invalid file format"));
    EXPECT_EQ(readFile(dir / "REPORT"), "report text");
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"REPORT", "REPORT.LOK", "p", "wrong"}));

    // Output onto the input itself is refused, also through a link.
    ASSERT_EQ(::symlink("REPORT", (dir / "link").c_str()), 0);
    for (const char* out : {"REPORT", "link"}) {
        const LokResult self = runLok({"encrypt", "-p", "1=p", "-o", out, "REPORT"}, dir.path());
        EXPECT_EQ(self.status, 1);
        EXPECT_THAT(self.err, HasSubstr("\". It is the input file"));
    }
    EXPECT_EQ(readFile(dir / "REPORT"), "report text");
    ::unsetenv("XDG_DATA_HOME");
}

TEST(LokFiles, FailuresExitOneWithTheProgramsTextsAndLeaveNothing) {
    ScratchDir dir("lok_failures");
    writeFile(dir / "p", "key");
    fs::permissions(dir / "p", fs::perms::owner_read | fs::perms::owner_write);
    writeFile(dir / "empty.lok", "");
    writeFile(dir / "in", "data");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string abs = dir.path().string();
    for (const Case& c : {
             Case{{"encrypt", "-p", "2=p", "missing"},
                  "lok: Cannot open file \"" + abs + "/missing\". No such file or directory\n"},
             Case{{"decrypt", "-p", "3=p", "empty.lok"},
                  "lok: Invalid file format\nlok: " + abs +
                      "/empty.lok: this can mean a wrong passphrase for one of the systems, a system "
                      "left out that encrypted the file or one added that did not, or a file damaged "
                      "or cut short\n"},
             Case{{"encrypt", "-p", "2=p", "-o", "nofolder/out.lok", "in"},
                  "lok: Cannot create file \"" + abs + "/nofolder/out.lok\". No such file or directory\n"},
         }) {
        SCOPED_TRACE(c.args[3]);
        const LokResult r = runLok(c.args, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
    }
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"empty.lok", "in", "p"}));
}

// An input that is not a regular file is refused by name before anything
// is made, whichever way it goes.
TEST(LokFiles, AnInputThatIsNoRegularFileIsRefusedByName) {
    ScratchDir dir("lok_not_regular");
    writeFile(dir / "p", "key");
    fs::permissions(dir / "p", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(dir / "folder");
    for (const char* command : {"encrypt", "decrypt"}) {
        SCOPED_TRACE(command);
        const LokResult r = runLok({command, "-p", "2=p", "-o", "out", "folder"}, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "lok: Cannot open file \"" + dir.path().string() + "/folder\". Not a regular file\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"folder", "p"}));
}

// A read that fails is worded as every front end words it, and leaves nothing.
TEST(LokFiles, AFailedReadNamesTheFile) {
    ScratchDir dir("lok_read_fails");
    writeFile(dir / "p", "key");
    fs::permissions(dir / "p", fs::perms::owner_read | fs::perms::owner_write);
    std::string input = (dir / "unreadable").string(), why = "Permission denied";
    writeFile(input, "data");
    ::chmod(input.c_str(), 0);
    if (::geteuid() == 0) {  // root reads every file; this one fails on reading
        input = "/proc/self/mem";
        why = "Input/output error";
    }
    const LokResult r = runLok({"encrypt", "-p", "4=p", "-o", "out.lok", input}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lok: Cannot open file \"" + input + "\". " + why + "\n");
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"p", "unreadable"}));
}

TEST(LokUsage, BadCommandLinesExitTwoHelpAndVersionExitZero) {
    ScratchDir dir("lok_usage");
    writeFile(dir / "a.txt", "x");
    writeFile(dir / "p", "x");
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"frobnicate"},
        {"encrypt"},
        {"encrypt", "a.txt", "b.txt"},
        {"encrypt", "--bogus", "a.txt"},
        {"encrypt", "-p", "5=p", "a.txt"},
        {"encrypt", "-p", "1", "a.txt"},
        {"encrypt", "-p", "1=p", "--ask", "1", "a.txt"},
        {"encrypt", "-o"},
        {"decrypt", "-p", "1=p", "a.txt"},  // no .lok to strip
        {"decrypt", ".lok"},
        {"decrypt", "-p", "1=p", "sub/.lok"},  // nothing left to name the output
        {"kdf", "-p", "p"},
        {"kdf", "--length", "ten", "-p", "p"},
        {"kdf", "--length", "8"},
        {"help", "nosuch"},
        {"help", "kdf", "extra"},
        {"--version", "extra"},
        {"-V", "--help"},
    };
    for (const auto& args : bad) {
        const LokResult r = runLok(args, dir.path());
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args) << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"a.txt", "p"}));

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"help", "kdf"}, {"encrypt", "--help"},
          {"decrypt", "-h"}}) {
        const LokResult r = runLok(args, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_THAT(r.out, HasSubstr("Usage: lok"));
    }
    // What becomes of an output that was there, and what the exit status
    // cannot tell, are said where the options are.
    for (const char* command : {"encrypt", "decrypt"}) {
        const LokResult r = runLok({command, "--help"}, dir.path());
        EXPECT_THAT(r.out, HasSubstr("the old one goes to the trash")) << command;
        EXPECT_THAT(r.out, HasSubstr("-q, --quiet")) << command;
        EXPECT_THAT(r.out, HasSubstr("\nExit status: 0 when the output was written")) << command;
    }
    EXPECT_THAT(runLok({"decrypt", "--help"}, dir.path()).out, HasSubstr("lok exits 0 with garbage"));
    const LokResult v = runLok({"--version"}, dir.path());
    EXPECT_EQ(v.status, 0);
    EXPECT_THAT(v.out, ::testing::MatchesRegex("lok \\(Quillmark\\) [0-9.]+\n"));
}

// Arguments that cannot be meant are refused with exit 2 and a text that
// says which, before anything is written: an empty or second output, a key
// length the derivation cannot give. (A passphrase file that cannot be
// opened is a bad source, status 1: LokPassphrases.EveryBadSourceExitsOne….)
TEST(LokUsage, AmbiguousOrImpossibleArgumentsSayWhich) {
    ScratchDir dir("lok_usage_said");
    writeFile(dir / "a.txt", "x");
    writeFile(dir / "p", "x");
    fs::permissions(dir / "p", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(dir / "folder");
    const std::string abs = dir.path().string();
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {{"encrypt", "-p", "1=p", "-o", "", "a.txt"}, "option -o needs a value, not an empty one"},
        {{"encrypt", "-p", "1=p", "--output=", "a.txt"}, "option --output needs a value, not an empty one"},
        {{"encrypt", "-p", "1=p", "-o", "x", "-o", "y", "a.txt"}, "option -o may be given only once"},
        {{"decrypt", "-p", "1=p", "-o", "x", "--output=y", "a.lok"},
         "option --output may be given only once"},
        {{"kdf", "-l", "0", "-p", "p"}, "--length expects a number of bytes from 1 to 256, got \"0\""},
        {{"kdf", "-l", "257", "-p", "p"}, "from 1 to 256, got \"257\""},
        {{"kdf", "--length=4294967296", "-p", "p"}, "from 1 to 256"},
        {{"kdf", "-l", "8", "-l", "8", "-p", "p"}, "option -l may be given only once"},
        {{"kdf", "-l", "8", "-p", "p", "-p", "p"}, "option -p may be given only once"},
        {{"process", "-p", "1=p", "--config", "folder", "--config=folder", "a.txt"},
         "option --config may be given only once"},
        {{"process", "-p", "1=p", "--new-location", "folder", "--new-location", "folder", "a.txt"},
         "option --new-location may be given only once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const LokResult r = runLok(c.args, dir.path());
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(c.said));
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"a.txt", "folder", "p"}));
}

TEST(LokPassphrases, FilesLoseExactlyOneTrailingLineBreak) {
    ScratchDir dir("lok_kdf");
    struct Case {
        std::string file, passphrase;
    };
    for (const Case& c : {Case{"abc", "abc"}, Case{"abc\n", "abc"}, Case{"abc\r\n", "abc"},
                          Case{"abc\n\n", "abc\n"}, Case{"abc\r", "abc\r"},
                          Case{"\n", ""}, Case{std::string("a\0b", 3), std::string("a\0b", 3)},
                          Case{"\xe9t\xe9\n", "\xe9t\xe9"}}) {
        writeFile(dir / "p", c.file);
        const LokResult r = runLok({"kdf", "--length", "32", "-p", "p"}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto key = cipher::deriveKey(c.passphrase, 32);
        EXPECT_EQ(r.out, toHex(key) + "\n") << ::testing::PrintToString(c.file);
    }
    writeFile(dir / "p", "abc");
    EXPECT_EQ(runLok({"kdf", "-l", "16", "-p", "p"}, dir.path()).out,
              "2aa17baa76a4c4cd4b73a5f934b4cc1a\n");
    EXPECT_EQ(runLok({"kdf", "-l", "256", "-p", "p"}, dir.path()).out.size(), 513u);
}

// A source named on the command line that gives no passphrase (an empty
// file, a `pass show` that failed) is an error, never a system skipped; one
// longer than the settings file keeps cannot make a file. The length is that
// of the Windows-1252 bytes that become the key.
TEST(LokPassphrases, EmptyOrOverlongSourcesAreRefused) {
    ScratchDir dir("lok_empty_long");
    writeFile(dir / "in", "plain");
    const std::string e9 = "\u00e9";
    struct Case {
        std::string file;
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {"\n", {"encrypt", "-p", "1=p", "in"},
         "The passphrase for system 1 (Blowfish) from " + dir.path().string() + "/p is empty"},
        {"", {"decrypt", "-p", "2=p", "in.lok"},
         "The passphrase for system 2 (DES) from " + dir.path().string() + "/p is empty"},
        {"\r\n", {"process", "-p", "3=p", "in"},
         "The passphrase for system 3 (Triple-DES) from " + dir.path().string() + "/p is empty"},
        // Standard input is /dev/null here.
        {"x", {"encrypt", "--passphrase-fd", "4=0", "in"},
         "The passphrase for system 4 (AES-256) from descriptor 0 is empty"},
        {std::string(2048, 'k'), {"encrypt", "-p", "4=p", "in"},
         "The passphrase for system 4 (AES-256) is longer than 2047 characters"},
        {std::string(2047, 'k') + "\n", {"encrypt", "-p", "4=p", "in"}, ""},
        {std::string(2048, 'k'), {"process", "-p", "1=p", "in"},
         "The passphrase for system 1 (Blowfish) is longer than 2047 characters"},
        // 4094 bytes of UTF-8, 2047 of Windows-1252.
        {[&] { std::string s; for (int i = 0; i < 2047; ++i) s += e9; return s; }(),
         {"encrypt", "-p", "2=p", "in"}, ""},
        {[&] { std::string s; for (int i = 0; i < 2048; ++i) s += e9; return s; }(),
         {"encrypt", "-p", "2=p", "in"}, "The passphrase for system 2 (DES) is longer than 2047"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " with " + std::to_string(c.file.size()) +
                     " bytes");
        writeFile(dir / "p", c.file);
        fs::remove(dir / "in.lok");
        const LokResult r = runLok(c.args, dir.path());
        if (c.error.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(fs::exists(dir / "in.lok"));
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr(c.error));
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(dir / "in.lok"));
    }
    // A decryption still takes a long one: files made with it stay readable.
    const std::string longPhrase(3000, 'k');
    writeFile(dir / "old.lok",
              encryptLayer(cipher::Algorithm::Aes256, longPhrase, readFile(dir / "in")));
    writeFile(dir / "p", longPhrase);
    const LokResult old = runLok({"decrypt", "-p", "4=p", "old.lok"}, dir.path());
    EXPECT_EQ(old.status, 0) << old.err;
    EXPECT_EQ(readFile(dir / "old"), "plain");
}

// Runs lok on a pseudo-terminal, typing `input`; returns exit status and the
// terminal's output.
std::pair<int, std::string> runOnTerminal(const std::vector<std::string>& args,
                                          const fs::path& cwd, const std::string& input) {
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execLok(args, cwd);
    }
    std::string shown;
    std::size_t typed = 0;
    char buf[256];
    for (;;) {
        pollfd pfd{master, POLLIN, 0};
        if (::poll(&pfd, 1, 30000) <= 0) {  // a prompt that never comes: stop, fail
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;  // EIO once the child has gone
        shown.append(buf, std::size_t(n));
        // Answer each prompt with the next line of input.
        while (typed < input.size() && shown.rfind(": ") == shown.size() - 2) {
            const std::size_t end = input.find('\n', typed) + 1;
            if (::write(master, input.data() + typed, end - typed) < 0) break;
            typed = end;
            break;
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, shown};
}

TEST(LokPassphrases, AskReadsTheTerminalWithoutEchoAndConfirmsWhenEncrypting) {
    ScratchDir dir("lok_ask");
    writeFile(dir / "in", "secret data");
    // Typed text becomes Windows-1252 bytes: "é" is the single byte E9.
    const auto [status, shown] =
        runOnTerminal({"encrypt", "--ask", "2", "in"}, dir.path(), "caf\u00e9\ncaf\u00e9\n");
    ASSERT_EQ(status, 0) << shown;
    EXPECT_THAT(shown, HasSubstr("Passphrase for system 2 (DES): "));
    EXPECT_THAT(shown, HasSubstr("Repeat the passphrase for system 2 (DES): "));
    EXPECT_THAT(shown, ::testing::Not(HasSubstr("caf")));
    writeFile(dir / "p", "caf\xe9");
    ASSERT_EQ(runLok({"decrypt", "-p", "2=p", "-o", "back", "in.lok"}, dir.path()).status, 0);
    EXPECT_EQ(readFile(dir / "back"), "secret data");

    const auto [mismatch, text] =
        runOnTerminal({"encrypt", "--ask", "1", "-o", "x.lok", "in"}, dir.path(), "one\ntwo\n");
    EXPECT_EQ(mismatch, 1);
    EXPECT_THAT(text, HasSubstr("do not match"));
    EXPECT_FALSE(fs::exists(dir / "x.lok"));

    const auto [unmappable, text2] =
        runOnTerminal({"decrypt", "--ask", "4", "-o", "y", "in.lok"}, dir.path(), "\u0141\n");
    EXPECT_EQ(unmappable, 1);
    EXPECT_THAT(text2, HasSubstr("has no Windows-1252 byte"));

    // An empty answer is refused at once, before the confirmation.
    const auto [empty, text3] =
        runOnTerminal({"encrypt", "--ask", "3", "-o", "z.lok", "in"}, dir.path(), "\n");
    EXPECT_EQ(empty, 1);
    EXPECT_THAT(text3, HasSubstr("The passphrase for system 3 (Triple-DES) from the terminal is empty"));
    EXPECT_THAT(text3, ::testing::Not(HasSubstr("Repeat")));
    EXPECT_FALSE(fs::exists(dir / "z.lok"));
}

}  // namespace

namespace {

TEST(LokFiles, InterruptedRunRemovesItsTemporaryFiles) {
    ScratchDir dir("lok_signal");
    writeFile(dir / "p", "key");
    {
        std::ofstream big(dir / "big", std::ios::binary);
        big.seekp((256 << 20) - 1);
        big.put('x');  // sparse; Triple-DES on the portable code takes seconds
    }
    const pid_t pid = fork();
    if (pid == 0) {
        ::setenv("QUILLMARK_CIPHER_PORTABLE", "1", 1);
        execLok({"encrypt", "-p", "3=p", "big"}, dir.path());
    }
    // Wait for the temporary output to appear (a hidden file, or an unnamed
    // one, which /proc shows as "#inode (deleted)" in its folder), then stop
    // the run. lok keeps itself from being dumped, which hides its
    // descriptors from anyone but root; for others, a quarter of a second of
    // processor time says the pass is under way, its output open.
    const std::string proc = "/proc/" + std::to_string(pid);
    auto writing = [&] {
        for (const std::string& name : listDir(dir.path()))
            if (name.rfind(".big.lok.", 0) == 0) return true;
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator(proc + "/fd", ec))
            if (std::filesystem::read_symlink(fd.path(), ec).string().rfind(dir.path().string() + "/#", 0) == 0)
                return true;
        if (!ec) return false;
        std::ifstream stat(proc + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto afterName = line.rfind(')');
        if (afterName == std::string::npos) return false;
        std::istringstream fields(line.substr(afterName + 2));
        std::string field;
        long ticks = 0;
        // Fields 3 to 15 of stat(5); 14 and 15 are the user and system time.
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::stol(field);
        return ticks >= ::sysconf(_SC_CLK_TCK) / 4;
    };
    bool seen = false;
    for (int i = 0; i < 20000 && !seen; ++i) {
        seen = writing();
        if (!seen) ::usleep(1000);
    }
    // The signal stops the pass; lok says so and ends with 128 + the signal.
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(seen);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << "finished before it could be interrupted";
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"big", "p"}));
}

}  // namespace

namespace {

// Reading the settings leaves no trace: without a settings file, show (and
// seal and unseal, which refuse) say so and create no settings folder.
TEST(LokSettings, ReadingCreatesNoFolder) {
    ScratchDir dir("lok_settings_trace");
    // A copy in a folder others may write to: lok does not keep settings
    // beside itself there, and looks in the user's configuration folder.
    fs::create_directory(dir / "bin");
    fs::copy_file(lokPath(), dir / "bin/lok");
    fs::permissions(dir / "bin", fs::perms(0775));
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "config");
    const std::string env = "HOME='" + (dir / "home").string() + "' XDG_CONFIG_HOME='" +
                            (dir / "config").string() + "' ";
    struct Case {
        std::string setting, args, folder;
    };
    const Case cases[] = {
        {"env -u QUILLMARK_CONFIG_DIR ", "show", (dir / "config/quillmark").string()},
        {"env -u QUILLMARK_CONFIG_DIR ", "show --reveal", (dir / "config/quillmark").string()},
        {"env -u QUILLMARK_CONFIG_DIR ", "seal", (dir / "config/quillmark").string()},
        {"env QUILLMARK_CONFIG_DIR='" + (dir / "chosen").string() + "' ", "unseal",
         (dir / "chosen").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting + c.args);
        const std::string line = c.setting + env + "bin/lok settings " + c.args + " > out 2> err";
        EXPECT_EQ(runShell(line, dir.path().string()).status, 1);
        EXPECT_EQ(readFile(dir / "err"), "lok: No settings file in " + c.folder + "\n");
        EXPECT_EQ(listDir(dir / "config"), std::vector<std::string>{});
        EXPECT_EQ(listDir(dir / "home"), std::vector<std::string>{});
        EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"bin", "config", "err", "home", "out"}));
    }
}

}  // namespace
