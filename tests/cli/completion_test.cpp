// lok's shell completion: the bash script loads without a word and completes
// as bash splits the line (driven through COMP_WORDS, as bash does); the zsh
// function parses and compinit files it under lok. Both know every option
// each command's --help lists, and lok(1)'s synopsis names them.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "temp_dir.h"

// Checks lok's shell completions and manual page against the program itself. The bash script, the
// zsh function and lok(1) are read as text or run in child shells through `run`, with each bash
// child working in a fresh temporary directory of known files. What they name is compared with
// what `lok --help` and each `lok COMMAND --help` print, and with the declaration that
// `qm::lokCommands()` and `qm::findCommand` return. The tests above the middle divider check that
// every listed option is named. The tests below it check that nothing undeclared is named, and
// that each option's value completes the way its `Completes` kind says.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Both paths are built from QM_SOURCE_DIR, so the tests read the completion files in the source
// tree and not installed copies.
const std::string kBashScript = QM_SOURCE_DIR "/packaging/completion/lok.bash";
const std::string kZshFunction = QM_SOURCE_DIR "/packaging/completion/_lok";

// Result of one child run; status stays -1 when a pipe or the spawn fails, or when the child ends
// without exiting normally.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs argv without a shell in `dir`; stdout and stderr apart.
Outcome run(const std::vector<std::string>& argv, const std::string& dir) {
    // Two pipes: out carries the child's stdout and err its stderr, each as a [read end, write
    // end] pair.
    int out[2], err[2];
    // A failed pipe gives back an empty Outcome, so the caller sees status -1 and no output.
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child gets only the write ends; closing the read ends in it means the parent's reads are
    // the only readers.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // Standard input comes from /dev/null, so a child that reads input gets end of file at once
    // instead of waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // `dir` becomes the script's $0 and argv follows as "$@". The shell changes directory, then
    // execs the command in its place, and a failed cd skips the command with a nonzero status.
    std::vector<std::string> args = {"sh", "-c", "cd \"$0\" && exec \"$@\"", dir};
    args.insert(args.end(), argv.begin(), argv.end());
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "sh", &actions, nullptr, cargs.data(), environ);
    // The parent closes its copies of the write ends, so each read loop below ends with EOF once
    // the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    Outcome r;
    char buf[4096];
    // All of stdout is drained first, then all of stderr.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.out.append(buf, std::size_t(n));
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, std::size_t(n));
    ::close(out[0]);
    ::close(err[0]);
    // When the spawn itself failed there is no pid to wait for, so status stays -1.
    if (rc != 0) return r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal also reports -1, which no exit code can match.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Quotes one word for a bash command line: wraps it in single quotes and turns each inner quote
