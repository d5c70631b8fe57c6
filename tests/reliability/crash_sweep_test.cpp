// lok killed (SIGKILL) at every call of every system call that changes files,
// and given an I/O error or a full disk at every call that flushes or names a
// file, by strace's fault injection. How many calls there are is counted on an
// undisturbed run first, so calls the code gains are swept without a change
// here. After each run:
// - the input, or a complete result, is under its name (the input of
//   --delete-original goes only once the result is complete);
// - nothing partial is under a final name, an existing output is the old or
//   the complete new file, never missing;
// - exit status 0 means a complete, correct result, and a failed flush is
//   never answered with exit status 0;
// - no hidden temporary file stays beside the files and nothing in the
//   temporary folder (after a kill: once the next run on that folder is done).
// Every case runs again with O_TMPFILE refused (as on vfat or NFS), which
// takes the named-temporary-file path. Every failing run is listed.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/reliability/harness.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace fs = std::filesystem;

namespace {

// Calls that change files: each is a moment a kill can hit.
const std::vector<std::string> kChanging = {
    "openat", "open",   "creat",     "write",     "pwrite64",        "ftruncate",
    "fallocate", "fsync", "fdatasync", "sync_file_range", "syncfs", "link",
    "linkat", "rename", "renameat",  "renameat2", "unlink",          "unlinkat",
    "fchmod", "mkdir",  "mkdirat",   "rmdir",     "copy_file_range"};
// Calls whose error must fail the result: flushes and namings.
const std::vector<std::string> kFailing = {"fsync",  "fdatasync", "sync_file_range", "syncfs",
                                           "linkat", "link",      "rename",          "renameat",
                                           "renameat2"};
const std::vector<std::string> kErrors = {"EIO", "ENOSPC"};

bool isFlush(const std::string& call) {
    return call == "fsync" || call == "fdatasync" || call == "sync_file_range" || call == "syncfs";
}

// Process: lok process keeping the input, whose result the drop's one syncfs
// flushes.
enum class Kind { Encrypt, Decrypt, Replace, Process, ProcessEncrypt, ProcessDecrypt, Seal };

struct SweepCase {
    const char* name;
    Kind kind;
    bool noTmpfile;  // O_TMPFILE refused
};

// Test names and messages show the case by name.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

std::string join(const std::vector<std::string>& items, const char* separator) {
    std::string s;
    for (const auto& i : items) s += (s.empty() ? "" : separator) + i;
    return s;
}

std::string randomBytes(std::size_t size) {
    std::mt19937_64 engine(20240521);
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t v = engine();
        for (std::size_t j = 0; j < 8 && i + j < size; ++j) s[i + j] = static_cast<char>(v >> (8 * j));
    }
    return s;
}

bool straceWorks() {
    static const bool works =
        rel::run({"/usr/bin/env", "strace", "-f", "-qq", "-o", "/dev/null", "true"}).status == 0;
    return works;
}

class CrashSweep : public ::testing::TestWithParam<SweepCase> {
protected:
    void SetUp() override {
        if (!straceWorks())
            GTEST_SKIP() << "strace is missing or may not trace here (ptrace refused); skipped";
        c = GetParam();
        reset();
        writeFile(dir / "pf1", "first phrase\n");
        writeFile(dir / "pf4", "fourth phrase\n");
        ::chmod((dir / "pf1").c_str(), 0600);
        ::chmod((dir / "pf4").c_str(), 0600);
        plain = randomBytes(3 << 20);
        if (c.kind == Kind::Seal) {
            settingsPlain = "[Set]\r\npass1=first phrase\r\npass4=fourth phrase\r\n"
                            "delorig.Checked=True\r\n";
        } else {
            // The complete result, known good: it decrypts to the input.
            writeFile(dir / "plain", plain);
            ASSERT_EQ(lokPlain(withKeys({"encrypt", "-o", dir / "cipher", dir / "plain"})).status, 0);
            cipher = readFile(dir / "cipher");
            ASSERT_EQ(lokPlain(withKeys({"decrypt", "-o", dir / "back", dir / "cipher"})).status, 0);
            ASSERT_EQ(readFile(dir / "back"), plain);
        }
    }

    std::vector<std::string> withKeys(std::vector<std::string> args) const {
        args.insert(args.begin() + 1, {"-p", "1=" + dir / "pf1", "-p", "4=" + dir / "pf4"});
        return args;
    }

