// Every test program gets a home of its own. Before the first test, HOME and
// the XDG base folders point into a fresh folder under the temporary folder
// (the file system the tests' files are on, so a replaced result goes to this
// home's trash, not to one at the top of that file system); after the last
// test the folder goes. Whatever a test or a program it starts does, the
// trash, settings and associations of whoever runs the tests stay untouched.
// Tests that need a home of a particular shape still set their own.
//
// qm_test links this into every test program. A process started with
// QM_TEST_PRIVATE_HOME already set (a child of a test, a death test, a test
// under tests/support/private_home.sh) keeps the home it was given.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = "QM_TEST_PRIVATE_HOME";

// The folder made here; removed at the end of the tests, or when the program
// ends through exit() before that (a test that ends the program), but never
// by a forked child.
std::string g_root;
pid_t g_owner = 0;

void removeRoot() {
    if (g_root.empty() || ::getpid() != g_owner) return;
    std::error_code ec;
    // Let the removal into folders a test made read-only.
    for (auto& e : fs::recursive_directory_iterator(g_root, ec))
        if (e.is_directory(ec) && !e.is_symlink(ec)) ::chmod(e.path().c_str(), 0700);
    fs::remove_all(g_root, ec);
    g_root.clear();
}

class PrivateHome : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* given = std::getenv(kMarker); given && fs::is_directory(given)) return;
        std::string pattern = (fs::temp_directory_path() / "qm-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            // Running on with the real home is what this is here to prevent.
            std::fprintf(stderr, "private_home: cannot make %s\n", pattern.c_str());
            std::abort();
        }
        g_root = pattern;
        g_owner = ::getpid();
        std::atexit(removeRoot);
        const std::string home = g_root + "/home";
        const std::pair<const char*, std::string> folders[] = {
            {"HOME", home},
            {"XDG_CONFIG_HOME", home + "/.config"},
            {"XDG_DATA_HOME", home + "/.local/share"},
            {"XDG_STATE_HOME", home + "/.local/state"},
            {"XDG_CACHE_HOME", home + "/.cache"},
            {"XDG_RUNTIME_DIR", g_root + "/run"},
        };
        for (const auto& [name, path] : folders) {
            fs::create_directories(path);
            ::chmod(path.c_str(), 0700);
            ::setenv(name, path.c_str(), 1);
        }
        ::setenv(kMarker, g_root.c_str(), 1);
        // These would lead the settings of the real user into a test.
        ::unsetenv("QUILLMARK_CONFIG_DIR");
        ::unsetenv("QUILLMARK_SETTINGS_PASSPHRASE");
    }

    void TearDown() override { removeRoot(); }
};

[[maybe_unused]] ::testing::Environment* const kPrivateHome =
    ::testing::AddGlobalTestEnvironment(new PrivateHome);

}  // namespace