// into '\''. For example, it's becomes 'it'\''s'.
std::string bashWord(const std::string& w) {
    std::string out = "'";
    for (char c : w) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Each test gets its own TempDir and the same five entries, so what file completion offers is
// known exactly.
class BashCompletion : public ::testing::Test {
protected:
    void SetUp() override {
        // Four files, one with a space in its name and one with an upper-case .LOK ending, plus
        // the directory "folder" from the next line. The expected lists in the tests below are
        // these five names.
        for (const char* f : {"notes.txt", "a b.lok", "UPPER.LOK", "plain"})
            std::ofstream(fs::path(dir.path()) / f) << "x";
        fs::create_directory(fs::path(dir.path()) / "folder");
    }

    // What _lok offers for the words of a line, the cursor in the last one.
    std::vector<std::string> complete(const std::vector<std::string>& words) {
        // Builds one bash -c script. It sources the completion file, sets COMP_WORDS to the words,
        // points COMP_CWORD at the last one, calls _lok by hand, and prints each COMPREPLY entry
        // on its own line.
        std::string script = "source " + bashWord(kBashScript) + " && COMP_WORDS=(";
        for (const auto& w : words) script += bashWord(w) + " ";
        // The words must not be empty: COMP_CWORD is words.size() - 1. For {"lok", "encrypt", ""}
        // it is 2.
        script += ") && COMP_CWORD=" + std::to_string(words.size() - 1) +
                  " && _lok && printf '%s\\n' \"${COMPREPLY[@]}\"";
        const Outcome r = run({"bash", "--norc", "--noprofile", "-c", script}, dir.path());
        // Each completion must exit 0 and write nothing to stderr. A failure here is recorded but
        // does not stop the caller.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::vector<std::string> offered;
        std::string line;
        // Splits the output at newlines and drops empty lines. An empty COMPREPLY entry is
        // therefore not counted, and a final line with no newline is lost.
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

    // Its path is both where SetUp writes the files and the working directory of every completion
    // run.
    qm::TempDir dir;
};

TEST_F(BashCompletion, LoadsQuietlyAndRegistersForLok) {
    const Outcome r = run({"bash", "--norc", "--noprofile", "-c",
                       "source " + bashWord(kBashScript) + " && complete -p lok"},
                      dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // complete -p prints how lok is registered. The exact line shows the function _lok is bound to
    // lok and no other options were set.
    EXPECT_EQ(r.out, "complete -F _lok lok\n");
}

TEST_F(BashCompletion, FindsTheInstalledScriptThroughBashCompletion) {
    // bash-completion loads a command's script on first use from
    // share/bash-completion/completions in XDG_DATA_DIRS.
    const fs::path share = fs::path(dir.path()) / "share";
    // Recreates the layout bash-completion searches, inside the test's temporary directory.
    fs::create_directories(share / "bash-completion/completions");
    fs::copy_file(kBashScript, share / "bash-completion/completions/lok");
    const std::string loader = "/usr/share/bash-completion/bash_completion";
    // The loader is read from this fixed system path, so the test stops here when bash-completion
    // is not installed.
    ASSERT_TRUE(fs::exists(loader)) << "scripts/install-deps installs bash-completion";
    // XDG_DATA_DIRS points only at the temporary share, and BASH_COMPLETION_USER_DIR points at a
    // path that does not exist. The script can then be found only through the copy made above.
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
        {{"lok", ""}, {"encrypt", "decrypt", "kdf", "process", "check", "settings", "help", "--help", "--version"}},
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
    // Each case runs one complete() call in the same fixture directory.
    for (const auto& c : cases) {
        std::string line;
        // Brackets each word for the failure message, so that an empty last word shows as [].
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
    // A file named -x.lok also matches a typed "-". Each case then shows whether "-" is offered
    // beside real file names or on its own.
    std::ofstream(fs::path(dir.path()) / "-x.lok") << "x";
    const V oneWay = {"-p", "--passphrase-file", "--passphrase-fd", "--ask", "--config",
                      "-o", "--output", "-n", "--no-clobber", "-q", "--quiet", "-h", "--help", "--"};
    V oneWayAndDash = oneWay;
    oneWayAndDash.push_back("-");
    V decryptAndDash = oneWayAndDash;
    // decrypt's options are encrypt's plus --require-record.
    decryptAndDash.push_back("--require-record");
    const V files = {"-x.lok", "UPPER.LOK", "a b.lok", "folder", "notes.txt", "plain"};
    struct Case {
        V words;
        V offered;
    };
    const std::vector<Case> cases = {
        {{"lok", "encrypt", "-"}, oneWayAndDash},
        {{"lok", "decrypt", "-p", "4", "=", "key", "-"}, decryptAndDash},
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
          "--no-verify", "-n", "--no-clobber", "--config", "-q", "--quiet", "-h", "--help", "--"}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& w : c.words) line += "[" + w + "]";
        V got = complete(c.words);
        V want = c.offered;
        // Both sides are sorted here, so only the set of words is compared and never their order.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << line;
    }
}

// ---- the completions and lok(1) against the program ------------------------

const std::string kLok = QM_BINARY_DIR "/cli/lok";
// lok(1) is read from the source tree's packaging directory, the same place the completion files
// come from.
const std::string kManual = QM_SOURCE_DIR "/packaging/lok.1";
// Every command checked against help, completion and manual. Compared with declaredCommands(), it
// lacks only the help command.
const std::vector<std::string> kCommands = {"encrypt", "decrypt", "process", "kdf", "check", "settings"};

// Reads the whole file as bytes. A path that cannot be opened gives an empty string.
std::string readText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// The options `lok COMMAND --help` lists, a group per line ("-p",
// "--passphrase-file"): lines whose text starts with "-" at the option
// columns, 2 or 6.
std::vector<std::vector<std::string>> helpOptions(const std::string& command) {
    // Runs from "/", so no file in the temporary directory can affect the help output.
    const Outcome r = run({kLok, command, "--help"}, "/");
    EXPECT_EQ(r.status, 0) << command;
    std::vector<std::vector<std::string>> groups;
    std::size_t at = 0;
    while (at < r.out.size()) {
        // A last line with no newline ends at the end of the output, and `at` then steps past the
        // end so the loop stops.
        const std::size_t end = std::min(r.out.find('\n', at), r.out.size());
        std::string line = r.out.substr(at, end - at);
        at = end + 1;
        // Only lines starting with "  -" or "      --" are option lines. Any other text, and
        // options at other indents, are skipped.
        if (line.rfind("  -", 0) != 0 && line.rfind("      --", 0) != 0) continue;
        line = line.substr(line.find('-'));
        // The option names end at the first double space, where the description column starts.
        line = line.substr(0, line.find("  "));
        std::vector<std::string> group;
        // Splits at ", " and keeps each piece up to its first space, dropping any argument name.
        // For example, "-o, --output OUT" gives "-o" and "--output". The last piece is taken when
        // no comma is left, and `from` then passes the end.
        for (std::size_t from = 0; from <= line.size();) {
            std::size_t comma = line.find(", ", from);
            if (comma == std::string::npos) comma = line.size();
            const std::string piece = line.substr(from, comma - from);
            group.push_back(piece.substr(0, piece.find(' ')));
            from = comma + 2;
        }
        groups.push_back(group);
    }
    // An empty list would make every comparison built on it pass, so finding no groups counts as a
    // failure.
    EXPECT_FALSE(groups.empty()) << command;
    return groups;
}

// `option` as a word of its own in `text`: "-p" in "{-p+,", not in "-pq".
bool mentions(const std::string& text, const std::string& option) {
    // Letters, digits and '-' continue a word. "-p" is therefore not matched inside
    // "--passphrase", because a '-' comes before it there.
    auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    // Tries each place the option occurs, not just the first, until one has a word boundary on
    // both sides.
    for (std::size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
        const std::size_t after = at + option.size();
        if ((at == 0 || !wordChar(text[at - 1])) && (after == text.size() || !wordChar(text[after])))
            return true;
    }
    return false;
}

// The man page's text with the roff escapes that hide an option's spelling
// ("\-", "\fB", "\&") taken out.
std::string manualText() {
    std::string text = readText(kManual), out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '-') { out += '-'; ++i; continue; }
            // Drops the two characters of "\&" and "\c".
            if (next == '&' || next == 'c') { ++i; continue; }
            // "\f" and its one-letter font name go together: two are skipped here and the loop's
            // ++i skips the third. For example, "\fB\-p\fR" becomes "-p".
            if (next == 'f' && i + 2 < text.size()) { i += 2; continue; }
        }
        out += text[i];
    }
    return out;
}

