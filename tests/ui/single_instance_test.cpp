#include "shell/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/temp_dir.h"

using namespace qm;

namespace fs = std::filesystem;

namespace {

const std::string kTitle = "Quill Mark Encryptor";

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qmsi.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(SingleInstanceTest, SecondCopyIsRefusedWhileTheFirstHoldsTheLock) {
    auto first = std::make_unique<SingleInstance>(kTitle, dir);
    EXPECT_EQ(first->lockPath(), dir + "/TacOnlyOneQuill Mark Encryptor.lock");
    ASSERT_TRUE(first->acquire());

    SingleInstance second(kTitle, dir);
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.isFirst());
    EXPECT_TRUE(second.anotherCopyRuns());

    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST_F(SingleInstanceTest, KilledHolderLeavesNoStaleLockOrSocket) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held(kTitle, dir);
        char ok = held.acquire() && held.listen() >= 0 ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    {
        SingleInstance blocked(kTitle, dir);
        EXPECT_FALSE(blocked.acquire());
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    // The dead copy left its lock file and socket file behind.
    ASSERT_TRUE(fs::exists(dir + "/TacOnlyOneQuill Mark Encryptor.socket"));
    SingleInstance next(kTitle, dir);
    ASSERT_TRUE(next.acquire());
    ASSERT_GE(next.listen(), 0);
    std::thread client([&] {
        SingleInstance second(kTitle, dir);
        EXPECT_TRUE(second.handOver("/data/a.txt.lok", 5000, 5000));
    });
    std::optional<std::string> got;
    for (int i = 0; i < 200 && !got; ++i) {
        got = next.acceptHandOver(1000);
        if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    client.join();
    EXPECT_EQ(got, "/data/a.txt.lok");
}

TEST_F(SingleInstanceTest, HandOverCarriesPathsExactly) {
    SingleInstance first(kTitle, dir);
    ASSERT_TRUE(first.acquire());
    ASSERT_GE(first.listen(), 0);
    struct stat st {};
    ASSERT_EQ(stat(first.socketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "socket open to other users";

    for (std::string path :
         {std::string("/home/u/My Files/report;1 \"x\".lok"),
          std::string("/tmp/ünïcode/$(rm -rf ~)`id`.txt"), std::string("/tmp/n\xff\nl.txt"),
          std::string(5000, 'p')}) {
        bool handed = false;
        std::thread client([&] { handed = SingleInstance(kTitle, dir).handOver(path, 5000, 5000); });
        std::optional<std::string> got;
        while (!got) got = first.acceptHandOver(1000);
        client.join();
        EXPECT_TRUE(handed);
        EXPECT_EQ(*got, path);
    }
}

TEST_F(SingleInstanceTest, BrokenSenderIsDroppedAndTheNextOneServed) {
    SingleInstance first(kTitle, dir);
    ASSERT_TRUE(first.acquire());
    int lfd = first.listen();
    ASSERT_GE(lfd, 0);

    // A client that announces 100 bytes, sends 3 and hangs up.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, first.socketPath().c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const char msg[] = {100, 0, 0, 0, 'a', 'b', 'c'};
    ASSERT_EQ(write(fd, msg, sizeof msg), static_cast<ssize_t>(sizeof msg));
    close(fd);
    EXPECT_EQ(first.acceptHandOver(1000), std::nullopt);

    std::thread client([&] { EXPECT_TRUE(SingleInstance(kTitle, dir).handOver("/x", 5000, 5000)); });
    std::optional<std::string> got;
    while (!got) got = first.acceptHandOver(1000);
    client.join();
    EXPECT_EQ(got, "/x");
}

TEST_F(SingleInstanceTest, HandOverWithoutAFirstCopyFailsInTime) {
    SingleInstance second(kTitle, dir);
    EXPECT_FALSE(second.handOver("/x", 200, 200));
}

// Without a runtime folder the lock goes where only this user can create
// anything: the user's cache folder, never the shared temporary folder,
// where another user could plant the name first and stop every start.
TEST(DefaultFolderTest, PrivateCacheFolderWithoutRuntimeDir) {
    TempDir dir;
    fs::create_directory(dir / "tmp");
    fs::create_directory(dir / "home");
    fs::create_directory(dir / "elsewhere");
    // What another user could have made in the temporary folder.
    fs::create_directory_symlink(dir / "elsewhere",
                                 dir / ("tmp/quillmark-" + std::to_string(getuid())));
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", dir / "tmp");
    ScopedEnv home("HOME", dir / "home");
    ScopedEnv cache("XDG_CACHE_HOME", dir / "cache");

    const std::string mine = dir / "cache/quillmark-instance";
    ASSERT_EQ(SingleInstance::defaultFolder(), mine);
    for (const std::string& made : {dir / "cache", mine}) {
        struct stat st {};
        ASSERT_EQ(lstat(made.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
    SingleInstance first(kTitle);
    EXPECT_EQ(first.lockPath(), mine + "/TacOnlyOneQuill Mark Encryptor.lock");
    EXPECT_TRUE(first.acquire());
    EXPECT_EQ(dir.list(dir / "tmp"), std::vector<std::string>{"quillmark-" + std::to_string(getuid())});
    EXPECT_TRUE(dir.list(dir / "elsewhere").empty());

    // Without $XDG_CACHE_HOME (or with a relative one): ~/.cache.
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("rel")}) {
        ScopedEnv unset("XDG_CACHE_HOME", value);
        EXPECT_EQ(SingleInstance::defaultFolder(), dir / "home/.cache/quillmark-instance");
    }

    // A folder others can enter or write into, or a link planted in its
    // place, is not ours: no lock rather than a shared one.
    ASSERT_EQ(chmod(mine.c_str(), 0755), 0);
    EXPECT_EQ(SingleInstance::defaultFolder(), "");
    fs::remove_all(mine);
    fs::create_directory_symlink(dir / "elsewhere", mine);
    EXPECT_EQ(SingleInstance::defaultFolder(), "");
    fs::remove(mine);
    ASSERT_EQ(chmod((dir / "cache").c_str(), 01777), 0);
    EXPECT_EQ(SingleInstance::defaultFolder(), "");
    EXPECT_FALSE(fs::exists(mine));
}

}  // namespace
