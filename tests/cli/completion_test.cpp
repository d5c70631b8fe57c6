// lok's shell completion: the bash script loads without a word and completes
// as bash splits the line (driven through COMP_WORDS, as bash does); the zsh
// function parses and compinit files it under lok.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kBashScript = QM_SOURCE_DIR "/packaging/completion/lok.bash";
const std::string kZshFunction = QM_SOURCE_DIR "/packaging/completion/_lok";

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs argv without a shell in `dir`; stdout and stderr apart.
Outcome run(const std::vector<std::string>& argv, const std::string& dir) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> args = {"sh", "-c", "cd \"$0\" && exec \"$@\"", dir};
    args.insert(args.end(), argv.begin(), argv.end());
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "sh", &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    Outcome r;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.out.append(buf, std::size_t(n));
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, std::size_t(n));
    ::close(out[0]);
    ::close(err[0]);
    if (rc != 0) return r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string bashWord(const std::string& w) {
    std::string out = "'";
    for (char c : w) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class BashCompletion : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"notes.txt", "a b.lok", "UPPER.LOK", "plain"})
            std::ofstream(fs::path(dir.path()) / f) << "x";
        fs::create_directory(fs::path(dir.path()) / "folder");
    }

    // What _lok offers for the words of a line, the cursor in the last one.
    std::vector<std::string> complete(const std::vector<std::string>& words) {
        std::string script = "source " + bashWord(kBashScript) + " && COMP_WORDS=(";
        for (const auto& w : words) script += bashWord(w) + " ";
        script += ") && COMP_CWORD=" + std::to_string(words.size() - 1) +
                  " && _lok && printf '%s\\n' \"${COMPREPLY[@]}\"";
        const Outcome r = run({"bash", "--norc", "--noprofile", "-c", script}, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::vector<std::string> offered;
        std::string line;
        for (char c : r.out) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!line.empty()) offered.push_back(line);
            line.clear();
        }
        return offered;
    }

    qm::TempDir dir;
};

TEST_F(BashCompletion, LoadsQuietlyAndRegistersForLok) {
    const Outcome r = run({"bash", "--norc", "--noprofile", "-c",
                       "source " + bashWord(kBashScript) + " && complete -p lok"},
                      dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "complete -F _lok lok\n");
}

TEST_F(BashCompletion, FindsTheInstalledScriptThroughBashCompletion) {
    // bash-completion loads a command's script on first use from
    // share/bash-completion/completions in XDG_DATA_DIRS.
    const fs::path share = fs::path(dir.path()) / "share";
    fs::create_directories(share / "bash-completion/completions");
    fs::copy_file(kBashScript, share / "bash-completion/completions/lok");
    const std::string loader = "/usr/share/bash-completion/bash_completion";
    ASSERT_TRUE(fs::exists(loader)) << "scripts/install-deps installs bash-completion";
    const Outcome r = run({"env", "XDG_DATA_DIRS=" + share.string(), "BASH_COMPLETION_USER_DIR=/nonexistent",
                       "bash", "--norc", "--noprofile", "-c",
                       "source " + loader + " && __load_completion lok && complete -p lok"},
                      dir.path());
    EXPECT_EQ(r.out, "complete -F _lok lok\n") << r.err;
}

