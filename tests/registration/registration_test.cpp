// Association, desktop launcher and autostart entry against the real
// freedesktop tools (shared-mime-info, desktop-file-utils, xdg-utils, gio).

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "scratch_home.h"
#include "settings/controls.h"
#include "shell/autorun.h"
#include "shell/ext_association.h"
#include "shell/shortcut.h"

using namespace qm;

namespace {

const std::string kMime = "application/x-quillmark-encrypted-file";
const std::string kEntryId = "quillmark-encrypted-file.desktop";

bool AssociateLok(const std::string& program) {
    TacExtAssociation a;
    a.Unassociate(kLokExtension);
    return a.Associate(kLokExtension, program, 0, program, kLokFileType, kLokFileType, kLokParam);
}

std::string ContentType(const fs::path& file) {
    ToolResult r = RunCapture({"gio", "info", "-a", "standard::content-type", file.string()});
    for (const auto& line : SplitLines(r.out)) {
        auto at = line.find("standard::content-type: ");
        if (at != std::string::npos) return line.substr(at + 24);
    }
    return "? " + r.out;
}

std::string ExecLine(const fs::path& entry) {
    for (const auto& line : SplitLines(Slurp(entry)))
        if (line.rfind("Exec=", 0) == 0) return line.substr(5);
    return {};
}

class Registration : public ScratchHome {
protected:
    fs::path Entry() const { return data / "applications" / kEntryId; }
    fs::path Package() const { return data / "mime/packages/quillmark-encrypted-file.xml"; }
    fs::path MimeApps() const { return config / "mimeapps.list"; }
    fs::path AutoStart() const { return config / "autostart/Quillmark.desktop"; }
};

TEST_F(Registration, LokFilesOfAnyCaseOpenWithTheProgram) {
    ASSERT_TRUE(AssociateLok(program));

    // Content is not text, so only the name can decide the type.
    const std::string bytes(64, '\x9c');
    for (const char* name : {"a.lok", "REPORT.LOK", "b.Lok", "notes.lok.txt", "a.lokx"}) {
        Spit(root / "files" / name, bytes);
        const std::string type = ContentType(root / "files" / name);
        const std::string n = name;
        const bool ours = n.ends_with(".lok") || n.ends_with(".LOK") || n.ends_with(".Lok");
        if (ours)
            EXPECT_EQ(type, kMime) << name;
        else
            EXPECT_NE(type, kMime) << name;
    }

    ToolResult def = RunCapture({"xdg-mime", "query", "default", kMime});
    EXPECT_EQ(def.out, kEntryId + "\n");
    ExpectValid(Entry());
    const std::string file = (root / "files/REPORT.LOK").string();
    EXPECT_EQ(Launch(Entry(), {file}), (std::vector<std::string>{program, file}));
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
        const std::string prog = MakeProgram(root / folder / "quill mark");
        SetProgramPath(prog);
        ASSERT_TRUE(AssociateLok(prog));
        TacShortcut s;
        s.LinkTarget = s.IconLocation = prog;
        s.RunAs = raMinimized;
        ASSERT_TRUE(s.SaveShortcut(root / "Desktop" / kShortcutFileName));
        TAMAutoRun autorun;
        autorun.AppItemName = kAutoRunItemName;
        autorun.AutoRegister = false;
        autorun.UnregisterAutoRun();
        ASSERT_TRUE(autorun.RegisterAutoRun());

        for (const auto& entry : {Entry(), root / "Desktop" / kShortcutFileName, AutoStart()})
            ExpectValid(entry);
        EXPECT_EQ(Launch(Entry(), {"/x/a b.lok"}), (std::vector<std::string>{prog, "/x/a b.lok"}));
        EXPECT_EQ(Launch(root / "Desktop" / kShortcutFileName),
                  (std::vector<std::string>{prog, "/minimized"}));
        EXPECT_EQ(Launch(AutoStart()), (std::vector<std::string>{prog}));
    }
}