    // A fresh folder, home and temporary folder for one run.
    void reset() {
        std::error_code ec;
        fs::remove_all(work(), ec);
        for (const std::string& f : {data(), home() + "/.config", home() + "/.local/share",
                                     home() + "/.cache", work() + "/run", tmp()})
            fs::create_directories(f);
        ::chmod(data().c_str(), 0700);
        switch (c.kind) {
            case Kind::Encrypt:
            case Kind::Process:
            case Kind::ProcessEncrypt: writeFile(data() + "/in", plain); break;
            case Kind::Decrypt:
            case Kind::ProcessDecrypt: writeFile(data() + "/in.lok", cipher); break;
            case Kind::Replace:
                writeFile(data() + "/in", plain);
                writeFile(data() + "/in.lok", kOld);
                break;
            case Kind::Seal: writeFile(data() + "/quillmark.ini", settingsPlain); break;
        }
    }

    std::vector<std::string> command() const {
        const std::string in = data() + "/in";
        switch (c.kind) {
            case Kind::Encrypt:
            case Kind::Replace: return withKeys({"encrypt", "-o", in + ".lok", in});
            case Kind::Decrypt: return withKeys({"decrypt", "-o", in, in + ".lok"});
            case Kind::Process: return withKeys({"process", in});
            case Kind::ProcessEncrypt: return withKeys({"process", "--delete-original", in});
            case Kind::ProcessDecrypt: return withKeys({"process", "--delete-original", in + ".lok"});
            case Kind::Seal: return {"settings", "seal", "--config", data()};
        }
        return {};
    }