TEST_F(BashCompletion, CompletesCommandsOptionsSystemsAndFiles) {
    using V = std::vector<std::string>;
    struct Case {
        V words;
        V offered;
    };
    // bash splits "1=PATH" at "=": "-p 1=" arrives as "-p", "1", "=".
    const std::vector<Case> cases = {
        {{"lok", ""}, {"encrypt", "decrypt", "kdf", "process", "settings", "help", "--help", "--version"}},
        {{"lok", "de"}, {"decrypt"}},
        {{"lok", "help", "s"}, {"settings"}},
        {{"lok", "encrypt", "--pass"}, {"--passphrase-file", "--passphrase-fd"}},
        {{"lok", "encrypt", "-p", ""}, {"1=", "2=", "3=", "4="}},
        {{"lok", "decrypt", "--passphrase-fd", "3"}, {"3="}},
        {{"lok", "encrypt", "-p", "2", "=", "a"}, {"a b.lok"}},
        {{"lok", "encrypt", "--passphrase-file", "=", "1", "=", "pl"}, {"plain"}},
        {{"lok", "encrypt", "--ask", ""}, {"1", "2", "3", "4"}},
        {{"lok", "encrypt", "--config", ""}, {"folder"}},
        {{"lok", "kdf", "-p", "n"}, {"notes.txt"}},
        {{"lok", "settings", ""}, {"show", "seal", "unseal"}},
        // Typed quoting is taken off before the names are matched.
        {{"lok", "encrypt", "a\\ b"}, {"a b.lok"}},
        {{"lok", "encrypt", "'a b"}, {"a b.lok"}},
        // .lok files first for decrypt; all files alike for encrypt.
        {{"lok", "decrypt", ""}, {"UPPER.LOK", "a b.lok", "folder", "notes.txt", "plain"}},
        {{"lok", "encrypt", ""}, {"UPPER.LOK", "a b.lok", "folder", "notes.txt", "plain"}},
        // After "--" no options; "-" is still standard input.
        {{"lok", "decrypt", "--", "-"}, {"-"}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& w : c.words) line += "[" + w + "]";
        V got = complete(c.words);
        V want = c.offered;
        // bash sorts what it shows unless told not to (decrypt is).
        if (c.words[1] != "decrypt") {
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
        }
        EXPECT_EQ(got, want) << line;
    }
}

// "-" (standard input, or standard output after -o) is offered once "-" is
// typed where encrypt and decrypt take a FILE or OUT, and nowhere else.
TEST_F(BashCompletion, OffersDashForTheStandardStreams) {
    using V = std::vector<std::string>;
    std::ofstream(fs::path(dir.path()) / "-x.lok") << "x";
    const V oneWay = {"-p", "--passphrase-file", "--passphrase-fd", "--ask", "--config",
                      "-o", "--output", "-q", "--quiet", "-h", "--help", "--"};
    V oneWayAndDash = oneWay;
    oneWayAndDash.push_back("-");
    const V files = {"-x.lok", "UPPER.LOK", "a b.lok", "folder", "notes.txt", "plain"};
    struct Case {
        V words;
        V offered;
    };
    const std::vector<Case> cases = {
        {{"lok", "encrypt", "-"}, oneWayAndDash},
        {{"lok", "decrypt", "-p", "4", "=", "key", "-"}, oneWayAndDash},
        {{"lok", "encrypt", "--", "-"}, {"-x.lok", "-"}},
        {{"lok", "encrypt", "-o", "-"}, {"-x.lok", "-"}},
        {{"lok", "decrypt", "--output", "=", "-"}, {"-x.lok", "-"}},
        // Not before anything is typed, and not where no stream is taken.
        {{"lok", "encrypt", ""}, files},
        {{"lok", "decrypt", "-o", ""}, files},
        {{"lok", "encrypt", "-p", "4", "=", "-"}, {"-x.lok"}},
        {{"lok", "process", "-"},
         {"-p", "--passphrase-file", "--passphrase-fd", "--ask", "--same-location",
          "--no-same-location", "--new-location", "--new-location-cancel", "--delete-original",
          "--no-verify", "--config", "-q", "--quiet", "-h", "--help", "--"}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& w : c.words) line += "[" + w + "]";
        V got = complete(c.words);
        V want = c.offered;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << line;
    }
}

TEST(ZshCompletion, ParsesAndCompinitFilesItUnderLok) {
    qm::TempDir dir;
    fs::create_directory(fs::path(dir.path()) / "functions");
    fs::copy_file(kZshFunction, fs::path(dir.path()) / "functions/_lok");
    const Outcome syntax = run({"zsh", "-n", kZshFunction}, dir.path());
    EXPECT_EQ(syntax.status, 0) << syntax.err;
    const Outcome r = run({"zsh", "-fc",
                       "fpath=(" + (fs::path(dir.path()) / "functions").string() +
                           " $fpath); autoload -Uz compinit; compinit -u -d " +
                           (fs::path(dir.path()) / "dump").string() + "; print -r -- ${_comps[lok]}"},
                      dir.path());
    EXPECT_EQ(r.out, "_lok\n") << r.err;
}

}  // namespace