TEST_F(Registration, PercentInTheProgramPathIsNoFieldCode) {
    // GLib's launcher checks the program before expanding "%%", so the
    // round trip is shown by the validator and the exact line.
    const std::string prog = MakeProgram(root / "100% sure" / "quillmark");
    SetProgramPath(prog);
    ASSERT_TRUE(AssociateLok(prog));
    ExpectValid(Entry());
    EXPECT_EQ(ExecLine(Entry()), "\"" + (root / "100%% sure/quillmark").string() + "\" %f");

    TacShortcut s;
    s.LinkTarget = s.IconLocation = prog;
    s.RunAs = raMinimized;
    ASSERT_TRUE(s.SaveShortcut(root / "Desktop" / kShortcutFileName));
    ExpectValid(root / "Desktop" / kShortcutFileName);
    TAMAutoRun autorun;
    autorun.AppItemName = kAutoRunItemName;
    autorun.AutoRegister = false;
    ASSERT_TRUE(autorun.RegisterAutoRun());
    ExpectValid(AutoStart());
    EXPECT_EQ(ExecLine(AutoStart()), "\"" + (root / "100%% sure/quillmark").string() + "\"");
}

TEST_F(Registration, PathTheFormatCannotCarryWritesNothing) {
    // Desktop entries are UTF-8; a path that is not cannot be named in one.
    const std::string prog = (root / "bin" / "bad\xff name").string();
    TacExtAssociation a;
    EXPECT_FALSE(a.Associate(kLokExtension, prog, 0, prog, kLokFileType, kLokFileType, kLokParam));
    TacShortcut s;
    s.LinkTarget = s.IconLocation = prog;
    EXPECT_FALSE(s.SaveShortcut(root / "Desktop" / kShortcutFileName));
    SetProgramPath(prog);
    TAMAutoRun autorun;
    autorun.AppItemName = kAutoRunItemName;
    autorun.AutoRegister = false;
    EXPECT_FALSE(autorun.RegisterAutoRun());

    EXPECT_EQ(FilesBelow(data), std::vector<std::string>{});
    EXPECT_EQ(FilesBelow(config), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(root / "Desktop"));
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
    Spit(data / "mime/packages/other.xml", otherPackage);
    Spit(data / "applications/other.desktop", otherEntry);
    const std::string mimeApps =
        "[Default Applications]\n"
        "text/plain=gedit.desktop\n"
        "\n"
        "[Added Associations]\n" + kMime + "=other.desktop;\n";
    // Kept in a dotfile repository: the link must stay a link.
    Spit(root / "dotfiles/mimeapps.list", mimeApps);
    fs::create_directories(config);
    fs::create_symlink(root / "dotfiles/mimeapps.list", MimeApps());

    TacExtAssociation a;
    ASSERT_TRUE(a.Associate(kLokExtension, program, 0, program, kLokFileType, kLokFileType, kLokParam));
    ASSERT_TRUE(a.Associate(kLokExtension, program, 0, program, kLokFileType, kLokFileType, kLokParam));
    EXPECT_EQ(Slurp(MimeApps()),
              "[Default Applications]\n"
              "text/plain=gedit.desktop\n" + kMime + "=" + kEntryId + ";\n"
              "\n"
              "[Added Associations]\n" + kMime + "=other.desktop;\n");
    EXPECT_TRUE(fs::exists(Package()));
    EXPECT_TRUE(fs::exists(data / "mime" / (kMime + ".xml")));

    a.Unassociate("lok");  // the dot is added when missing
    EXPECT_EQ(Slurp(MimeApps()), mimeApps);
    EXPECT_TRUE(fs::is_symlink(MimeApps()));
    for (const auto& f : FilesBelow(data)) EXPECT_EQ(f.find("quillmark"), std::string::npos) << f;
    EXPECT_EQ(Slurp(data / "mime/packages/other.xml"), otherPackage);
    EXPECT_EQ(Slurp(data / "applications/other.desktop"), otherEntry);
    EXPECT_EQ(RunCapture({"xdg-mime", "query", "default", kMime}).out.find(kEntryId), std::string::npos);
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
        fs::remove(MimeApps());
        if (!c.before.empty()) Spit(MimeApps(), c.before);
        ASSERT_TRUE(AssociateLok(program));
        EXPECT_EQ(Slurp(MimeApps()), c.after);
    }
}

