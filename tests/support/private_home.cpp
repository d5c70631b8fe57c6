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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = "QM_TEST_PRIVATE_HOME";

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
        root_ = pattern;
        const std::string home = root_ + "/home";
        const std::pair<const char*, std::string> folders[] = {
            {"HOME", home},
            {"XDG_CONFIG_HOME", home + "/.config"},
            {"XDG_DATA_HOME", home + "/.local/share"},
            {"XDG_STATE_HOME", home + "/.local/state"},
            {"XDG_CACHE_HOME", home + "/.cache"},
            {"XDG_RUNTIME_DIR", root_ + "/run"},
        };
        for (const auto& [name, path] : folders) {
            fs::create_directories(path);
            ::chmod(path.c_str(), 0700);
            ::setenv(name, path.c_str(), 1);
        }
        ::setenv(kMarker, root_.c_str(), 1);
        // These would lead the settings of the real user into a test.
        ::unsetenv("QUILLMARK_CONFIG_DIR");
        ::unsetenv("QUILLMARK_SETTINGS_PASSPHRASE");
    }

    void TearDown() override {
        if (root_.empty()) return;
        std::error_code ec;
        // Let the removal into folders a test made read-only.
        for (auto& e : fs::recursive_directory_iterator(root_, ec))
            if (e.is_directory(ec) && !e.is_symlink(ec)) ::chmod(e.path().c_str(), 0700);
        fs::remove_all(root_, ec);
    }

private:
    std::string root_;
};

[[maybe_unused]] ::testing::Environment* const kPrivateHome =
    ::testing::AddGlobalTestEnvironment(new PrivateHome);

}  // namespace
