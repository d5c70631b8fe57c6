// A result that another program maps (an indexer, a thumbnailer) keeps its
// pages in memory whatever the page cache is told, so a read-back must reach
// the disk beneath it: under such a mapping the result's bytes on the disk
// are changed; the original must stay and the result go.
//
// A write-back error, for real: the result goes onto an ext4 file system on a
// loop device whose image lies on a small tmpfs. While the pass runs the tmpfs
// is filled, so the loop device's writes fail and the kernel reports a
// write-back error (EIO) to whichever flush comes next; a moment later the
// room is given back, so later writes and flushes succeed again. The error
// must still fail the file: exit status not 0, no result under its name, the
// original kept. The file system is mounted again before the result is read,
// so its bytes come from the disk and not from the page cache.
// Root only (a private mount namespace, a loop device); skipped elsewhere.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/pipeline.h"
#include "settings/settings.h"
#include "tests/reliability/harness.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

constexpr std::size_t kMiB = 1 << 20;
constexpr std::size_t kInputSize = 150'000'000;

// Runs a tool by name; true when it ended with status 0.
bool tool(const std::vector<std::string>& argv, std::string* output = nullptr) {
    std::vector<std::string> args{"/usr/bin/env"};
    args.insert(args.end(), argv.begin(), argv.end());
    const auto r = rel::run(args);
    if (output) *output = r.out + r.err;
    return r.status == 0;
}

// The backing tmpfs at `back`, a 1 GiB sparse image on it holding an ext4
// file system without a journal (a journal would turn the first failed
// metadata write into a read-only file system, hiding what is tested), and
// that mounted on `mount` through a loop device that goes with the mount.
// In a child with private mounts.
bool loopFileSystem(const std::string& back, const std::string& mount, std::size_t tmpfsBytes,
                    std::string& why) {
    if (!rel::mountTmpfs(back, tmpfsBytes)) {
        why = "cannot mount a tmpfs";
        return false;
    }
    const std::string image = back + "/disk.img";
    const int fd = ::open(image.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ::ftruncate(fd, 1L << 30) == 0;
    if (fd >= 0) ::close(fd);
    if (!sized) {
        why = "cannot make the image";
        return false;
    }
    std::string out;
    if (!tool({"mkfs.ext4", "-q", "-F", "-O", "^has_journal", image}, &out)) {
        why = "mkfs.ext4 failed: " + out;
        return false;
    }
    if (!tool({"mount", "-o", "loop", image, mount}, &out)) {
        why = "mount -o loop failed (no loop devices?): " + out;
        return false;
    }
    return true;
}

// Whether loopFileSystem works here, and why not.
const std::string& noLoopReason() {
    static const std::string reason = [] {
        if (::geteuid() != 0) return std::string("needs root (a mount namespace and a loop device)");
        if (!rel::canMount()) return std::string(rel::kNoMount);
        TempDir d;
        std::filesystem::create_directory(d / "back");
        std::filesystem::create_directory(d / "mnt");
        int pipefd[2];
        if (::pipe(pipefd) != 0) return std::string("no pipe");
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipefd[0]);
            std::string why;
            if (rel::privateMounts() && loopFileSystem(d / "back", d / "mnt", 16 * kMiB, why))
                ::umount((d / "mnt").c_str());
            else if (why.empty())
                why = "no private mount namespace";
            if (!why.empty() && ::write(pipefd[1], why.data(), why.size()) < 0) ::_exit(2);
            ::_exit(0);
        }
        ::close(pipefd[1]);
        std::string why;
        char buf[512];
        for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) why.append(buf, n);
        ::close(pipefd[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return why;
    }();
    return reason;
}

std::size_t freeBytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return 0;
    return static_cast<std::size_t>(st.f_bavail) * st.f_frsize;
}

struct WritebackCase {
    const char* name;
    bool process;  // lok process --delete-original, else lok encrypt
};

// Test names and messages show the case by name.
void PrintTo(const WritebackCase& c, std::ostream* os) { *os << c.name; }

constexpr int kRounds = 3;

// One pass onto a fresh loop file system, in a child with its own mounts.
void runOnce(const TempDir& dir, const std::string& input, const std::string& original, bool process,
             const rel::Env& env);

class WritebackError : public ::testing::TestWithParam<WritebackCase> {};