TEST_F(BashCompletion, OffersExactlyTheOptionsEachCommandsHelpLists) {
    for (const std::string& command : kCommands) {
        std::vector<std::string> listed;
        for (const auto& group : helpOptions(command)) listed.insert(listed.end(), group.begin(), group.end());
        std::vector<std::string> offered;
        // A typed "-" offers every option, and may also offer "-" for standard input and "--";
        // those two are not in the help, so they are left out.
        for (const std::string& o : complete({"lok", command, "-"}))
            if (o != "-" && o != "--") offered.push_back(o);
        std::sort(listed.begin(), listed.end());
        std::sort(offered.begin(), offered.end());
        // Both lists are sorted, so this requires exactly the same set of options and also catches
        // options that the help lacks.
        EXPECT_EQ(offered, listed) << command;
    }
}

TEST(ZshCompletion, DeclaresEveryOptionEachCommandsHelpLists) {
    const std::string zsh = readText(kZshFunction);
    // The shared passphrase array runs from "passphrase=(" to the first line that starts with two
    // spaces and ")".
    const std::size_t shared = zsh.find("passphrase=(");
    const std::string passphrase = zsh.substr(shared, zsh.find("\n  )", shared) - shared);
    for (const std::string& command : kCommands) {
        // A command's case branch is found by its label on a new line, indented four spaces, and
        // runs to the next ";;".
        const std::size_t start = zsh.find("\n    " + command + ")");
        ASSERT_NE(start, std::string::npos) << command;
        std::string block = zsh.substr(start, zsh.find(";;", start) - start);
        // A branch that uses $passphrase is given the shared array's text, so the passphrase
        // options count as named there.
        if (mentions(block, "$passphrase")) block += passphrase;
        for (const auto& group : helpOptions(command))
            for (const std::string& option : group) EXPECT_TRUE(mentions(block, option)) << command << " " << option;
    }
}

