// The program killed (SIGKILL) at random moments of a long encryption and of a
// settings seal, and several copies started at the same instant. After a kill
// the input is intact (or its result complete), the settings open with the
// values of the last or the interrupted seal, and the next run removes what
// the killed one left in the temporary folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/single_instance.h"
#include "tests/reliability/harness.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

using Clock = std::chrono::steady_clock;

std::mt19937 randomEngine() {
    const unsigned seed = std::random_device{}();
    std::printf("random seed %u\n", seed);
    return std::mt19937(seed);
}

void killAfter(pid_t pid, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    rel::wait(pid, 60000);
}

TEST(KillTest, AKilledEncryptionLosesNothingAndTheNextRunCleansUp) {
    TempDir dir;
    const std::string data = dir / "data", tmp = dir / "tmp";
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(tmp);
    writeFile(dir / "pf1", "first phrase\n");
    writeFile(dir / "pf4", "fourth phrase\n");
    const std::string in = data + "/big.bin", out = in + ".lok";
    const std::string original = bytePattern(32 << 20);
    const rel::Env env{{"TMPDIR", tmp}};
    const std::vector<std::string> run{rel::kLok, "process", "-p", "1=" + dir / "pf1", "-p",
                                       "4=" + dir / "pf4", "--delete-original", in};

    // One whole run: how long it takes, and the complete result.
    writeFile(in, original);
    const auto start = Clock::now();
    ASSERT_EQ(rel::wait(rel::spawn(run, env), 120000), 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    const std::string complete = readFile(out);
    ASSERT_FALSE(pathExists(in));

    auto random = randomEngine();
    constexpr int kKills = 10;
    for (int k = 0; k < kKills; ++k) {
        writeFile(in, original);
        writeFile(out, "the older result");
        // Spread over the whole run, each at a random point of its share.
        std::uniform_real_distribution<double> share(k, k + 1);
        const auto delay = std::chrono::microseconds(
            static_cast<long long>(whole.count() * 1.1 * share(random) / kKills));
        killAfter(rel::spawn(run, env), delay);
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us of " +
                     std::to_string(whole.count()));

        const std::string result = readFile(out);
        EXPECT_TRUE(result == "the older result" || result == complete)
            << "a result that is neither the old nor the complete new one";
        if (pathExists(in)) EXPECT_TRUE(readFile(in) == original) << "the input changed";
        else EXPECT_EQ(result, complete) << "the input went before its result was complete";
        // A kill between the swap of names and the trash leaves a hidden
        // ".new" folder holding a complete file under the result's name (the
        // old result or the new one), and a kill while the input is taken
        // away a ".del" folder holding the whole input under its name; never
        // a part.
        for (const std::string& name : rel::hidden(data)) {
            const bool staged = name.ends_with(".new"), leaving = name.ends_with(".del");
            EXPECT_TRUE(staged || leaving) << "partial file beside the input: " << name;
            const std::string folder = data + "/" + name;
            for (const std::string& inside : rel::list(folder)) {
                EXPECT_EQ(inside, staged ? "big.bin.lok" : "big.bin") << name << " holds another name";
                const std::string held = readFile(folder + "/" + inside);
                if (staged)
                    EXPECT_TRUE(held == "the older result" || held == complete) << name << " is incomplete";
                else
                    EXPECT_TRUE(held == original) << name << " holds a changed input";
            }
        }

        // The next run, on another file, removes what the killed one left.
        writeFile(data + "/next.txt", "next");
        EXPECT_EQ(rel::lok({"process", "-p", "1=" + dir / "pf1", data + "/next.txt"}, env).status, 0);
        EXPECT_EQ(rel::list(tmp), std::vector<std::string>{}) << "a stale work folder stayed";
        EXPECT_EQ(rel::hidden(data), std::vector<std::string>{}) << "the next run left a hidden file";
        std::filesystem::remove(data + "/next.txt.lok");
    }
}