TEST_P(WritebackError, FailsTheFileAndKeepsTheOriginal) {
    if (!noLoopReason().empty()) GTEST_SKIP() << noLoopReason() << "; skipped";
    const WritebackCase c = GetParam();
    TempDir dir;
    for (const char* f : {"back", "mnt", "home", "tmp"}) std::filesystem::create_directory(dir / f);
    writeFile(dir / "pf", "phrase\n");
    ::chmod((dir / "pf").c_str(), 0600);
    const std::string input = dir / "big.bin", original = bytePattern(kInputSize);
    writeFile(input, original);
    const rel::Env env{{"HOME", dir / "home"},
                       {"XDG_DATA_HOME", dir / "home/.local/share"},
                       {"XDG_CONFIG_HOME", dir / "home/.config"},
                       {"TMPDIR", dir / "tmp"}};
    // The complete result, known good.
    ASSERT_EQ(rel::lok({"encrypt", "-p", "1=" + dir / "pf", "-o", dir / "ref.lok", input}, env).status, 0);
    ASSERT_EQ(rel::lok({"decrypt", "-p", "1=" + dir / "pf", "-o", dir / "back.bin", dir / "ref.lok"}, env)
                  .status,
              0);
    ASSERT_TRUE(readFile(dir / "back.bin") == original);
    std::filesystem::remove(dir / "back.bin");

    // Where in the pass the failing moment falls varies from run to run: a
    // few rounds make it near certain that one meets the background flush.
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (!pathExists(input)) writeFile(input, original);
        runOnce(dir, input, original, c.process, env);
        if (HasFailure()) break;
    }
}

void runOnce(const TempDir& dir, const std::string& input, const std::string& original, bool process,
             const rel::Env& env) {
    rel::inChild([&] {
        ASSERT_TRUE(rel::privateMounts());
        const std::string back = dir / "back", mnt = dir / "mnt";
        std::string why;
        ASSERT_TRUE(loopFileSystem(back, mnt, 400 * kMiB, why)) << why;
        const std::string result = mnt + "/big.bin.lok";

        // All but 24 MiB of the tmpfs taken, so the write-back of the result
        // fills it part way.
        const std::string ballast = back + "/ballast";
        {
            const int fd = ::open(ballast.c_str(), O_CREAT | O_WRONLY, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::fallocate(fd, 0, 0, static_cast<off_t>(freeBytes(back) - 24 * kMiB)), 0);
            ::close(fd);
        }
        std::atomic<bool> done{false}, filled{false};
        std::thread watcher([&] {
            while (!done && freeBytes(back) > 2 * kMiB)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (done) return;
            filled = true;
            // Failing writes for a moment, then room again.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::unlink(ballast.c_str());
        });

        const std::string pf = "1=" + dir / "pf";
        const rel::ProcessResult r =
            process ? rel::lok({"process", "-p", pf, "--no-same-location", "--new-location", mnt,
                                  "--delete-original", input},
                                 env)
                      : rel::lok({"encrypt", "-p", pf, "-o", result, input}, env);
        done = true;
        watcher.join();
        ASSERT_TRUE(filled) << "the tmpfs never filled: the run did not meet a write-back error";

        // Read what the disk holds, not the page cache.
        ASSERT_EQ(::umount(mnt.c_str()), 0);
        ASSERT_TRUE(tool({"mount", "-o", "loop", back + "/disk.img", mnt}));
        const bool named = pathExists(result);
        std::size_t wrongBytes = 0;
        if (named) {
            const std::string got = readFile(result), want = readFile(dir / "ref.lok");
            for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i)
                wrongBytes += i >= got.size() || i >= want.size() || got[i] != want[i];
        }
        const bool complete = named && wrongBytes == 0;
        SCOPED_TRACE("exit " + std::to_string(r.status) + "\nstdout: " + r.out + "\nstderr: " + r.err);
        if (r.status == 0) {
            EXPECT_TRUE(complete) << "exit 0, yet " << wrongBytes << " bytes of the result on the disk are wrong";
        } else {
            EXPECT_FALSE(named && !complete)
                << "a damaged result under the final name (" << wrongBytes << " bytes wrong)";
        }
        EXPECT_TRUE(complete || pathExists(input)) << "the original is gone without a complete result";
        if (pathExists(input)) {
            EXPECT_TRUE(readFile(input) == original) << "the original changed";
        }
        if (r.status != 0) {
            EXPECT_FALSE(r.err.empty() && r.out.empty()) << "failed without a word";
        }
        EXPECT_EQ(rel::hidden(mnt), std::vector<std::string>{}) << "temporary files left";
        ::umount(mnt.c_str());
    });
}

