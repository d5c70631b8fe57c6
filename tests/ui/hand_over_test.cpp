// The hand-over socket against careless and hostile clients: an absurd length,
// a client that says nothing, a peer of another user on either end, and a
// runtime folder others may enter.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "shell/single_instance.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace fs = std::filesystem;

namespace {

const std::string kTitle = "Quill Mark Encryptor";
constexpr uid_t kOtherUser = 65534;  // nobody

// A raw client: connects and sends exactly the bytes given.
int connectRaw(const std::string& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, socketPath.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string message(const std::string& path) {
    const auto n = static_cast<std::uint32_t>(path.size());
    return std::string{char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF),
                       char(n >> 24 & 0xFF)} +
           path;
}

// What the server said: its one-byte answer, "" when it hung up without
// one, nullopt when it did neither within the time.
std::optional<std::string> answer(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    char c;
    return ::read(fd, &c, 1) == 1 ? std::string(1, c) : std::string();
}

// Serves until a path arrives or the time is up.
std::optional<std::string> serve(SingleInstance& first, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end)
        if (auto path = first.acceptHandOver(50)) return path;
    return std::nullopt;
}

// Runs body in a forked child; true when it ended with status 0.
bool inChild(const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class HandOverTest : public ::testing::Test {
protected:
    HandOverTest() { ::chmod(dir.path().c_str(), 0700); }
    TempDir dir;
};

}  // namespace

TEST_F(HandOverTest, AnAbsurdLengthIsRefusedBeforeAnythingIsAllocated) {
    // Under a memory limit, as a desktop session may set one: four GiB of
    // zeros would end the program before its settings are sealed.
    EXPECT_TRUE(inChild([&] {
#if !defined(__SANITIZE_ADDRESS__)
        rlimit memory{512ull << 20, 512ull << 20};
        rlimit now{};
        ::getrlimit(RLIMIT_AS, &now);
        if (now.rlim_cur == RLIM_INFINITY || now.rlim_cur > memory.rlim_cur)
            ::setrlimit(RLIMIT_AS, &memory);
#endif
        SingleInstance first(kTitle, dir.path());
        if (!first.acquire() || first.listen() < 0) return false;
        bool ok = true;
        for (const std::string& head :
             {std::string("\xff\xff\xff\xff", 4), std::string("\x01\x00\x01\x00", 4)}) {
            const int fd = connectRaw(first.socketPath());
            ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
            std::optional<std::string> served;
            std::optional<std::string> said;
            for (int i = 0; i < 100 && !said; ++i) {
                served = first.acceptHandOver(20);
                said = answer(fd, 1);
            }
            ok = ok && !served && said == "";  // hung up without an answer
            ::close(fd);
        }
        std::thread client([&] { SingleInstance(kTitle, dir.path()).handOver("/x", 5000, 5000); });
        ok = ok && serve(first, 10000) == "/x";
        client.join();
        return ok;
    }));
}

TEST_F(HandOverTest, AClientThatSaysNothingHoldsNobodyUp) {
    SingleInstance first(kTitle, dir.path());
    ASSERT_TRUE(first.acquire());
    ASSERT_GE(first.listen(), 0);
    const int silent = connectRaw(first.socketPath());
    ASSERT_GE(silent, 0);
    // The event loop's call comes back at once and keeps the connection.
    EXPECT_EQ(first.acceptHandOver(), std::nullopt);

    bool handed = false;
    std::thread client([&] { handed = SingleInstance(kTitle, dir.path()).handOver("/now", 5000, 5000); });
    EXPECT_EQ(serve(first, 10000), "/now");
    client.join();
    EXPECT_TRUE(handed);

    // The silent one speaks after all and is heard.
    const std::string late = message("/late");
    ASSERT_EQ(::send(silent, late.data(), late.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(late.size()));
    EXPECT_EQ(serve(first, 10000), "/late");
    EXPECT_EQ(answer(silent, 5000), std::string(1, '\x01'));
    ::close(silent);
}

TEST_F(HandOverTest, APeerOfAnotherUserIsRefusedOnEitherEnd) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ::chmod(dir.path().c_str(), 0755);
    const std::string theirs = dir / "theirs";
    fs::create_directory(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);

    // Their server: our path never reaches it.
    int ready[2], result[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(result), 0);
    std::fflush(nullptr);
    const pid_t server = ::fork();
    if (server == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
        SingleInstance first(kTitle, theirs);
        char ok = first.acquire() && first.listen() >= 0;
        ::chmod(first.socketPath().c_str(), 0777);
        (void)!::write(ready[1], &ok, 1);
        const std::optional<std::string> got = serve(first, 3000);
        const std::string said = got ? *got : "nothing";
        (void)!::write(result[1], said.data(), said.size());
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    EXPECT_FALSE(SingleInstance(kTitle, theirs).handOver("/our secret.lok", 1000, 1000));
    ::close(result[1]);
    char buf[256];
    const ssize_t n = ::read(result[0], buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "nothing");
    ::waitpid(server, nullptr, 0);
    for (int fd : {ready[0], ready[1], result[0]}) ::close(fd);

    // Their client: our server takes nothing from it, and still serves ours.
    SingleInstance first(kTitle, dir.path());
    ASSERT_TRUE(first.acquire());
    ASSERT_GE(first.listen(), 0);
    ::chmod(first.socketPath().c_str(), 0777);
    std::fflush(nullptr);
    const pid_t client = ::fork();
    if (client == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
        const int fd = connectRaw(first.socketPath());
        const std::string m = message("/their file");
        ::send(fd, m.data(), m.size(), MSG_NOSIGNAL);
        ::_exit(answer(fd, 3000) == std::string(1, '\x01') ? 1 : 0);
    }
    EXPECT_EQ(serve(first, 1500), std::nullopt);
    int status = 0;
    ::waitpid(client, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "their client was answered";
    std::thread mine([&] { SingleInstance(kTitle, dir.path()).handOver("/mine", 5000, 5000); });
    EXPECT_EQ(serve(first, 10000), "/mine");
    mine.join();
}

TEST(RuntimeFolder, IsUsedOnlyWhenTheUserAloneOwnsAndEntersIt) {
    TempDir dir;
    ScopedEnv cache("XDG_CACHE_HOME", dir / "cache");
    const std::string fallback = dir / "cache/quillmark-instance";
    struct Case {
        const char* name;
        mode_t mode;
        bool otherOwner;
        bool used;
    };
    const Case cases[] = {
        {"private", 0700, false, true},
        {"open to all", 0755, false, false},
        {"writable by the group", 0770, false, false},
        {"another user's", 0700, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && ::geteuid() != 0) continue;
        const std::string runtime = dir / "run";
        fs::remove_all(runtime);
        fs::create_directory(runtime);
        ASSERT_EQ(::chmod(runtime.c_str(), c.mode), 0);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(runtime.c_str(), kOtherUser, kOtherUser), 0);
        }
        ScopedEnv xdg("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SingleInstance::defaultFolder(), c.used ? runtime : fallback);
    }
    ScopedEnv xdg("XDG_RUNTIME_DIR", dir / "missing");
    EXPECT_EQ(SingleInstance::defaultFolder(), fallback);
}