    rel::Env env() const {
        rel::Env e{{"HOME", home()},
                   {"XDG_CONFIG_HOME", home() + "/.config"},
                   {"XDG_DATA_HOME", home() + "/.local/share"},
                   {"XDG_CACHE_HOME", home() + "/.cache"},
                   {"XDG_RUNTIME_DIR", work() + "/run"},
                   {"TMPDIR", tmp()},
                   {"QUILLMARK_CONFIG_DIR", std::nullopt},
                   {"QUILLMARK_SETTINGS_PASSPHRASE", std::nullopt},
                   // The shim cannot come before a sanitizer's run-time.
                   {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
        if (c.noTmpfile) e.push_back({"LD_PRELOAD", QM_NO_TMPFILE_SHIM});
        return e;
    }

    // lok undisturbed, in this run's home and with this case's file system.
    rel::ProcessResult lokPlain(const std::vector<std::string>& args) const {
        return rel::lok(args, env());
    }

    // lok under strace; `inject` empty for an undisturbed, recorded run.
    rel::ProcessResult traced(const std::string& inject, const std::string& record = "/dev/null") const {
        // Not --seccomp-bpf: strace 6.1 injects nothing with it.
        std::vector<std::string> argv{"/usr/bin/env", "strace", "-f", "-qq", "-o", record,
                                      "-e", "trace=" + join(kChanging, ",")};
        if (!inject.empty()) argv.insert(argv.end(), {"-e", "inject=" + inject});
        argv.push_back(rel::kLok);
        const auto args = command();
        argv.insert(argv.end(), args.begin(), args.end());
        return rel::run(argv, env());
    }

    // Each system call as the thread that makes it most often makes it, in
    // order, on an undisturbed run (strace counts per thread): how many
    // calls a sweep goes through, and what each one was, for the report.
    std::map<std::string, std::vector<std::string>> recordCalls() {
        reset();
        const std::string record = dir / "record.txt";
        const auto r = traced("", record);
        EXPECT_EQ(r.status, 0) << r.err;
        std::map<std::pair<std::string, std::string>, std::vector<std::string>> perThread;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string pid, call;
            fields >> pid >> call;
            const auto paren = call.find('(');
            if (paren == std::string::npos) continue;  // "<... resumed>", "+++ exited"
            const std::string text = line.substr(line.find(call));
            perThread[{pid, call.substr(0, paren)}].push_back(text.substr(0, 90));
        }
        std::map<std::string, std::vector<std::string>> most;
        for (const auto& [key, lines] : perThread)
            if (lines.size() > most[key.second].size()) most[key.second] = lines;
        return most;
    }

    // What is wrong with the folder after a run that ended with `status`.
    std::vector<std::string> check(int status, bool killed) {
        std::vector<std::string> wrong;
        const std::string in = data() + "/in", out = in + ".lok";
        auto state = [&](const std::string& path, const std::string& whole) {
            if (!pathExists(path)) return std::string("absent");
            const std::string bytes = readFile(path);
            if (bytes == whole) return std::string("complete");
            if (bytes == kOld) return std::string("old");
            return "partial (" + std::to_string(bytes.size()) + " of " + std::to_string(whole.size()) +
                   " bytes)";
        };
        auto expectIn = [&](const std::string& what, const std::string& s,
                            std::initializer_list<const char*> allowed) {
            for (const char* a : allowed)
                if (s == a) return;
            wrong.push_back(what + " " + s);
        };
        switch (c.kind) {
            case Kind::Encrypt:
            case Kind::Decrypt:
            case Kind::Process:
            case Kind::Replace: {
                const bool enc = c.kind != Kind::Decrypt;
                const std::string input = enc ? in : out, result = enc ? out : in;
                const std::string inState = state(input, enc ? plain : cipher);
                const std::string outState = state(result, enc ? cipher : plain);
                expectIn("input", inState, {"complete"});
                if (c.kind == Kind::Replace) expectIn("output", outState, {"old", "complete"});
                else expectIn("output", outState, {"absent", "complete"});
                if (status == 0 && outState != "complete")
                    wrong.push_back("exit 0 with the output " + outState);
                if (c.kind == Kind::Replace && status == 0 && outState == "complete") {
                    const std::string trashed = home() + "/.local/share/Trash/files/in.lok";
                    if (!pathExists(trashed) || readFile(trashed) != kOld)
                        wrong.push_back("exit 0 but the old output is not in the trash");
                }
                break;
            }
            case Kind::ProcessEncrypt:
            case Kind::ProcessDecrypt: {
                const bool enc = c.kind == Kind::ProcessEncrypt;
                const std::string input = enc ? in : out, result = enc ? out : in;
                const std::string inState = state(input, enc ? plain : cipher);
                const std::string outState = state(result, enc ? cipher : plain);
                expectIn("input", inState, {"absent", "complete"});
                expectIn("result", outState, {"absent", "complete"});
                if (inState == "absent" && outState != "complete")
                    wrong.push_back("the input is gone and the result is " + outState);
                if (status == 0 && (inState != "absent" || outState != "complete"))
                    wrong.push_back("exit 0 with the input " + inState + " and the result " + outState);
                break;
            }
            case Kind::Seal: {
                const auto shown = lokPlain({"settings", "show", "--reveal", "--config", data()});
                if (shown.status != 0) wrong.push_back("the settings do not open: " + shown.err);
                else if (shown.out != showBefore && shown.out != showAfter)
                    wrong.push_back("the settings open with other values:\n" + shown.out);
                const std::string copy = data() + "/quillmark.cfg";
                if (pathExists(copy) && readFile(copy) != sealed)
                    wrong.push_back("a partial working copy");
                if (status == 0 && (!pathExists(copy) || readFile(data() + "/quillmark.ini") != sealed))
                    wrong.push_back("exit 0 but the settings are not sealed");
                break;
            }
        }

        // Not a half-done run's files: after a kill the next run on the
        // folder may clean up; after an error the run itself must have.
        if (killed) {
            if (c.kind == Kind::Seal) {
                lokPlain(command());
            } else {
                writeFile(data() + "/next.txt", "next");
                const bool process = c.kind == Kind::Process || c.kind == Kind::ProcessEncrypt ||
                                     c.kind == Kind::ProcessDecrypt;
                const auto r = lokPlain(process ? withKeys({"process", data() + "/next.txt"})
                                                : withKeys({"encrypt", "-o", data() + "/next.txt.lok",
                                                            data() + "/next.txt"}));
                if (r.status != 0) wrong.push_back("the next run failed: " + r.err);
            }
        }
        const std::vector<std::string> hidden = rel::hidden(data());
        if (!hidden.empty())
            wrong.push_back(std::string(killed ? "after the next run " : "") +
                            "hidden files left: " + join(hidden, ", "));
        // The trash lists each file under the name the user knew, and only
        // files it has.
        const std::string trash = home() + "/.local/share/Trash";
        if (pathExists(trash + "/files"))
            for (const auto& name : rel::list(trash + "/files"))
                if (name.rfind(".quillmark-", 0) == 0) wrong.push_back("in the trash under a hidden name: " + name);
        if (pathExists(trash + "/info"))
            for (const auto& name : rel::list(trash + "/info"))
                if (!pathExists(trash + "/files/" + name.substr(0, name.size() - 10)))
                    wrong.push_back("a trash record without its file: " + name);
        const std::set<std::string> known = {"in", "in.lok", "next.txt", "next.txt.lok",
                                             "quillmark.ini", "quillmark.cfg"};
        for (const auto& name : rel::list(data()))
            if (name[0] != '.' && !known.count(name)) wrong.push_back("a stray file " + name);
        const auto temporary = rel::list(tmp());
        if (!temporary.empty())
            wrong.push_back(std::string(killed ? "after the next run " : "") +
                            "left in the temporary folder: " + join(temporary, ", "));
        return wrong;
    }

    std::string work() const { return dir / "work"; }
    std::string data() const { return work() + "/data"; }
    std::string home() const { return work() + "/home"; }
    std::string tmp() const { return work() + "/tmp"; }

    static constexpr const char* kOld = "the older result";
    TempDir dir;
    SweepCase c{};
    std::string plain, cipher, settingsPlain;
    std::string showBefore, showAfter, sealed;  // the settings case
};

TEST_P(CrashSweep, EveryKillAndEveryFlushOrNamingErrorLeavesTheInputOrACompleteResult) {
    if (c.kind == Kind::Seal) {
        reset();
        showBefore = lokPlain({"settings", "show", "--reveal", "--config", data()}).out;
        ASSERT_EQ(lokPlain(command()).status, 0);
        sealed = readFile(data() + "/quillmark.ini");
        ASSERT_NE(sealed, settingsPlain);
        showAfter = lokPlain({"settings", "show", "--reveal", "--config", data()}).out;
        ASSERT_NE(showAfter.find("pass4=fourth phrase"), std::string::npos) << showAfter;
    }

    const auto calls = recordCalls();
    reset();
    {
        // The undisturbed run itself passes.
        const auto r = traced("");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto wrong = check(r.status, false);
        ASSERT_TRUE(wrong.empty()) << join(wrong, "; ");
    }
    std::vector<std::string> counted;
    for (const auto& [call, lines] : calls) counted.push_back(call + " " + std::to_string(lines.size()));
    std::printf("%s: calls per thread: %s\n", c.name, join(counted, ", ").c_str());

    std::vector<std::string> failures;
    int runs = 0, killed = 0;
    auto sweep = [&](const std::string& call, int n, const std::string& how) {
        reset();
        const std::string inject = call + ":" + (how == "SIGKILL" ? "signal=SIGKILL" : "error=" + how) +
                                   ":when=" + std::to_string(n);
        const auto r = traced(inject);
        ++runs;
        if (r.status == 128 + SIGKILL) ++killed;
        auto wrong = check(r.status, how == "SIGKILL");
        // The bytes of a result whose flush failed may still be right in the
        // page cache, not on the disk: only the exit status can tell.
        if (how != "SIGKILL" && r.status == 0 && isFlush(call))
            wrong.push_back("exit 0 though a flush failed");
        if (wrong.empty()) return;
        const std::string line = std::string(c.name) + ": " + how + " at " + call + " #" +
                                 std::to_string(n) + " [" + calls.at(call)[n - 1] + "], exit " +
                                 std::to_string(r.status) + ": " + join(wrong, "; ");
        std::printf("FAILED %s\n", line.c_str());
        failures.push_back(line);
    };
    for (const auto& call : kChanging)
        if (auto it = calls.find(call); it != calls.end())
            for (int n = 1; n <= int(it->second.size()); ++n) sweep(call, n, "SIGKILL");
    for (const auto& call : kFailing)
        if (auto it = calls.find(call); it != calls.end())
            for (const auto& error : kErrors)
                for (int n = 1; n <= int(it->second.size()); ++n) sweep(call, n, error);

    std::printf("%s: %d runs, %d of them killed, %zu failed\n", c.name, runs, killed,
                failures.size());
    EXPECT_GT(killed, 0) << "strace killed nothing: its injection does not work here";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << runs << " runs failed:\n"
                                  << join(failures, "\n");
}

const SweepCase kCases[] = {
    {"Encrypt", Kind::Encrypt, false},
    {"Decrypt", Kind::Decrypt, false},
    {"ReplaceAnOutput", Kind::Replace, false},
    {"Process", Kind::Process, false},
    {"ProcessEncryptDeleteOriginal", Kind::ProcessEncrypt, false},
    {"ProcessDecryptDeleteOriginal", Kind::ProcessDecrypt, false},
    {"SettingsSeal", Kind::Seal, false},
    {"EncryptWithoutTmpfile", Kind::Encrypt, true},
    {"DecryptWithoutTmpfile", Kind::Decrypt, true},
    {"ReplaceAnOutputWithoutTmpfile", Kind::Replace, true},
    {"ProcessWithoutTmpfile", Kind::Process, true},
    {"ProcessEncryptDeleteOriginalWithoutTmpfile", Kind::ProcessEncrypt, true},
    {"ProcessDecryptDeleteOriginalWithoutTmpfile", Kind::ProcessDecrypt, true},
};

INSTANTIATE_TEST_SUITE_P(Lok, CrashSweep, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