INSTANTIATE_TEST_SUITE_P(Lok, WritebackError,
                         ::testing::Values(WritebackCase{"Encrypt", false},
                                           WritebackCase{"ProcessDeleteOriginal", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the file's byte at `offset` lies on its device, 0 when unknown;
// flushed first, so that it has a place.
std::uint64_t physicalOffset(int fd, std::uint64_t offset) {
    constexpr unsigned kExtents = 64;
    std::vector<std::uint8_t> buffer(sizeof(fiemap) + kExtents * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    map->fm_length = ~0ULL;
    map->fm_flags = FIEMAP_FLAG_SYNC;
    map->fm_extent_count = kExtents;
    if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0) return 0;
    for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
        const fiemap_extent& e = map->fm_extents[i];
        if (offset >= e.fe_logical && offset < e.fe_logical + e.fe_length)
            return e.fe_physical + (offset - e.fe_logical);
    }
    return 0;
}

TEST(MappedResult, IsReadBackFromTheDiskBeneathTheMapping) {
    if (!noLoopReason().empty()) GTEST_SKIP() << noLoopReason() << "; skipped";
    TempDir dir;
    for (const char* f : {"back", "mnt", "home"}) std::filesystem::create_directory(dir / f);
    rel::inChild([&] {
        ASSERT_TRUE(rel::privateMounts());
        const std::string back = dir / "back", mnt = dir / "mnt";
        std::string why;
        ASSERT_TRUE(loopFileSystem(back, mnt, 200 * kMiB, why)) << why;
        ScopedEnv dataHome("XDG_DATA_HOME", dir / "home");
        // Not whole chunks: the last progress of the pass comes once all is written.
        const std::string input = mnt + "/doc", original = bytePattern(8 * kMiB + 1000);
        writeFile(input, original);
        Settings settings;
        settings.passphrases = {"", "", "", "phrase"};
        settings.deleteOriginal = true;
        ScriptedPrompts prompts;
        FilePipeline pipeline(settings, prompts);
        void* mapped = MAP_FAILED;
        std::size_t length = 0;
        bool changed = false;
        // Once the pass has written the result (half the progress), it is
        // mapped and its pages read in; then its last block on the disk changes.
        pipeline.onProgress = [&](std::uint64_t done, std::uint64_t total) {
            if (done != total / 2 || mapped != MAP_FAILED) return;
            for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
                std::error_code gone;
                const std::string to = std::filesystem::read_symlink(e.path(), gone);
                if (to.rfind(mnt + "/", 0) != 0 || to.find("(deleted)") == std::string::npos) continue;
                const int fd = ::open(e.path().c_str(), O_RDONLY);
                struct stat st {};
                ASSERT_EQ(::fstat(fd, &st), 0);
                length = std::size_t(st.st_size);
                const std::uint64_t at = (length - 1) / 4096 * 4096;
                const std::uint64_t physical = physicalOffset(fd, at);
                ASSERT_NE(physical, 0u) << "no place on the disk";
                mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
                ASSERT_NE(mapped, MAP_FAILED);
                for (std::size_t i = 0; i < length; i += 4096)
                    static_cast<void>(static_cast<const volatile unsigned char*>(mapped)[i]);
                ::close(fd);
                const int image = ::open((back + "/disk.img").c_str(), O_WRONLY);
                const std::string damage(64, '\xee');
                ASSERT_EQ(::pwrite(image, damage.data(), damage.size(), off_t(physical)), 64);
                ::close(image);
                changed = true;
            }
        };
        RecordingLog log;
        const FileResult r = pipeline.processFile(input, log);
        ASSERT_TRUE(changed) << "the result was never found to map";
        EXPECT_EQ(r.outcome, FileOutcome::Failed) << r.message;
        EXPECT_NE(r.message.find("does not read back from the disk"), std::string::npos) << r.message;
        EXPECT_TRUE(pathExists(input) && readFile(input) == original) << "the original is gone or changed";
        EXPECT_FALSE(pathExists(input + ".lok")) << "the damaged result kept its name";
        if (mapped != MAP_FAILED) ::munmap(mapped, length);
        ::umount(mnt.c_str());
    });
}

}  // namespace