// lok(1)'s synopsis names every option of the commands it spells out, in
// one of its forms. (That the page describes every option is the install
// test's: InstalledTree.ManPagesRenderCleanlyAndNameEveryOptionOfTheHelp.)
TEST(LokManual, TheSynopsisNamesEveryOptionOfTheCommandsItSpellsOut) {
    const std::string manual = manualText();
    const std::size_t from = manual.find(".SH SYNOPSIS");
    // The synopsis runs from its .SH heading to the DESCRIPTION heading, after the roff escapes
    // have been removed.
    const std::string synopsis = manual.substr(from, manual.find(".SH DESCRIPTION") - from);
    for (const std::string& command : kCommands) {
        if (command == "process") continue;  // [OPTION]...
        const std::size_t at = synopsis.find(".B lok " + command);
        ASSERT_NE(at, std::string::npos) << command;
        // A command's synopsis is the text from ".B lok COMMAND" up to the next .br.
        const std::string line = synopsis.substr(at, synopsis.find(".br", at) - at);
        for (const auto& group : helpOptions(command)) {
            // The group whose last form is --help does not have to appear in the synopsis.
            if (group.back() == "--help") continue;
            // Naming one form of a group is enough, for example -p or --passphrase-file.
            const bool named = std::any_of(group.begin(), group.end(),
                                           [&](const std::string& o) { return mentions(line, o); });
            EXPECT_TRUE(named) << "synopsis of " << command << " lacks " << group.back();
        }
    }
}

// ---- nothing named that is not declared ---------------------------------------
// lok's commands and each command's --help are made from one declaration
// (cli/command_table.cpp); above, the completions and lok(1) are checked to
// name all of it, here to name nothing more.

// The commands `lok --help` lists, one per line under "Commands:".
std::vector<std::string> helpCommands() {
    const Outcome r = run({kLok, "--help"}, "/");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> commands;
    // The command list starts right after "Commands:\n", which is 10 characters, hence the step
    // below.
    std::size_t at = r.out.find("Commands:\n");
    EXPECT_NE(at, std::string::npos);
    // The list continues while a line starts with exactly two spaces, so a blank line, an
    // unindented line or a deeper indent ends it.
    for (at += 10; at < r.out.size() && r.out.compare(at, 2, "  ") == 0 && r.out[at + 2] != ' ';) {
        const std::size_t end = r.out.find('\n', at);
        const std::string line = r.out.substr(at + 2, end - at - 2);
        if (line.rfind("lok ", 0) == 0) break;  // the tail's "lok COMMAND --help"
        // The command is the first word of the line; its description follows.
        commands.push_back(line.substr(0, line.find(' ')));
        at = end + 1;
    }
    std::sort(commands.begin(), commands.end());
    return commands;
}