TEST(KillTest, AKilledLokDecryptLeavesNoPartialPlaintext) {
    TempDir dir;
    writeFile(dir / "pf", "phrase\n");
    const std::string original = bytePattern(32 << 20);
    writeFile(dir / "plain", original);
    const std::vector<std::string> keys{"-p", "1=" + dir / "pf", "-p", "4=" + dir / "pf"};
    std::vector<std::string> encrypt{"encrypt", "-o", dir / "data.lok", dir / "plain"};
    encrypt.insert(encrypt.begin() + 1, keys.begin(), keys.end());
    ASSERT_EQ(rel::lok(encrypt).status, 0);
    std::filesystem::create_directory(dir / "out");
    const std::string out = dir / "out/data";
    std::vector<std::string> run{rel::kLok, "decrypt", "-o", out, dir / "data.lok"};
    run.insert(run.begin() + 2, keys.begin(), keys.end());

    const auto start = Clock::now();
    ASSERT_EQ(rel::wait(rel::spawn(run), 120000), 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    ASSERT_EQ(readFile(out), original);

    auto random = randomEngine();
    constexpr int kKills = 8;
    for (int k = 0; k < kKills; ++k) {
        writeFile(out, "the older result");
        std::uniform_real_distribution<double> share(k, k + 1);
        const auto delay = std::chrono::microseconds(
            static_cast<long long>(whole.count() * 1.1 * share(random) / kKills));
        killAfter(rel::spawn(run), delay);
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us of " +
                     std::to_string(whole.count()));
        const std::string result = readFile(out);
        EXPECT_TRUE(result == "the older result" || result == original);
        // A kill between the swap of names and the trash leaves a hidden
        // ".new" folder holding a complete file under the output's name (the
        // old result or the whole plaintext), which the next run into the
        // folder takes to the trash; never a part.
        for (const std::string& name : rel::hidden(dir / "out")) {
            EXPECT_TRUE(name.ends_with(".new")) << "partial plaintext left: " << name;
            const std::string folder = dir / "out" + "/" + name;
            for (const std::string& inside : rel::list(folder)) {
                EXPECT_EQ(inside, "data") << name << " holds another name";
                const std::string held = readFile(folder + "/" + inside);
                EXPECT_TRUE(held == "the older result" || held == original) << name << " is incomplete";
            }
        }
    }
    // The next run clears what the killed ones left.
    ASSERT_EQ(rel::wait(rel::spawn(run), 120000), 0);
    EXPECT_EQ(rel::hidden(dir / "out"), std::vector<std::string>{}) << "the next run left a hidden file";
}

// Each seal writes generation g: the four passphrases "phrase g", the
// switches from g's bits. (The master password is stored as a hash, so it
// stays empty here.)
Settings generation(int g) {
    Settings settings;
    for (std::string& phrase : settings.passphrases) phrase = "phrase " + std::to_string(g);
    int bit = 0;
    for (const SettingEntry& entry : kSettingsTable)
        if (entry.kind == SettingKind::Switch) settings.*entry.flag = (g >> (bit++ % 4)) & 1;
    return settings;
}

TEST(KillTest, AKilledSealLeavesSettingsThatOpenWithTheLastValues) {
    TempDir dir;
    ScopedEnv passphrase{kSettingsPassphraseVariable, std::nullopt};
    auto random = randomEngine();
    int sealed = 0;  // the last generation known to be complete
    for (int round = 0; round < 12; ++round) {
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(gate[0]);
            SettingsFile file(dir.path());
            file.setKey();
            file.unseal();
            Settings settings;
            file.restore(settings);
            for (int g = sealed + 1;; ++g) {
                settings = generation(g);
                file.seal(settings);
                if (::write(gate[1], &g, sizeof g) != sizeof g) ::_exit(1);
            }
        }
        ::close(gate[1]);
        // Let a few seals pass, then kill at a random moment.
        int g = 0;
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(::read(gate[0], &g, sizeof g), (ssize_t)sizeof g);
            sealed = g;
        }
        std::uniform_int_distribution<int> micros(0, 20000);
        killAfter(pid, std::chrono::microseconds(micros(random)));
        while (::read(gate[0], &g, sizeof g) == sizeof g) sealed = g;
        ::close(gate[0]);

        // The next start.
        SettingsFile file(dir.path());
        file.setKey();
        ASSERT_NO_THROW(file.unseal()) << "round " << round;
        Settings settings;
        file.restore(settings);
        const Settings last = generation(sealed), next = generation(sealed + 1);
        EXPECT_TRUE(settings == last || settings == next)
            << "round " << round << ": the settings hold neither generation " << sealed
            << " nor the next one: " << settings.passphrases[0];
        if (settings == next) ++sealed;
    }
}

