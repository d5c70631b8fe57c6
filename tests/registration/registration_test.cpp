// Association, desktop launcher and autostart entry against the real
// freedesktop tools (shared-mime-info, desktop-file-utils, xdg-utils, gio).

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

#include "scratch_home.h"
#include "shell/autostart.h"
#include "shell/desktop_entry.h"
#include "shell/desktop_launcher.h"
#include "shell/file_manager_actions.h"
#include "shell/lok_association.h"
#include "tests/support/utf8_cases.h"

using namespace qm;

namespace {

const std::string kMime = "application/x-quillmark-encrypted-file";
const std::string kEntryId = "quillmark-encrypted-file.desktop";

// As the settings switch it on: what was there is rewritten from scratch.
bool associateLok(const std::string& program) {
    LokAssociation a(program);
    return a.unassociate() && a.associate();
}

std::string contentType(const fs::path& file) {
    ToolResult r = runCapture({"gio", "info", "-a", "standard::content-type", file.string()});
    for (const auto& line : splitLines(r.out)) {
        auto at = line.find("standard::content-type: ");
        if (at != std::string::npos) return line.substr(at + 24);
    }
    return "? " + r.out;
}

std::string execLine(const fs::path& entry) {
    for (const auto& line : splitLines(slurp(entry)))
        if (line.rfind("Exec=", 0) == 0) return line.substr(5);
    return {};
}

class Registration : public ScratchHome {
protected:
    fs::path entryFile() const { return data / "applications" / kEntryId; }
    fs::path packageFile() const { return data / "mime/packages/quillmark-encrypted-file.xml"; }
    fs::path mimeAppsFile() const { return config / "mimeapps.list"; }
    fs::path autostartFile() const { return config / "autostart/Quillmark.desktop"; }
};

TEST_F(Registration, LokFilesOfAnyCaseOpenWithTheProgram) {
    ASSERT_TRUE(associateLok(program));

    // Content is not text, so only the name can decide the type.
    const std::string bytes(64, '\x9c');
    for (const char* name : {"a.lok", "REPORT.LOK", "b.Lok", "notes.lok.txt", "a.lokx"}) {
        spit(root / "files" / name, bytes);
        const std::string type = contentType(root / "files" / name);
        const std::string n = name;
        const bool ours = n.ends_with(".lok") || n.ends_with(".LOK") || n.ends_with(".Lok");
        if (ours)
            EXPECT_EQ(type, kMime) << name;
        else
            EXPECT_NE(type, kMime) << name;
    }

    ToolResult def = runCapture({"xdg-mime", "query", "default", kMime});
    EXPECT_EQ(def.out, kEntryId + "\n");
    expectValid(entryFile());
    const std::string file = (root / "files/REPORT.LOK").string();
    EXPECT_EQ(launch(entryFile(), {file}), (std::vector<std::string>{program, file}));
}

TEST_F(Registration, EveryEntryCarriesAnAwkwardProgramPath) {
    // The path reaches the program exactly as it is, through every entry.
    const std::vector<std::string> folders = {
        "with blanks",
        "double\"quote and 'single'",
        "dollar $HOME and `backtick` and (parens)",
        "back\\slash; semi & pipe | <> ~ * ? #",
        "tab\there",
        "ünïcödé",
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder);
        const std::string prog = makeProgram(root / folder / "quill mark");
        ASSERT_TRUE(associateLok(prog));
        ASSERT_TRUE(DesktopLauncher(prog).save(root / "Desktop" / kLauncherFileName));
        Autostart autostart(prog);
        ASSERT_TRUE(autostart.unregisterEntry());
        const Result<bool> registered = autostart.registerEntry();
        ASSERT_TRUE(registered && registered.value) << registered.error;

        for (const auto& entry : {entryFile(), root / "Desktop" / kLauncherFileName, autostartFile()})
            expectValid(entry);
        EXPECT_EQ(launch(entryFile(), {"/x/a b.lok"}), (std::vector<std::string>{prog, "/x/a b.lok"}));
        EXPECT_EQ(launch(root / "Desktop" / kLauncherFileName),
                  (std::vector<std::string>{prog, "/minimized"}));
        EXPECT_EQ(launch(autostartFile()), (std::vector<std::string>{prog}));
    }
}