// All forms of all groups in one sorted list, ready to compare with declaredOptions.
std::vector<std::string> helpOptionList(const std::string& command) {
    std::vector<std::string> listed;
    for (const auto& group : helpOptions(command)) listed.insert(listed.end(), group.begin(), group.end());
    std::sort(listed.begin(), listed.end());
    return listed;
}

std::vector<std::string> declaredCommands() {
    std::vector<std::string> names;
    for (const qm::CommandSpec& c : qm::lokCommands()) names.push_back(c.name);
    std::sort(names.begin(), names.end());
    return names;
}

// Each declared option adds its long name and, when it has one, "-" followed by its short name.
// The list is sorted so it compares with the help's list.
std::vector<std::string> declaredOptions(const std::string& command) {
    std::vector<std::string> names;
    for (const qm::OptionSpec& o : qm::findCommand(command)->options) {
        if (o.shortName) names.push_back(std::string("-") + o.shortName);
        names.push_back(o.longName);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The words in `text` that are spelt as options: "-p", "--no-clobber".
std::vector<std::string> optionWords(const std::string& text) {
    std::vector<std::string> words;
    // A word starts only at a '-' not preceded by a letter, a digit or '-'. It may have one more
    // '-', then needs a letter, then runs over letters, digits and '-'. For example,
    // "[-p|--no-clobber] x-y --" gives "-p" and "--no-clobber".
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-')) continue;
        std::size_t end = at + 1;
        if (end < text.size() && text[end] == '-') ++end;
        if (end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end]))) continue;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    std::sort(words.begin(), words.end());
    // Sorted and deduplicated, so an option named several times counts once.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// `text` without the parts of zsh _arguments specs that are not option
// names: "[descriptions]", ":message:action" up to the closing quote, and
// _arguments' own flags.
std::string zshOptionSpecs(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // From '[' to ']' is a description and is dropped, brackets included.
        if (text[i] == '[') {
            i = text.find(']', i);
        } else if (text[i] == ':') {
            // From ':' to the next single quote is the message and action, dropped with the quote.
            i = text.find('\'', i);
        } else {
            out += text[i];
        }
        // An unclosed bracket or quote drops everything after it.
        if (i == std::string::npos) break;
    }
    // The longest form is removed first. If "_arguments" went first it would leave " -s -S", which
    // optionWords would read as options.
    for (const char* flags : {"_arguments -s -S", "_arguments -s", "_arguments"})
        for (std::size_t at; (at = out.find(flags)) != std::string::npos;)
            out.erase(at, std::string(flags).size());
    return out;
}

TEST_F(BashCompletion, OffersExactlyTheDeclaredCommands) {
    std::vector<std::string> offered;
    for (const std::string& word : complete({"lok", ""}))
        if (word != "help" && word != "--help" && word != "--version") offered.push_back(word);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, declaredCommands());
}

TEST(ZshCompletion, NamesExactlyTheDeclaredCommandsAndOptions) {
    const std::string zsh = readText(kZshFunction);
    // The command list is the zsh text from "'lok command' '(" to ")'", with one
    // "name:description" per line.
    const std::size_t list = zsh.find("'lok command' '(");
    ASSERT_NE(list, std::string::npos);
    std::vector<std::string> commands;
    const std::string described = zsh.substr(list, zsh.find(")'", list) - list);
    for (std::size_t at = described.find('\n'); at != std::string::npos; at = described.find('\n', at + 1)) {
        const std::size_t from = described.find_first_not_of(' ', at + 1);
        const std::size_t colon = described.find(':', from);
        // The loop stops at the first line with no colon after its indent.
        if (from == std::string::npos || colon == std::string::npos) break;
        const std::string name = described.substr(from, colon - from);
        if (name != "help") commands.push_back(name);
    }
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(commands, declaredCommands());

    const std::size_t shared = zsh.find("passphrase=(");
    const std::string passphrase = zsh.substr(shared, zsh.find("\n  )", shared) - shared);
    for (const std::string& command : declaredCommands()) {
        const std::size_t start = zsh.find("\n    " + command + ")");
        ASSERT_NE(start, std::string::npos) << command;
        // Skips "\n", four spaces, the name and ")": 6 characters plus the name. The label's own
        // text is therefore not read as an option.
        std::string block = zsh.substr(start + command.size() + 6, zsh.find(";;", start) - start);
        if (mentions(block, "$passphrase")) block += passphrase;
        // Must be exactly the declared options, so both a missing option and an extra one fail.
        EXPECT_EQ(optionWords(zshOptionSpecs(block)), declaredOptions(command)) << command;
    }
}

