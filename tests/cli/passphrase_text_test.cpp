// One passphrase, one key: a passphrase file in UTF-8, the same text in
// Windows-1252 and the same bytes through --passphrase-fd encrypt alike (the
// format has no salt, so equal keys give equal files); typed text goes
// through the same conversion. A character Windows-1252 lacks is refused by
// name.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"

extern char** environ;

namespace {

const std::string kLok = std::string(QM_BINARY_DIR) + "/cli/lok";

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs lok in `dir`; `secret`, when given, is readable on descriptor 3.
Outcome lok(const std::string& dir, std::vector<std::string> args, const std::string* secret = nullptr) {
    int err[2], in[2] = {-1, -1};
    if (::pipe(err) != 0 || (secret && ::pipe(in) != 0)) return {};
    if (secret) {
        // Small enough for the pipe's buffer: written before lok starts.
        EXPECT_EQ(::write(in[1], secret->data(), secret->size()), ssize_t(secret->size()));
        ::close(in[1]);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (secret) posix_spawn_file_actions_adddup2(&actions, in[0], 3);
    args.insert(args.begin(), kLok);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, kLok.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    if (secret) ::close(in[0]);
    Outcome r;
    char buf[4096];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, std::size_t(n));
    ::close(err[0]);
    if (rc != 0) return r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(PassphraseText, FilesInUtf8AndWindows1252AndADescriptorGiveOneKey) {
    qm::TempDir dir;
    const std::string d = dir.path();
    qm::writeFile(d + "/data", std::string(1000, 'q'));
    // "Grüße €5" in both encodings; ASCII alone and non-UTF-8 bytes keep theirs.
    qm::writeFile(d + "/utf8", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac" "5\n");
    qm::writeFile(d + "/cp1252", "Gr\xfc\xdf" "e \x80" "5\r\n");
    const std::string secret = "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac" "5\n";

    ASSERT_EQ(lok(d, {"encrypt", "-p", "4=utf8", "-o", "a.lok", "data"}).status, 0);
    ASSERT_EQ(lok(d, {"encrypt", "-p", "4=cp1252", "-o", "b.lok", "data"}).status, 0);
    const Outcome fd = lok(d, {"encrypt", "--passphrase-fd", "4=3", "-o", "c.lok", "data"}, &secret);
    ASSERT_EQ(fd.status, 0) << fd.err;
    EXPECT_EQ(qm::readFile(d + "/a.lok"), qm::readFile(d + "/b.lok"));
    EXPECT_EQ(qm::readFile(d + "/a.lok"), qm::readFile(d + "/c.lok"));

    // A key of its own for the UTF-8 bytes taken raw: the conversion happened.
    qm::writeFile(d + "/raw", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac" "5\xff");
    ASSERT_EQ(lok(d, {"encrypt", "-p", "4=raw", "-o", "d.lok", "data"}).status, 0);
    EXPECT_NE(qm::readFile(d + "/a.lok"), qm::readFile(d + "/d.lok"));

    ASSERT_EQ(lok(d, {"decrypt", "-p", "4=cp1252", "-o", "back", "a.lok"}).status, 0);
    EXPECT_EQ(qm::readFile(d + "/back"), std::string(1000, 'q'));
}

TEST(PassphraseText, ACharacterWindows1252LacksIsRefusedByName) {
    qm::TempDir dir;
    const std::string d = dir.path();
    qm::writeFile(d + "/data", "x");
    qm::writeFile(d + "/check", "ok \xe2\x9c\x93\n");
    const Outcome r = lok(d, {"encrypt", "-p", "1=check", "data"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\xe2\x9c\x93"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("U+2713"), std::string::npos) << r.err;
    EXPECT_FALSE(qm::pathExists(d + "/data.lok"));
}

TEST(PassphraseText, DescriptorOptionIsCheckedLikeTheFileOption) {
    qm::TempDir dir;
    const std::string d = dir.path();
    qm::writeFile(d + "/data", "x");
    qm::writeFile(d + "/p", "p");
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--passphrase-fd", "4"}, {"--passphrase-fd", "4="},
          {"--passphrase-fd", "5=3"}, {"--passphrase-fd", "1=x"},
          {"-p", "1=p", "--passphrase-fd=1=3"}}) {
        std::vector<std::string> args = {"encrypt"};
        args.insert(args.end(), bad.begin(), bad.end());
        args.push_back("data");
        EXPECT_EQ(lok(d, args).status, 2) << bad.back();
    }
    const Outcome closed = lok(d, {"encrypt", "--passphrase-fd", "4=9", "data"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_NE(closed.err.find("descriptor 9"), std::string::npos) << closed.err;
}

}  // namespace
