// Passphrases against crashes and other users: neither program leaves a core
// dump that could hold them, and lok reads a passphrase file with a cap and
// says when others may read it.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "tests/reliability/harness.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

// Starts argv in cwd with core dumps allowed as far as the hard limit goes,
// so only the program itself can turn them off.
pid_t startAllowingCoreDumps(const std::vector<std::string>& argv, const std::string& cwd,
                             const rel::Env& env) {
    return rel::spawn(argv, env, nullptr, [&cwd] {
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = core.rlim_max;
        ::setrlimit(RLIMIT_CORE, &core);
        if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    });
}

// Waits until the file exists, or about a minute has gone. Only the desktop
// program's cases wait, so a build without it leaves this unused.
[[maybe_unused]] bool appears(const std::string& path) {
    for (int i = 0; i < 6000; ++i) {
        if (pathExists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The soft core size limit /proc shows for pid ("unlimited" or bytes).
std::string coreSizeLimit(pid_t pid) {
    std::istringstream limits(readFile("/proc/" + std::to_string(pid) + "/limits"));
    for (std::string line; std::getline(limits, line);) {
        if (line.rfind("Max core file size", 0) != 0) continue;
        std::istringstream fields(line.substr(18));
        std::string soft;
        fields >> soft;
        return soft;
    }
    return "?";
}

struct Program {
    const char* name;
    // Starts the program in dir/cwd so that it waits; returns once it has
    // passed its start.
    std::function<pid_t(const TempDir& dir)> start;
};

int g_passphraseWriter = -1;  // held while lok waits, closed by the test

pid_t startLokWaitingForItsPassphrase(const TempDir& dir) {
    const std::string fifo = dir / "passphrase";
    ::mkfifo(fifo.c_str(), 0600);
    writeFile(dir / "file", "data");
    const pid_t pid =
        startAllowingCoreDumps({rel::kLok, "encrypt", "-p", "1=" + fifo, dir / "file"},
                               dir / "cwd", {});
    // Opening the writing end returns once lok has opened the reading end;
    // it stays open, so that lok waits for the rest of the passphrase (at its
    // end lok would find it empty and stop on its own).
    g_passphraseWriter = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    return pid;
}

#ifdef QM_QUILLMARK
pid_t startDesktopProgram(const TempDir& dir) {
    for (const char* sub : {"run", "config", "home"}) {
        std::filesystem::create_directory(dir / sub);
        ::chmod((dir / sub).c_str(), 0700);
    }
    writeFile(dir / "config/quillmark.ini", "[Set]\r\nfirstrun.Checked=False\r\n");
    const rel::Env env{{"QT_QPA_PLATFORM", "offscreen"},
                       {"XDG_RUNTIME_DIR", dir / "run"},
                       {"QUILLMARK_CONFIG_DIR", dir / "config"},
                       {"HOME", dir / "home"},
                       {"XDG_CONFIG_HOME", dir / "home/.config"},
                       {"TMPDIR", dir / "cwd"},
                       {"DISPLAY", std::nullopt},
                       {"WAYLAND_DISPLAY", std::nullopt}};
    const pid_t pid = startAllowingCoreDumps({QM_QUILLMARK}, dir / "cwd", env);
    // The hand-over socket is opened once the program has passed its start.
    appears(dir / "run/TacOnlyOneQuill Mark Encryptor.socket");
    return pid;
}
#endif

class CoreDumps : public ::testing::TestWithParam<Program> {};

TEST_P(CoreDumps, AreOffForTheProgramItself) {
    TempDir dir;
    std::filesystem::create_directory(dir / "cwd");
    const pid_t pid = GetParam().start(dir);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(rel::wait(pid, 0), std::nullopt) << "the program ended before it was stopped";
    EXPECT_EQ(coreSizeLimit(pid), "0");
    ::kill(pid, SIGABRT);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (g_passphraseWriter >= 0) ::close(std::exchange(g_passphraseWriter, -1));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(WCOREDUMP(status)) << "a core dump was written";
    EXPECT_EQ(rel::list(dir / "cwd"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Reliability, CoreDumps,
                         ::testing::Values(Program{"Lok", startLokWaitingForItsPassphrase}
#ifdef QM_QUILLMARK
                                           ,
                                           Program{"DesktopProgram", startDesktopProgram}
#endif
                                           ),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Passphrase files --------------------------------------------------------------

TEST(PassphraseFile, IsReadUpTo64KiBAndAWarningSaysWhenOthersMayReadIt) {
    TempDir dir;
    writeFile(dir / "file", "data");
    struct Case {
        const char* name;
        std::string content;
        mode_t mode;
        bool read;
        bool warned;
    };
    const Case cases[] = {
        {"private", "secret\n", 0600, true, false},
        {"readable by the group", "secret\n", 0640, true, true},
        {"readable by all", "secret\n", 0644, true, true},
        {"64 KiB with its line break", std::string(65535, 'k') + "\n", 0600, true, false},
        {"one byte more", std::string(65536, 'k') + "\n", 0600, false, false},
        {"a megabyte", std::string(1 << 20, 'k'), 0600, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pf = dir / "pf";
        writeFile(pf, c.content);
        ASSERT_EQ(::chmod(pf.c_str(), c.mode), 0);
        ::unlink((dir / "file.lok").c_str());
        const auto r = rel::lok({"encrypt", "-p", "2=" + pf, dir / "file"});
        const std::string warning =
            "lok: warning: other users may read the passphrase file " + pf + "\n";
        if (c.read && c.content.size() > 2048) {
            // Read whole, then refused as more than the settings file keeps.
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "lok: The passphrase for system 2 (DES) is longer than 2047 "
                             "characters, the most the settings file keeps\n");
        } else if (c.read) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, c.warned ? warning : "");
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "lok: passphrase file too long: " + pf + "\n");
            EXPECT_FALSE(pathExists(dir / "file.lok"));
        }
    }
}

}  // namespace