// The entries of lok(1)'s COMMANDS and OPTIONS: the tags of their .TP items.
std::vector<std::string> manualTags(const std::string& section) {
    const std::string manual = manualText();
    const std::size_t from = manual.find(".SH " + section + "\n");
    EXPECT_NE(from, std::string::npos) << section;
    // The section ends at the next line that starts with ".SH ".
    const std::string text = manual.substr(from, manual.find("\n.SH ", from + 1) - from);
    std::vector<std::string> tags;
    for (std::size_t at = text.find("\n.TP"); at != std::string::npos; at = text.find("\n.TP", at + 1)) {
        // A .TP item's tag is the line after the .TP line.
        const std::size_t line = text.find('\n', at + 1) + 1;
        tags.push_back(text.substr(line, text.find('\n', line) - line));
    }
    return tags;
}

TEST(LokManual, DescribesExactlyTheDeclaredCommandsAndOptions) {
    std::vector<std::string> commands;
    // A command's entry is the last word of its tag.
    for (const std::string& tag : manualTags("COMMANDS")) commands.push_back(tag.substr(tag.rfind(' ') + 1));
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(commands, declaredCommands());

    // The options of every command, and lok's own --version.
    std::vector<std::string> declared = {"-V", "--version"};
    for (const std::string& command : declaredCommands())
        for (const std::string& option : declaredOptions(command)) declared.push_back(option);
    std::sort(declared.begin(), declared.end());
    // Options shared by several commands are declared under each of them, so duplicates are
    // removed before comparing.
    declared.erase(std::unique(declared.begin(), declared.end()), declared.end());
    std::string tags;
    // Drops each tag's first word, then reads the option words from the rest.
    for (const std::string& tag : manualTags("OPTIONS")) tags += tag.substr(tag.find(' ')) + "\n";
    EXPECT_EQ(optionWords(tags), declared);
}

TEST(LokHelp, ListsExactlyTheDeclaredCommandsAndOptions) {
    // Both sides are sorted: helpCommands sorts its result and declaredCommands sorts the names.
    EXPECT_EQ(helpCommands(), declaredCommands());
    for (const std::string& command : declaredCommands())
        EXPECT_EQ(helpOptionList(command), declaredOptions(command)) << command;
}

// Each option's value completes as its declaration says, in both shells.
TEST_F(BashCompletion, EachValueCompletesAsItsOptionDeclares) {
    using V = std::vector<std::string>;
    // The entries SetUp writes; a value that completes to files offers exactly these.
    const V files = {"UPPER.LOK", "a b.lok", "folder", "notes.txt", "plain"};
    auto expected = [&](qm::Completes kind) -> V {
        switch (kind) {
            case qm::Completes::Nothing: return {};
            case qm::Completes::SystemAndFile:
            // Both passphrase kinds offer a system number followed by "=", like -p in the cases
            // above.
            case qm::Completes::SystemAndDescriptor: return {"1=", "2=", "3=", "4="};
            case qm::Completes::System: return {"1", "2", "3", "4"};
            case qm::Completes::File:
            case qm::Completes::FileOrStream: return files;
            case qm::Completes::Folder: return {"folder"};
        }
        // A kind the switch does not handle expects no words.
        return {};
    };
    for (const qm::CommandSpec& command : qm::lokCommands()) {
        for (const qm::OptionSpec& o : command.options) {
            // Options without a value have nothing to complete after them.
            if (!o.argument) continue;
            V names = {o.longName};
            if (o.shortName) names.push_back(std::string("-") + o.shortName);
            for (const std::string& name : names) {
                // Each name is completed with an empty word right after it, long and short form
                // alike.
                V got = complete({"lok", command.name, name, ""});
                std::sort(got.begin(), got.end());
                EXPECT_EQ(got, expected(o.completes)) << command.name << " " << name;
            }
        }
    }
}

