// The tests run in a home of their own: a result lok replaces goes to the
// trash of the test's home, never to the trash of whoever runs the tests.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/reliability/harness.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

// Reads the home from the password database for the real user ID, so a changed HOME does not
// affect it; returns an empty string when there is no entry or no directory.
std::string realHome() {
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// Matches the folder itself, or a path starting with the folder plus "/", so "/home/ann2" is not
// below "/home/ann". An empty folder or "/" returns false, so an unknown real home never makes a
// variable count as inside it.
bool below(const std::string& path, const std::string& folder) {
    if (folder.empty() || folder == "/") return false;
    return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

TEST(PrivateHomeTest, AReplacedResultGoesToTheTestsOwnTrash) {
    const std::string real = realHome();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        EXPECT_NE(value, nullptr) << name << " is not set";
        if (value) {
            EXPECT_FALSE(value == real || below(value, real)) << name << "=" << value;
        }
    }

    TempDir dir;
    writeFile(dir / "pf", "phrase\n");
    writeFile(dir / "in", "new content");
    const std::string name = "private-home-" + std::to_string(::getpid()) + ".lok";
    writeFile(dir / name, "the older result");
    // Encrypting onto an existing result replaces it; the older copy is expected in
    // XDG_DATA_HOME/Trash/files under the same name, which holds the process ID.
    const auto r = rel::lok({"encrypt", "-p", "1=" + dir / "pf", "-o", dir / name, dir / "in"});
    ASSERT_EQ(r.status, 0) << r.err;

    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string own = std::string(data ? data : "") + "/Trash/files/" + name;
    const std::string theirs = real + "/.local/share/Trash/files/" + name;
    // A copy found in the real trash is removed, with its .trashinfo entry, before the failure is
    // reported.
    if (pathExists(theirs)) {
        // Put right what the run did before failing.
        ::unlink(theirs.c_str());
        ::unlink((real + "/.local/share/Trash/info/" + name + ".trashinfo").c_str());
        ADD_FAILURE() << "the replaced result went to the real trash: " << theirs;
    }
    ASSERT_TRUE(pathExists(own)) << "not in the test's own trash: " << own;
    EXPECT_EQ(readFile(own), "the older result");
}

// The same home for the tests that are scripts.
TEST(PrivateHomeTest, TheScriptWrapperGivesAHomeOfItsOwnAndRemovesIt) {
    const std::string script = QM_SOURCE_DIR "/tests/support/private_home.sh";
    // The child prints the HOME it was given and writes a file there, so the final check shows the
    // wrapper removes a home that is not empty.
    const auto r = rel::run({script, "/bin/sh", "-c", "printf %s \"$HOME\"; touch \"$HOME/x\""},
                            {{"QM_TEST_PRIVATE_HOME", std::nullopt}});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    EXPECT_NE(r.out, realHome());
    EXPECT_FALSE(below(r.out, realHome()));
    EXPECT_FALSE(pathExists(r.out)) << "left behind";
}

}  // namespace