TEST_F(Registration, PathsNoEntryCanStartWriteNothingAndSayWhy) {
    // Desktop entries are UTF-8; and GLib's launcher looks for the program
    // before it turns "%%" back into "%", so a "%" in the path never starts.
    const struct {
        std::string program;
        std::string reason;
    } cases[] = {
        {makeProgram(root / "100% sure" / "quillmark"), "holds a \"%\""},
        {(root / "bin" / "bad\xff name").string(), "is not UTF-8"},
        {(root / "bin" / "bell\a").string(), "holds a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const Result<> result = LokAssociation(c.program).associate();
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        const Result<> launcher = DesktopLauncher(c.program).save(root / "Desktop" / kLauncherFileName);
        EXPECT_FALSE(launcher);
        EXPECT_NE(launcher.error.find(c.reason), std::string::npos) << launcher.error;
        const Result<bool> autostart = Autostart(c.program).registerEntry();
        EXPECT_FALSE(autostart);
        EXPECT_NE(autostart.error.find(c.reason), std::string::npos) << autostart.error;
        const Result<> actions = FileManagerActions(c.program).install();
        EXPECT_FALSE(actions);
        EXPECT_NE(actions.error.find(c.reason), std::string::npos) << actions.error;

        EXPECT_EQ(filesBelow(data), std::vector<std::string>{});
        EXPECT_EQ(filesBelow(config), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(root / "Desktop"));
    }
}

TEST_F(Registration, AnUnreadableMimeAppsListStopsTheChangeAndStaysAsItWas) {
    ASSERT_TRUE(associateLok(program));
    const std::string entry = slurp(entryFile());
    const struct {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a folder", [&] { fs::create_directory(mimeAppsFile()); }, "Is a directory"},
        {"a link loop",
         [&] { fs::create_symlink(mimeAppsFile().filename(), mimeAppsFile()); },
         "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(mimeAppsFile());
        c.make();
        for (bool on : {true, false}) {
            LokAssociation a(program);
            const Result<> result = on ? a.associate() : a.unassociate();
            EXPECT_FALSE(result);
            EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
            EXPECT_NE(result.error.find(mimeAppsFile().string()), std::string::npos);
        }
        const fs::file_status left = fs::symlink_status(mimeAppsFile());
        EXPECT_TRUE(fs::is_directory(left) || fs::is_symlink(left)) << "it was replaced";
        EXPECT_EQ(slurp(entryFile()), entry) << "the association was changed";
    }
}

TEST_F(Registration, AssociateTwiceThenUnassociateLeavesOthersAlone) {
    // Another program's claims on the same files, and unrelated defaults.
    const std::string otherPackage =
        "<?xml version=\"1.0\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-other-lok\"><glob pattern=\"*.lok\"/></mime-type>\n"
        "</mime-info>\n";
    const std::string otherEntry =
        "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
        "MimeType=application/x-other-lok;" + kMime + ";\n";
    spit(data / "mime/packages/other.xml", otherPackage);
    spit(data / "applications/other.desktop", otherEntry);
    const std::string mimeApps =
        "[Default Applications]\n"
        "text/plain=gedit.desktop\n"
        "\n"
        "[Added Associations]\n" + kMime + "=other.desktop;\n";
    // Kept in a dotfile repository: the link must stay a link.
    spit(root / "dotfiles/mimeapps.list", mimeApps);
    fs::create_directories(config);
    fs::create_symlink(root / "dotfiles/mimeapps.list", mimeAppsFile());

    LokAssociation a(program);
    ASSERT_TRUE(a.associate());
    ASSERT_TRUE(a.associate());
    EXPECT_EQ(slurp(mimeAppsFile()),
              "[Default Applications]\n"
              "text/plain=gedit.desktop\n" + kMime + "=" + kEntryId + ";\n"
              "\n"
              "[Added Associations]\n" + kMime + "=other.desktop;\n");
    EXPECT_TRUE(fs::exists(packageFile()));
    EXPECT_TRUE(fs::exists(data / "mime" / (kMime + ".xml")));

    EXPECT_TRUE(a.unassociate());
    EXPECT_EQ(slurp(mimeAppsFile()), mimeApps);
    EXPECT_TRUE(fs::is_symlink(mimeAppsFile()));
    for (const auto& f : filesBelow(data)) EXPECT_EQ(f.find("quillmark"), std::string::npos) << f;
    EXPECT_EQ(slurp(data / "mime/packages/other.xml"), otherPackage);
    EXPECT_EQ(slurp(data / "applications/other.desktop"), otherEntry);
    EXPECT_EQ(runCapture({"xdg-mime", "query", "default", kMime}).out.find(kEntryId), std::string::npos);
}

TEST_F(Registration, DefaultLineIsAddedToAnExistingSectionOrFile) {
    struct Case {
        std::string before, after;
    };
    const std::string ours = kMime + "=" + kEntryId + ";\n";
    const std::vector<Case> cases = {
        {"", "[Default Applications]\n" + ours},
        {"[Added Associations]\ntext/x-c=vim.desktop;\n",
         "[Added Associations]\ntext/x-c=vim.desktop;\n\n[Default Applications]\n" + ours},
        {"[Default Applications]\na/b=x.desktop\n\n[Added Associations]\nc/d=y.desktop;\n",
         "[Default Applications]\na/b=x.desktop\n" + ours + "\n[Added Associations]\nc/d=y.desktop;\n"},
        // A default of another program for our type gives way, once.
        {"[Default Applications]\n" + kMime + "=other.desktop\n" + kMime + "=dup.desktop\n",
         "[Default Applications]\n" + ours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        fs::remove(mimeAppsFile());
        if (!c.before.empty()) spit(mimeAppsFile(), c.before);
        ASSERT_TRUE(associateLok(program));
        EXPECT_EQ(slurp(mimeAppsFile()), c.after);
    }
}

TEST_F(Registration, LauncherStartsMinimisedAndIsReplaced) {
    const fs::path path = DesktopLauncher::pathIn((root / "Desktop").string() + "/");
    EXPECT_EQ(path, root / "Desktop/Quillmark.desktop");
    EXPECT_EQ(DesktopLauncher::pathIn((root / "Desktop").string()), path.string());
    spit(path, "something the user had there");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(DesktopLauncher(program).save(path));
    expectValid(path);
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(slurp(path), "[Desktop Entry]\nType=Application\nName=Quillmark\nIcon=quillmark\n"
                           "Exec=" + program + " /minimized\nTerminal=false\n");
    EXPECT_EQ(launch(path), (std::vector<std::string>{program, "/minimized"}));
    EXPECT_EQ(filesBelow(root / "Desktop"), std::vector<std::string>{"Quillmark.desktop"});
}

TEST_F(Registration, UnknownDesktopFolderWritesNoLauncher) {
    EXPECT_EQ(DesktopLauncher::pathIn(""), "");
    const Result<> saved = DesktopLauncher(program).save("");
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.error, "The desktop folder is unknown.");
}

TEST_F(Registration, AutostartEntryIsWrittenRemovedAndToldApart) {
    Autostart autostart(program);
    EXPECT_EQ(Autostart::entryPath(), autostartFile().string());
    EXPECT_FALSE(autostart.isRegistered());
    const Result<bool> noneToRemove = autostart.unregisterEntry();
    EXPECT_TRUE(noneToRemove) << noneToRemove.error;
    EXPECT_FALSE(noneToRemove.value);

    const Result<bool> registered = autostart.registerEntry();
    ASSERT_TRUE(registered) << registered.error;
    ASSERT_TRUE(registered.value);
    EXPECT_TRUE(autostart.isRegistered());
    expectValid(autostartFile());
    EXPECT_EQ(slurp(autostartFile()), "[Desktop Entry]\nType=Application\nName=Quillmark\n"
                                  "Icon=quillmark\nExec=" + program + "\nTerminal=false\n");
    EXPECT_EQ(launch(autostartFile()), (std::vector<std::string>{program}));

    const Result<bool> removed = autostart.unregisterEntry();
    EXPECT_TRUE(removed && removed.value) << removed.error;
    EXPECT_FALSE(autostart.isRegistered());
    EXPECT_FALSE(fs::exists(autostartFile()));
}

TEST_F(Registration, AutostartEntryOfAnotherPathIsKeptUntilRemoved) {
    const std::string other = "[Desktop Entry]\nType=Application\nName=Quillmark\nExec=/old/quillmark\n";
    spit(autostartFile(), other);
    Autostart autostart(program);
    EXPECT_TRUE(autostart.isRegistered());

    const Result<bool> kept = autostart.registerEntry();
    EXPECT_TRUE(kept) << kept.error;
    EXPECT_FALSE(kept.value);
    EXPECT_EQ(slurp(autostartFile()), other);

    const Result<bool> removed = autostart.unregisterEntry();
    EXPECT_TRUE(removed && removed.value) << removed.error;
    const Result<bool> registered = autostart.registerEntry();
    EXPECT_TRUE(registered && registered.value) << registered.error;
    EXPECT_EQ(execLine(autostartFile()), program);
}

TEST(DesktopEntryText, CarriesWellFormedUtf8Only) {
    for (const auto& c : qm::test::kUtf8Cases) {
        const std::string bytes(c.bytes);
        EXPECT_EQ(desktop_entry::escapeValue(bytes).has_value(), c.wellFormed)
            << testing::PrintToString(bytes);
        EXPECT_EQ(desktop_entry::quoteArgument(bytes).has_value(), c.wellFormed)
            << testing::PrintToString(bytes);
    }
}

}  // namespace
