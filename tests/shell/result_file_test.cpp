// A result file: nothing at its name until it is complete, nothing left when
// it is given up, and nothing lost when its name is taken.

#include "shell/result_file.h"

#include "shell/trash.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

class ResultFileTest : public ::testing::Test {
protected:
    TempDir dir, data;
    ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};

    static void put(const ResultFile& f, const std::string& text) {
        ASSERT_EQ(::write(f.fd(), text.data(), text.size()), ssize_t(text.size()));
    }
    std::vector<std::string> trash() const {
        return pathExists(data / "Trash/files") ? data.list(data / "Trash/files")
                                                 : std::vector<std::string>{};
    }
};

TEST_F(ResultFileTest, UnseenUntilNamedAndGoneWhenGivenUp) {
    {
        ResultFile f(dir / "sub/deeper/out.txt");
        ASSERT_TRUE(f.ok()) << f.error();
        put(f, "half");
        EXPECT_TRUE(dir.list(dir / "sub/deeper").empty());
    }
    EXPECT_TRUE(dir.list(dir / "sub/deeper").empty());

    ResultFile f(dir / "out.txt");
    put(f, "whole");
    ASSERT_TRUE(f.commit({0640, true, std::nullopt})) << f.error();
    EXPECT_EQ(readFile(dir / "out.txt"), "whole");
    EXPECT_EQ(modeOf(dir / "out.txt"), 0640u);
    EXPECT_EQ(f.trashedTo(), "");
    EXPECT_TRUE(trash().empty());
}

TEST_F(ResultFileTest, WhatHoldsTheNameGoesToTheTrashFirst) {
    writeFile(dir / "notes.txt", "newer notes");
    writeFile(dir / "elsewhere", "pointed at");
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "link").c_str()), 0);
    for (const char* name : {"notes.txt", "link"}) {
        ResultFile f(dir / name);
        put(f, "result");
        ASSERT_TRUE(f.commit({0600, false, std::nullopt})) << f.error();
        EXPECT_EQ(readFile(dir / name), "result");
        EXPECT_EQ(f.trashedTo(), data / "Trash/files/" + name);
    }
    EXPECT_EQ(readFile(data / "Trash/files/notes.txt"), "newer notes");
    EXPECT_EQ(readFile(dir / "elsewhere"), "pointed at");
    EXPECT_TRUE(pathExists(data / "Trash/info/notes.txt.trashinfo"));
}

TEST_F(ResultFileTest, RefusesAFolderTheInputAndWhatTheTrashCannotTake) {
    ::mkdir((dir / "folder").c_str(), 0700);
    writeFile(dir / "archive", "ciphertext");
    ASSERT_EQ(::symlink("archive", (dir / "archive.lok").c_str()), 0);
    struct stat input {};
    ASSERT_EQ(::stat((dir / "archive.lok").c_str(), &input), 0);
    writeFile(dir / "kept", "no trash for this");

    struct Case {
        std::string name, why;
        std::optional<struct stat> input;
        bool noTrash;
    } cases[] = {
        {"folder", "Cannot create file \"" + dir / "folder" + "\". Is a directory", {}, false},
        {"archive", "Cannot create file \"" + dir / "archive" + "\". It is the input file", input,
         false},
        {"kept", "Cannot move \"" + dir / "kept" + "\" to the trash.", {}, true},
    };
    for (const auto& c : cases) {
        // A data home that is a file: no trash can be made there.
        ScopedEnv noTrash("XDG_DATA_HOME", c.noTrash ? dir / "kept" : data.path());
        ResultFile f(dir / c.name);
        put(f, "result");
        EXPECT_FALSE(f.commit({0600, false, c.input})) << c.name;
        EXPECT_EQ(f.error().substr(0, c.why.size()), c.why);
    }
    EXPECT_EQ(readFile(dir / "archive"), "ciphertext");
    EXPECT_EQ(readFile(dir / "kept"), "no trash for this");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"archive", "archive.lok", "folder", "kept"}));
    EXPECT_TRUE(dir.list(dir / "folder").empty());
}

