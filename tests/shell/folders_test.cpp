#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "shell/folder_prompt.h"
#include "shell/folders.h"
#include "shell/paths.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

TEST(Folders, DesktopFromUserDirs) {
    TempDir home;
    ScopedEnv h("HOME", home.path());
    ScopedEnv x("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(desktopFolder(), home / "Desktop/");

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
        writeFile(home / ".config/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n" + c.line + "\n");
        EXPECT_EQ(desktopFolder(), c.expected) << c.line;
    }

    TempDir config;
    ScopedEnv x2("XDG_CONFIG_HOME", config.path());
    writeFile(config / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    EXPECT_EQ(desktopFolder(), home / "Bureau/");

    ScopedEnv noHome("HOME", std::nullopt);
    ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(desktopFolder(), "");
}

TEST(FolderPrompt, RemembersTheLastChoiceAndSurvivesACancel) {
    ScriptedPrompts prompts;
    prompts.chooseFolder("/home/u/out/").cancelFolder().chooseFolder("/srv").chooseFolder("/");
    FolderPrompt prompt(prompts, "Pick");
    EXPECT_EQ(prompt.folder(), "");

    EXPECT_TRUE(prompt.choose());
    EXPECT_EQ(prompt.folder(), "/home/u/out");
    EXPECT_FALSE(prompt.choose());
    EXPECT_EQ(prompt.folder(), "/home/u/out");
    EXPECT_TRUE(prompt.choose());
    EXPECT_EQ(prompt.folder(), "/srv");
    EXPECT_TRUE(prompt.choose());
    EXPECT_EQ(prompt.folder(), "/");

    // Each prompt opened at the folder chosen before it.
    auto calls = prompts.callsOf(PromptCall::Folder);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].text, "");
    EXPECT_EQ(calls[1].text, "/home/u/out");
    EXPECT_EQ(calls[2].text, "/home/u/out");
    EXPECT_EQ(calls[3].text, "/srv");
    for (const auto& c : calls) EXPECT_EQ(c.title, "Pick");
    prompts.expectAllUsed();
}

TEST(Paths, SplitAndJoin) {
    struct Case {
        std::string path, folder, name;
    } cases[] = {
        {"/a/b.lok", "/a", "b.lok"}, {"/b.lok", "/", "b.lok"}, {"b.lok", ".", "b.lok"},
        {"a/b/", "a/b", ""},         {"/a;b/c d", "/a;b", "c d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
    }
    EXPECT_EQ(withTrailingSlash(""), "");
    EXPECT_EQ(withTrailingSlash("/a"), "/a/");
    EXPECT_EQ(withTrailingSlash("/a/"), "/a/");
    EXPECT_EQ(withoutTrailingSlash("/a//"), "/a");
    EXPECT_EQ(withoutTrailingSlash("/"), "/");
}

TEST(Paths, MakeFoldersMakesTheMissingOnesOrSaysWhichItCannot) {
    TempDir dir;
    Result<> made = makeFolders(dir / "a/b/c", 0700);
    ASSERT_TRUE(made) << made.error;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(makeFolders(dir / "a/b", 0700)) << "folders that are there are fine";
    writeFile(dir / "file", "");
    made = makeFolders(dir / "file/below", 0700);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.error, "Cannot create folder \"" + (dir / "file/below") + "\". Not a directory");
}

TEST(Paths, ResolveInFolderFindsTheFileInAnyLetterCase) {
    TempDir dir;
    EXPECT_EQ(resolveInFolder(dir.path(), "Placement.INI"), dir / "placement.ini");
    writeFile(dir / "Placement.INI", "x");
    EXPECT_EQ(resolveInFolder(dir.path(), "placement.ini"), dir / "Placement.INI");
    writeFile(dir / "placement.ini", "x");
    EXPECT_EQ(resolveInFolder(dir.path(), "PLACEMENT.ini"), dir / "placement.ini");
}

}  // namespace
