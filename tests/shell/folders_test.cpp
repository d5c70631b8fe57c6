#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/browse_folder.h"
#include "shell/directories.h"
#include "shell/work_folder.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

TEST(Directories, TempPathEndsWithOneSeparator) {
    struct Case {
        std::optional<std::string> tmpdir;
        std::string expected;
    } cases[] = {
        {"/var/tmp", "/var/tmp/"}, {"/var/tmp/", "/var/tmp/"}, {std::nullopt, "/tmp/"}, {"", "/tmp/"}};
    for (const auto& c : cases) {
        ScopedEnv env("TMPDIR", c.tmpdir);
        EXPECT_EQ(TJvDirectories().TempPath(), c.expected) << c.tmpdir.value_or("(unset)");
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
}

TEST(Directories, DesktopFromUserDirs) {
    TempDir home;
    ScopedEnv h("HOME", home.path());
    ScopedEnv x("XDG_CONFIG_HOME", std::nullopt);
    TJvDirectories dirs;
    EXPECT_EQ(dirs.Desktop(), home / "Desktop/");

    ::mkdir((home / ".config").c_str(), 0700);
    struct Case {
        std::string line, expected;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"", home / "Schreibtisch/"},
        {"XDG_DESKTOP_DIR=\"/srv/desk top/\"", "/srv/desk top/"},
        {"XDG_DESKTOP_DIR=\"$HOME/say \\\"hi\\\"\"", home / "say \"hi\"/"},
        // The desktop switched off: the home folder stands in.
        {"XDG_DESKTOP_DIR=\"$HOME/\"", home.path() + "/"},
        // Not a form the file may take: ignored.
        {"XDG_DESKTOP_DIR=\"relative\"", home / "Desktop/"},
    };
    for (const auto& c : cases) {
        WriteFile(home / ".config/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n" + c.line + "\n");
        EXPECT_EQ(dirs.Desktop(), c.expected) << c.line;
    }

    TempDir config;
    ScopedEnv x2("XDG_CONFIG_HOME", config.path());
    WriteFile(config / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    EXPECT_EQ(dirs.Desktop(), home / "Bureau/");

    ScopedEnv noHome("HOME", std::nullopt);
    ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(dirs.Desktop(), "");
}

TEST(BrowseFolder, RemembersTheLastChoiceAndSurvivesACancel) {
    ScriptedPrompts prompts;
    prompts.chooseFolder("/home/u/out/").cancelFolder().chooseFolder("/srv");
    TJvBrowseFolder browse(prompts);
    browse.Title = "Pick";
    EXPECT_EQ(browse.Directory, "");

    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Directory, "/home/u/out");
    EXPECT_EQ(browse.DisplayName, "out");
    EXPECT_FALSE(browse.Execute());
    EXPECT_EQ(browse.Directory, "/home/u/out");
    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Directory, "/srv");

    // Each prompt opened at the folder chosen before it.
    auto calls = prompts.callsOf(PromptCall::Folder);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "");
    EXPECT_EQ(calls[1].text, "/home/u/out");
    EXPECT_EQ(calls[2].text, "/home/u/out");
    for (const auto& c : calls) EXPECT_EQ(c.title, "Pick");
    prompts.expectAllUsed();
}

TEST(WorkFolder, PrivateExclusiveAndGoneAfterwards) {
    TempDir tmp;
    std::string folder;
    {
        TWorkFolder work(tmp.path() + "/");
        folder = work.Path();
        EXPECT_EQ(folder.back(), '/');
        EXPECT_EQ(ModeOf(folder), 0700u);
        std::string f = work.CreateFile("lok.tmp");
        EXPECT_EQ(f, folder + "lok.tmp");
        EXPECT_EQ(ModeOf(f), 0600u);
        EXPECT_THROW(work.CreateFile("lok.tmp"), std::runtime_error);
        WriteFile(folder + "left over", "plaintext");

        // Two runs never share a folder.
        TWorkFolder other(tmp.path() + "/");
        EXPECT_NE(other.Path(), folder);
    }
    EXPECT_FALSE(Exists(folder));
    EXPECT_TRUE(tmp.List().empty());
    EXPECT_THROW(TWorkFolder(tmp / "missing/"), std::runtime_error);
}

}  // namespace