TEST_F(ResultFileTest, NeverReplacesADeviceAFifoOrASocket) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((dir / "fifo").c_str(), (dir / "to-fifo").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (dir / "to-null").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = dir / "sock";
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sockPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    for (const char* name : {"fifo", "to-fifo", "to-null", "sock"}) {
        ResultFile f(dir / name);
        put(f, "plaintext");
        EXPECT_FALSE(f.commit({0600, false, std::nullopt})) << name;
        EXPECT_EQ(f.error(), "Cannot create file \"" + dir / name + "\". Not a regular file");
    }
    ::close(sock);
    EXPECT_TRUE(trash().empty());
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"fifo", "sock", "to-fifo", "to-null"}));
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ResultFileTest, TheTrashRemembersTheReplacedFileByItsNameAndNothingIsLeftBeside) {
    writeFile(dir / "report.txt", "old report");
    ResultFile f(dir / "report.txt");
    put(f, "new report");
    ASSERT_TRUE(f.commit({0600, true, std::nullopt})) << f.error();
    EXPECT_EQ(readFile(dir / "report.txt"), "new report");
    EXPECT_EQ(readFile(data / "Trash/files/report.txt"), "old report");
    const std::string info = readFile(data / "Trash/info/report.txt.trashinfo");
    EXPECT_NE(info.find("Path=" + dir / "report.txt" + "\n"), std::string::npos) << info;
    EXPECT_EQ(dir.list(), std::vector<std::string>{"report.txt"});
}

TEST_F(ResultFileTest, WhatAKilledRunLeftIsClearedByTheNextOneAndNothingElse) {
    writeFile(dir / ".quillmark-a1B2c3.part", "partial plaintext");
    writeFile(dir / ".quillmark-Zz9Yy8.new", "a complete file");
    writeFile(dir / ".quillmark-notes.part", "the user's");
    writeFile(dir / ".quillmark-held01.part", "a running copy's");
    writeFile(dir / "quillmark-a1B2c4.part", "the user's too");
    const int held = ::open((dir / ".quillmark-held01.part").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ResultFile f(dir / "r");
    ASSERT_TRUE(f.ok()) << f.error();
    ::close(held);
    const auto left = dir.list();
    EXPECT_EQ(std::count(left.begin(), left.end(), ".quillmark-a1B2c3.part"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), ".quillmark-notes.part"), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), ".quillmark-held01.part"), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), "quillmark-a1B2c4.part"), 1);
    // A complete file may be the user's old one: it goes to the trash, not away.
    EXPECT_EQ(std::count(left.begin(), left.end(), ".quillmark-Zz9Yy8.new"), 0);
    EXPECT_EQ(trash(), std::vector<std::string>{".quillmark-Zz9Yy8.new"});
}

// A killed run's hidden folders keep each file under the name the user
// knew: a file on its way into or out of its place goes to the trash under
// that name (taking over the record a kill left without its file), an
// original on its way out comes back to its name, or to the trash when the
// name was taken meanwhile. Folders a running copy holds stay.
TEST_F(ResultFileTest, AKilledRunsHiddenFoldersGiveBackTheNamesTheUserKnew) {
    ::mkdir((dir / ".quillmark-Ab12Cd.new").c_str(), 0700);
    writeFile(dir / ".quillmark-Ab12Cd.new/notes.lok", "the old notes");
    ::mkdir((data / "Trash").c_str(), 0700);
    ::mkdir((data / "Trash/info").c_str(), 0700);
    writeFile(data / "Trash/info/notes.lok.trashinfo",
              "[Trash Info]\nPath=" + encodeTrashPath(dir / "notes.lok") + "\nDeletionDate=2026-01-01T00:00:00\n");
    ::mkdir((dir / ".quillmark-Ef34Gh.del").c_str(), 0700);
    writeFile(dir / ".quillmark-Ef34Gh.del/doc", "an original");
    ::mkdir((dir / ".quillmark-Ij56Kl.del").c_str(), 0700);
    writeFile(dir / ".quillmark-Ij56Kl.del/taken", "another original");
    writeFile(dir / "taken", "what took its name");
    ::mkdir((dir / ".quillmark-Mn78Op.del").c_str(), 0700);
    writeFile(dir / ".quillmark-Mn78Op.del/held", "a running copy's");
    const int held = ::open((dir / ".quillmark-Mn78Op.del").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ResultFile f(dir / "r");
    ASSERT_TRUE(f.ok()) << f.error();
    ::close(held);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{".quillmark-Mn78Op.del", "doc", "taken"}));
    EXPECT_EQ(readFile(dir / "doc"), "an original");
    EXPECT_EQ(readFile(dir / "taken"), "what took its name");
    EXPECT_EQ(trash(), (std::vector<std::string>{"notes.lok", "taken"}));
    EXPECT_EQ(readFile(data / "Trash/files/notes.lok"), "the old notes");
    EXPECT_EQ(data.list(data / "Trash/info"),
              (std::vector<std::string>{"notes.lok.trashinfo", "taken.trashinfo"}));
    const std::string info = readFile(data / "Trash/info/taken.trashinfo");
    EXPECT_NE(info.find("Path=" + encodeTrashPath(dir / "taken") + "\n"), std::string::npos) << info;
}