TEST_F(Registration, LauncherStartsMinimisedAndIsReplaced) {
    const fs::path path = ShortcutPath((root / "Desktop").string() + "/");
    EXPECT_EQ(path, root / "Desktop/Quillmark.desktop");
    Spit(path, "something the user had there");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

    TacShortcut s;
    s.LinkTarget = s.IconLocation = program;
    s.RunAs = raMinimized;
    ASSERT_TRUE(s.SaveShortcut(path));
    ExpectValid(path);
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(Slurp(path).find("Name=Quillmark\n"), std::string::npos);
    EXPECT_EQ(Launch(path), (std::vector<std::string>{program, "/minimized"}));

    s.RunAs = raNormal;
    ASSERT_TRUE(s.SaveShortcut(path));
    EXPECT_EQ(Launch(path), (std::vector<std::string>{program}));
    EXPECT_EQ(FilesBelow(root / "Desktop"), std::vector<std::string>{"Quillmark.desktop"});
}

TEST_F(Registration, UnknownDesktopFolderWritesNoLauncher) {
    EXPECT_EQ(ShortcutPath(""), "");
    TacShortcut s;
    s.LinkTarget = program;
    EXPECT_FALSE(s.SaveShortcut(""));
}

TEST_F(Registration, AutostartBoxShowsAndDrivesTheEntry) {
    TCheckBox box("autorun");
    {
        TAMAutoRun autorun;
        autorun.AppItemName = kAutoRunItemName;
        autorun.SetCheckBox(&box);
        EXPECT_FALSE(autorun.AutoRegister);
        autorun.Loaded();
        EXPECT_FALSE(box.Checked());
        EXPECT_FALSE(fs::exists(AutoStart()));

        box.SetChecked(true);
        ASSERT_TRUE(fs::exists(AutoStart()));
        ExpectValid(AutoStart());
        EXPECT_EQ(ExecLine(AutoStart()), program);
    }  // a linked component does not register on destruction

    // The next start: the box first shows that the entry exists, which
    // changes nothing; the restored setting then removes it.
    const std::string written = Slurp(AutoStart());
    TCheckBox next("autorun");
    TAMAutoRun autorun;
    autorun.AppItemName = kAutoRunItemName;
    autorun.SetCheckBox(&next);
    autorun.Loaded();
    EXPECT_TRUE(next.Checked());
    EXPECT_EQ(Slurp(AutoStart()), written);
    next.SetChecked(false);
    EXPECT_FALSE(fs::exists(AutoStart()));
}

TEST_F(Registration, AutostartEntryOfAnotherPathIsKeptUntilSwitchedOffAndOn) {
    const std::string other = "[Desktop Entry]\nType=Application\nName=Quillmark\nExec=/old/quillmark\n";
    Spit(AutoStart(), other);
    TCheckBox box("autorun");
    TAMAutoRun autorun;
    autorun.AppItemName = kAutoRunItemName;
    autorun.SetCheckBox(&box);

    EXPECT_FALSE(autorun.RegisterAutoRun());
    EXPECT_EQ(Slurp(AutoStart()), other);
    EXPECT_FALSE(box.Checked());  // only a true result moves the box

    EXPECT_TRUE(autorun.UnregisterAutoRun());
    EXPECT_FALSE(autorun.UnregisterAutoRun());
    EXPECT_TRUE(autorun.RegisterAutoRun());
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(ExecLine(AutoStart()), program);
}

TEST_F(Registration, UnlinkedAutoRunRegistersOnDestructionOnly) {
    { TAMAutoRun nameless; }
    {
        TAMAutoRun autorun;
        autorun.AppItemName = kAutoRunItemName;
        EXPECT_FALSE(fs::exists(AutoStart()));
    }
    EXPECT_TRUE(fs::exists(AutoStart()));
}

}  // namespace