// Waits until at most one of pids still runs (the others' statuses go to
// ended), then gives the survivor a moment to show it stays. Returns how many
// still run; stops them.
int survivors(const std::vector<pid_t>& pids, std::vector<int>& ended) {
    std::vector<bool> done(pids.size(), false);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    auto running = [&] {
        int n = 0;
        for (std::size_t i = 0; i < pids.size(); ++i) {
            if (done[i]) continue;
            if (std::optional<int> status = rel::wait(pids[i], 0)) {
                done[i] = true;
                ended.push_back(*status);
            } else {
                ++n;
            }
        }
        return n;
    };
    while (running() > 1 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int n = running();
    for (std::size_t i = 0; i < pids.size(); ++i) {
        if (done[i]) continue;
        ::kill(pids[i], SIGTERM);
        if (!rel::wait(pids[i], 10000)) {
            ::kill(pids[i], SIGKILL);
            rel::wait(pids[i], 10000);
        }
    }
    return n;
}

TEST(StartTogetherTest, ExactlyOneLockHolderOfManyStartedAtOnce) {
    TempDir dir;
    for (int round = 0; round < 3; ++round) {
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> pids;
        for (int i = 0; i < 8; ++i) {
            std::fflush(nullptr);
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(gate[1]);
                char c;
                while (::read(gate[0], &c, 1) > 0) {
                }
                SingleInstance guard("Quill Mark Encryptor", dir.path());
                if (!guard.acquire()) ::_exit(3);
                ::pause();
                ::_exit(0);
            }
            pids.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        std::vector<int> ended;
        const int holders = survivors(pids, ended);
        EXPECT_EQ(ended, std::vector<int>(pids.size() - 1, 3)) << "every other copy gives up";
        EXPECT_EQ(holders, 1) << "round " << round;
    }
}

#ifdef QM_QUILLMARK
TEST(StartTogetherTest, TwoDesktopProgramsStartedAtOnceLeaveOneRunning) {
    TempDir dir;
    for (const char* sub : {"run", "config", "home", "tmp"}) {
        std::filesystem::create_directory(dir / sub);
        ::chmod((dir / sub).c_str(), 0700);
    }
    writeFile(dir / "config/quillmark.ini", "[Set]\r\nfirstrun.Checked=False\r\n");
    const rel::Env env{{"QT_QPA_PLATFORM", "offscreen"},  {"XDG_RUNTIME_DIR", dir / "run"},
                       {"QUILLMARK_CONFIG_DIR", dir / "config"}, {"HOME", dir / "home"},
                       {"XDG_CONFIG_HOME", dir / "home/.config"}, {"TMPDIR", dir / "tmp"},
                       {"DISPLAY", std::nullopt},          {"WAYLAND_DISPLAY", std::nullopt}};
    for (int round = 0; round < 2; ++round) {
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> pids;
        for (int i = 0; i < 2; ++i) pids.push_back(rel::spawn({QM_QUILLMARK}, env, gate));
        ::close(gate[0]);
        ::close(gate[1]);
        std::vector<int> ended;
        EXPECT_EQ(survivors(pids, ended), 1) << "round " << round;
        EXPECT_EQ(ended, std::vector<int>{0}) << "the second copy should end quietly";
    }
}
#endif

}  // namespace

namespace {

// Files beyond 4 GiB, through the pipeline as a drop runs them: sizes are
// 64-bit from end to end. The input is sparse, so only the results take room.
TEST(LargeFileTest, AFileBeyond4GiBRoundTripsThroughThePipeline) {
    TempDir dir;
    std::filesystem::create_directory(dir / "tmp");
    std::filesystem::create_directory(dir / "back");
    writeFile(dir / "pf", "large\n");
    const std::string in = dir / "big.img";
    const std::uint64_t size = (4ull << 30) + 4099;
    {
        int fd = ::open(in.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
        // Marks where 32-bit sizes would wrap or cut.
        for (std::uint64_t at : {std::uint64_t{0}, (std::uint64_t{4} << 30) - 3, std::uint64_t{4} << 30, size - 5})
            ASSERT_EQ(::pwrite(fd, "MARK!", 5, static_cast<off_t>(std::min(at, size - 5))), 5);
        ::close(fd);
    }
    const rel::Env env{{"TMPDIR", dir / "tmp"}};
    auto r = rel::lok({"process", "-p", "4=" + dir / "pf", in}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::filesystem::file_size(in + ".lok"), (size / 16 + 1) * 16);
    r = rel::lok({"process", "-p", "4=" + dir / "pf", "--new-location", dir / "back", in + ".lok"},
                 env);
    ASSERT_EQ(r.status, 0) << r.err;
    std::filesystem::remove(in + ".lok");
    ASSERT_EQ(std::filesystem::file_size(dir / "back/big.img"), size);
    // Byte for byte, a piece at a time.
    int a = ::open(in.c_str(), O_RDONLY), b = ::open((dir / "back/big.img").c_str(), O_RDONLY);
    std::vector<char> x(8 << 20), y(8 << 20);
    std::uint64_t same = 0;
    for (;;) {
        ssize_t n = ::read(a, x.data(), x.size());
        ssize_t m = n > 0 ? ::read(b, y.data(), static_cast<std::size_t>(n)) : 0;
        if (n <= 0 || m != n || std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) != 0)
            break;
        same += static_cast<std::uint64_t>(n);
    }
    ::close(a);
    ::close(b);
    EXPECT_EQ(same, size) << "the decrypted file differs from byte " << same;
    EXPECT_EQ(rel::list(dir / "tmp"), std::vector<std::string>{});
}

}  // namespace