// Asked not to replace, a naming finds the name taken however late it was
// taken, and leaves what holds it alone.
TEST_F(ResultFileTest, ANamingThatMustNotReplaceRefusesATakenName) {
    ResultFile f(dir / "out");
    put(f, "result");
    writeFile(dir / "out", "taken during the pass");
    ResultFile::Naming naming;
    naming.noReplace = true;
    EXPECT_FALSE(f.commit(naming));
    EXPECT_EQ(f.error(), "Cannot create file \"" + dir / "out" + "\". File exists");
    EXPECT_EQ(readFile(dir / "out"), "taken during the pass");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"out"});
    EXPECT_EQ(trash(), std::vector<std::string>{});
}

TEST_F(ResultFileTest, AWithdrawnResultLeavesItsNameOnlyWhenItStillHoldsIt) {
    ResultFile f(dir / "r");
    put(f, "result");
    ASSERT_TRUE(f.commit({0600, false, std::nullopt}));
    EXPECT_EQ(f.flush(), 0);
    f.withdraw(EIO);
    EXPECT_FALSE(pathExists(dir / "r"));
    EXPECT_EQ(f.error(), "Cannot write file \"" + dir / "r" + "\". Input/output error");

    ResultFile g(dir / "s");
    put(g, "result");
    ASSERT_TRUE(g.commit({0600, false, std::nullopt}));
    ::unlink((dir / "s").c_str());
    writeFile(dir / "s", "someone else's");
    g.withdraw(EIO);
    EXPECT_EQ(readFile(dir / "s"), "someone else's");

    // What the result replaced comes back from the trash to its name.
    ResultFile h(dir / "s");
    put(h, "result");
    ASSERT_TRUE(h.commit({0600, false, std::nullopt}));
    ASSERT_EQ(h.trashedTo(), data / "Trash/files/s");
    h.withdraw(EIO);
    EXPECT_EQ(readFile(dir / "s"), "someone else's");
    EXPECT_TRUE(trash().empty());
    EXPECT_FALSE(pathExists(data / "Trash/info/s.trashinfo"));
}

TEST_F(ResultFileTest, AFolderThatVanishedMeanwhileIsMadeAgain) {
    ResultFile f(dir / "out/sub/r");
    put(f, "result");
    std::filesystem::remove_all(dir / "out");
    ASSERT_TRUE(f.commit({0600, true, std::nullopt})) << f.error();
    EXPECT_EQ(readFile(dir / "out/sub/r"), "result");

    writeFile(dir / "file", "");
    ResultFile g(dir / "file/r");
    EXPECT_FALSE(g.ok());
    EXPECT_NE(g.error().find("Not a directory"), std::string::npos) << g.error();
}

TEST_F(ResultFileTest, ACopyOfAnotherResultIsWholeOrNothing) {
    ResultFile first(dir / "a/r");
    const std::string content = bytePattern((9 << 20) + 3);  // two pieces
    put(first, content);
    {
        ResultFile stopped(dir / "b/r");
        EXPECT_EQ(stopped.copyFrom(first.fd(), [](std::uint64_t done) { return done == 0; }),
                  ECANCELED);
        EXPECT_FALSE(stopped.commit({0600, false, std::nullopt}));
    }
    ResultFile second(dir / "b/r");
    std::uint64_t seen = 0;
    EXPECT_EQ(second.copyFrom(first.fd(), [&](std::uint64_t done) {
        EXPECT_GE(done, seen);
        seen = done;
        return true;
    }),
              0);
    EXPECT_EQ(seen, content.size());
    ASSERT_TRUE(second.commit({0600, false, std::nullopt}));
    ASSERT_TRUE(first.commit({0600, false, std::nullopt}));
    EXPECT_EQ(readFile(dir / "b/r"), content);
    EXPECT_EQ(readFile(dir / "a/r"), content);
    EXPECT_EQ(dir.list(dir / "b"), std::vector<std::string>{"r"});
}

TEST(Umask, IsReadWithoutChangingIt) {
    const mode_t old = ::umask(027);
    EXPECT_EQ(currentUmask(), 027u);
    EXPECT_EQ(::umask(old), 027u);
}

}  // namespace