TEST(ZshCompletion, EachValueCompletesAsItsOptionDeclares) {
    const std::string zsh = readText(kZshFunction);
    const std::size_t shared = zsh.find("passphrase=(");
    const std::string passphrase = zsh.substr(shared, zsh.find("\n  )", shared) - shared);
    auto action = [](qm::Completes kind) -> std::string {
        switch (kind) {
            case qm::Completes::Nothing: return "";
            case qm::Completes::SystemAndFile: return "_lok_passphrase_file";
            case qm::Completes::SystemAndDescriptor: return "_lok_passphrase_fd";
            case qm::Completes::System: return "(1 2 3 4)";
            case qm::Completes::File: return "_files";
            case qm::Completes::FileOrStream: return "_lok_file_or_stream";
            case qm::Completes::Folder: return "_files -/";
        }
        // Any other kind expects "?", which no action text in these specs matches.
        return "?";
    };
    for (const qm::CommandSpec& command : qm::lokCommands()) {
        const std::size_t start = zsh.find("\n    " + std::string(command.name) + ")");
        ASSERT_NE(start, std::string::npos) << command.name;
        std::string block = zsh.substr(start, zsh.find(";;", start) - start);
        if (mentions(block, "$passphrase")) block += passphrase;
        for (const qm::OptionSpec& o : command.options) {
            if (!o.argument) continue;
            // An option that takes a value is found by its long name followed by "=".
            const std::size_t at = block.find(std::string(o.longName) + "=");
            ASSERT_NE(at, std::string::npos) << command.name << " " << o.longName;
            // "...=]'[description]:message:action'": the action, if any.
            std::string spec = block.substr(at, block.find('\n', at) - at);
            // Cuts the line at its last single quote, the end of the spec.
            spec = spec.substr(0, spec.rfind('\''));
            const std::string message = spec.substr(spec.find("]:") + 2);
            const std::size_t colon = message.find(':');
            // The action is the text after the message's colon. For example, "--config=[read
            // settings]:file:_files -/" gives message "file:_files -/" and action "_files -/".
            // With no second colon it is empty, matching Completes::Nothing.
            EXPECT_EQ(colon == std::string::npos ? "" : message.substr(colon + 1), action(o.completes))
                << command.name << " " << o.longName;
        }
    }
}

TEST(ZshCompletion, ParsesAndCompinitFilesItUnderLok) {
    qm::TempDir dir;
    fs::create_directory(fs::path(dir.path()) / "functions");
    fs::copy_file(kZshFunction, fs::path(dir.path()) / "functions/_lok");
    // zsh -n only parses the file without running it, so a syntax error shows up as a nonzero
    // status.
    const Outcome syntax = run({"zsh", "-n", kZshFunction}, dir.path());
    EXPECT_EQ(syntax.status, 0) << syntax.err;
    // -f skips the user's startup files. compinit -u does not stop on insecure directories, and -d
    // keeps the dump file in the temporary directory. ${_comps[lok]} then prints the function
    // compinit assigned to lok.
    const Outcome r = run({"zsh", "-fc",
                       "fpath=(" + (fs::path(dir.path()) / "functions").string() +
                           " $fpath); autoload -Uz compinit; compinit -u -d " +
                           (fs::path(dir.path()) / "dump").string() + "; print -r -- ${_comps[lok]}"},
                      dir.path());
    EXPECT_EQ(r.out, "_lok\n") << r.err;
}

}  // namespace
