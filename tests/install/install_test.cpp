// The installed program: `cmake --install` into a temporary DESTDIR puts every
// file in its place, the desktop entry and MIME type are valid and agree with
// what the program writes, the man pages render and document every option,
// the installed programs run from there and keep their settings in the user's
// config folder, the licence, changelog and AppStream metainfo are in place
// and valid, and the Debian package holds the same tree, declares its
// dependencies, satisfies lintian and (as root) installs and removes cleanly.

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_command.h"
#include "shell/desktop_entry.h"
#include "shell/lok_association.h"
#include "temp_dir.h"

using namespace qm;

namespace fs = std::filesystem;

namespace {

// Effective user id 0; it gates the dpkg install test and the switch to user nobody.
bool isRoot() { return ::geteuid() == 0; }

// Every regular file the install puts under the prefix, with its mode.
std::map<std::string, mode_t> expectedFiles() {
    // Keys are paths relative to the /usr prefix, and values are the permission bits each file
    // must carry: 0755 for programs, 0644 for data.
    std::map<std::string, mode_t> files = {
        {"bin/lok", 0755},
        {"share/man/man1/lok.1.gz", 0644},
        {"share/mime/packages/quillmark.xml", 0644},
        {"share/bash-completion/completions/lok", 0644},
        {"share/zsh/vendor-completions/_lok", 0644},
        {"share/doc/quillmark/changelog.gz", 0644},
        {"share/doc/quillmark/copyright", 0644},
    };
    // The desktop build adds its program, desktop entry, metainfo, README, icons, service menus
    // and compiled translations.
    if (QM_WITH_GUI) {
        files["bin/quillmark"] = 0755;
        files["share/man/man1/quillmark.1.gz"] = 0644;
        files["share/applications/quillmark.desktop"] = 0644;
        files["share/metainfo/" QM_APPSTREAM_ID ".metainfo.xml"] = 0644;
        files["share/doc/quillmark/README.md.gz"] = 0644;
        // One PNG per hicolor size folder: 48, for example, gives
        // share/icons/hicolor/48x48/apps/quillmark.png.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const std::string s = std::to_string(size);
            files["share/icons/hicolor/" + s + "x" + s + "/apps/quillmark.png"] = 0644;
        }
        files["share/icons/hicolor/scalable/apps/quillmark.svg"] = 0644;
        for (const std::string way : {"encrypt", "decrypt"}) {
            files["share/kio/servicemenus/quillmark-" + way + ".desktop"] = 0644;
            files["share/nemo/actions/quillmark-" + way + ".nemo_action"] = 0644;
        }
        // Each catalogue, compiled.
        for (const auto& e : fs::directory_iterator(std::string(QM_SOURCE_DIR) + "/translations"))
            if (e.path().extension() == ".ts")
                files["share/quillmark/translations/" + e.path().stem().string() + ".qm"] = 0644;
        // Text compressed, as Debian policy asks; pictures as they are.
        for (const auto& e : fs::directory_iterator(std::string(QM_SOURCE_DIR) + "/docs")) {
            // Follows the source's docs folder, so a new .md or .png placed there is expected in
            // the install without editing this list; files of any other extension are not
            // expected.
            const std::string name = e.path().filename().string();
            if (e.path().extension() == ".png") files["share/doc/quillmark/docs/" + name] = 0644;
            if (e.path().extension() == ".md") files["share/doc/quillmark/docs/" + name + ".gz"] = 0644;
        }
    }
    return files;
}

// Regular files below `root`, relative to it.
std::set<std::string> filesBelow(const std::string& root) {
    // Symlinks count as well, so an installed link is compared like a file; directories are left
    // out, so an empty folder never shows up.
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() || e.is_symlink())
            files.insert(fs::relative(e.path(), root).string());
    return files;
}

// Options (-x, --xyz, /xyz) and environment variables (NAME_WITH_UNDERSCORE)
// that a --help text names.
std::set<std::string> namesInHelp(const std::string& help) {
    std::set<std::string> names;
    // A name must start the text or follow whitespace, a comma, [, ( or |, so "[--reveal]" yields
    // "--reveal" and "FOO_BAR" yields itself, while the hyphen in "read-only" starts nothing;
    // group 1 is the name without that leading character.
    static const std::regex name(R"((?:^|[\s,\[(|])((?:--?|/)[A-Za-z][A-Za-z-]*|[A-Z]+_[A-Z_]+))");
    for (std::sregex_iterator it(help.begin(), help.end(), name), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

// True when the man page source names `word` as a whole word.
bool manNames(const std::string& source, const std::string& word) {
    // Each regex metacharacter in the word, hyphen and slash included, is escaped so the word
    // matches only literally.
    std::string quoted;
    for (char c : word) {
        if (std::string("\\^$.|?*+()[]{}/-").find(c) != std::string::npos) quoted += '\\';
        quoted += c;
    }
    // A letter, digit, underscore or hyphen on either side means a longer word: "--help" is not
    // found inside "--helpful", nor "-p" inside "--p".
    return std::regex_search(source, std::regex("(^|[^A-Za-z0-9_-])" + quoted + "($|[^A-Za-z0-9_-])"));
}

class InstalledTree : public ::testing::Test {
protected:
    // Installs once for the whole suite into a temporary DESTDIR, and every test reads that same
    // tree.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        // Other users (the settings test runs as nobody when we are root) pass through.
        ::chmod(dir_->path().c_str(), 0755);
        // --prefix /usr together with DESTDIR puts the files under root()/usr, the layout a
        // package carries.
        const RunResult r = runCommand({QM_CMAKE, "--install", QM_BINARY_DIR, "--prefix", "/usr"},
                                {"DESTDIR=" + root()});
        // A failed install is only recorded here; SetUp then fails each test, pointing at the
        // message printed below.
        installed_ = r.status == 0;
        if (!installed_) std::cerr << "cmake --install failed: " << describe(r) << "\n";
    }
    static void TearDownTestSuite() { dir_.reset(); }
    void SetUp() override { ASSERT_TRUE(installed_) << "the install failed; see above"; }

    static std::string root() { return *dir_ / "root"; }
    // usr("bin/lok") gives that file's path inside the staged tree.
    static std::string usr(const std::string& rel) { return root() + "/usr/" + rel; }

    // The man page's troff source as words: "\-" read as "-", font changes
    // ("\fB") and zero-width marks ("\&", "\c") dropped.
    static std::string manSource(const std::string& page) {
        const RunResult r = runCommand({"gzip", "-dc", usr("share/man/man1/" + page + ".1.gz")});
        EXPECT_EQ(r.status, 0) << describe(r);
        // The inner replace drops \f with the one character after it, \& and \c; the outer turns
        // \- into -, so "\fB\-\-reveal\fR" becomes "--reveal" and can be searched as plain text.
        return std::regex_replace(std::regex_replace(r.out, std::regex(R"(\\f.|\\&|\\c)"), ""),
                                  std::regex(R"(\\-)"), "-");
    }

    static std::unique_ptr<TempDir> dir_;
    static bool installed_;
};
std::unique_ptr<TempDir> InstalledTree::dir_;
bool InstalledTree::installed_ = false;

TEST_F(InstalledTree, EveryFileInItsPlaceWithItsMode) {
    const auto expected = expectedFiles();
    std::set<std::string> want;
    for (const auto& [rel, mode] : expected) {
        want.insert("usr/" + rel);
        // Modes are checked only for files that exist; a missing file shows up in the set
        // comparison instead of failing here a second time.
        if (pathExists(usr(rel))) {
            EXPECT_EQ(modeOf(usr(rel)), mode) << rel;
        }
    }
    // Nothing missing, and nothing else (no test programs, no libraries).
    EXPECT_EQ(filesBelow(root()), want);
}

TEST_F(InstalledTree, IconsHaveTheSizeTheirFolderNames) {
    if (!QM_WITH_GUI) GTEST_SKIP() << "built without the desktop program";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string s = std::to_string(size);
        const std::string png = readFile(usr("share/icons/hicolor/" + s + "x" + s + "/apps/quillmark.png"));
        // A PNG stores width and height in its IHDR chunk at byte offsets 16 and 20, so 24 bytes
        // is the least that holds both.
        ASSERT_GE(png.size(), 24u);
        // Bytes 1 to 3 of the PNG signature spell PNG.
        ASSERT_EQ(png.substr(1, 3), "PNG");
        // Reads four bytes as one big-endian number: 0, 0, 1, 0 give 256.
        auto be32 = [&](std::size_t at) {
            return (unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 |
                   (unsigned char)png[at + 2] << 8 | (unsigned char)png[at + 3];
        };
        EXPECT_EQ(be32(16), unsigned(size)) << "width of the " << s << " icon";
        EXPECT_EQ(be32(20), unsigned(size)) << "height of the " << s << " icon";
    }
    EXPECT_NE(readFile(usr("share/icons/hicolor/scalable/apps/quillmark.svg")).find("<svg"),
              std::string::npos);
}

TEST_F(InstalledTree, DesktopEntryIsValidAndOpensLokFilesWithTheInstalledProgram) {
    if (!QM_WITH_GUI) GTEST_SKIP() << "built without the desktop program";
    const std::string entry = usr("share/applications/quillmark.desktop");
    const RunResult v = runCommand({"desktop-file-validate", entry});
    EXPECT_EQ(v.status, 0) << describe(v);
    // The validator can print hints even when it succeeds, so empty output is a stricter check
    // than the status alone.
    EXPECT_EQ(v.out + v.err, "") << "no warnings or hints either";

    const std::string text = readFile(entry);
    // Returns the value on the first line that starts with key=, or an empty string when no line
    // does, which then fails the comparison.
    auto value = [&](const std::string& key) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
        return std::string();
    };
    // The program it starts is the installed one, found in PATH by its name,
    // with the opened file as its one argument.
    EXPECT_EQ(value("Exec"), "quillmark %f");
    EXPECT_EQ(value("TryExec"), "quillmark");
    EXPECT_TRUE(pathExists(usr("bin/quillmark")));
    EXPECT_EQ(value("Icon"), kProgramIconName);
    EXPECT_TRUE(pathExists(usr(std::string("share/icons/hicolor/scalable/apps/") + kProgramIconName + ".svg")));
    // The same type the per-user association of the settings dialog writes.
    EXPECT_EQ(value("MimeType"), std::string(kLokMimeType) + ";");
}

TEST_F(InstalledTree, MimeDatabaseMapsLokFilesOfAnyCaseToTheProgramsType) {
    // A private MIME database: the program's XML is compiled on its own, with the XDG paths aimed
    // at the temporary folder so the system database plays no part.
    TempDir data;
    const std::string db = data / "mime";
    fs::create_directories(db + "/packages");
    fs::copy_file(usr("share/mime/packages/quillmark.xml"), db + "/packages/quillmark.xml");
    const RunResult r = runCommand({"update-mime-database", db},
                                   {"XDG_DATA_HOME=" + data.path(), "XDG_DATA_DIRS=" + data.path()});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(r.err, "") << "the description is read without complaint";

    const std::string type = std::string(kLokMimeType);
    // globs2 lines take the form weight:type:glob, so the search is for the type followed by the
    // *.lok pattern.
    EXPECT_NE(readFile(db + "/globs2").find(":" + type + ":*.lok"), std::string::npos)
        << readFile(db + "/globs2");
    // Not marked case-sensitive: "REPORT.LOK" is one of ours too.
    EXPECT_EQ(readFile(db + "/globs2").find(":cs"), std::string::npos);
    // The compiled file for the type must carry the program's description of it.
    EXPECT_TRUE(pathExists(db + "/" + type + ".xml"));
    EXPECT_NE(readFile(db + "/" + type + ".xml").find(kLokFileType), std::string::npos);
}

// GPL-3.0-or-later, in the same words everywhere a packager or a user looks.
TEST_F(InstalledTree, LicenceChangelogAndCopyrightAreInPlace) {
    const std::string source = QM_SOURCE_DIR;
    const std::string licence = readFile(source + "/LICENSE");
    // The heading must be the first text after any leading spaces: its position equals that of the
    // first non-space character.
    EXPECT_EQ(licence.find("GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007"),
              licence.find_first_not_of(' ')) << "LICENSE is the GPL, version 3";
    EXPECT_NE(licence.find("END OF TERMS AND CONDITIONS"), std::string::npos) << "the full text";
    // Compared byte for byte only where the system's copy exists.
    if (pathExists("/usr/share/common-licenses/GPL-3")) {
        EXPECT_TRUE(licence == readFile("/usr/share/common-licenses/GPL-3")) << "verbatim";
    }
    EXPECT_NE(readFile(source + "/README.md").find("`GPL-3.0-or-later`"), std::string::npos);

    // The machine-readable (DEP-5) copyright file, pointing at the system's
    // copy of the licence rather than carrying it.
    const std::string copyright = readFile(usr("share/doc/quillmark/copyright"));
    // rfind from position 0 tests only whether the file starts with this line.
    EXPECT_EQ(copyright.rfind(
                  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
              0u);
    EXPECT_NE(copyright.find("\nFiles: *\n"), std::string::npos);
    EXPECT_NE(copyright.find("\nLicense: GPL-3.0-or-later\n"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("/usr/share/common-licenses/GPL-3"), std::string::npos);

    // Every compressed page (changelog, man pages, README) has no name or
    // time in its gzip header, and the README's is the source's.
    for (const auto& [rel, mode] : expectedFiles()) {
        if (!rel.ends_with(".gz")) continue;
        const std::string gz = readFile(usr(rel));
        // A gzip header is ten bytes long; byte 3 holds the flags, where 0x08 marks a stored file
        // name, and bytes 4 to 7 hold the modification time, zero when none is recorded.
        ASSERT_GE(gz.size(), 10u) << rel;
        EXPECT_EQ(gz.substr(4, 4), std::string(4, '\0')) << "a time in the gzip header: " << rel;
        EXPECT_EQ(gz[3] & 0x08, 0) << "a file name in the gzip header: " << rel;
    }
    if (QM_WITH_GUI) {
        const RunResult readme = runCommand({"gzip", "-dc", usr("share/doc/quillmark/README.md.gz")});
        EXPECT_TRUE(readme.out == readFile(source + "/README.md")) << describe(readme);
    }
    // The changelog's newest entry is this version.
    const RunResult changelog = runCommand({"gzip", "-dc", usr("share/doc/quillmark/changelog.gz")});
    ASSERT_EQ(changelog.status, 0) << describe(changelog);
    // The newest entry comes first, so the file must open with "quillmark (" and this version.
    EXPECT_EQ(changelog.out.rfind(std::string("quillmark (") + QM_VERSION + ") ", 0), 0u)
        << changelog.out;
}

// What GNOME Software and KDE Discover read: valid, and agreeing with the
// desktop entry, the programs, the MIME type and this version.
TEST_F(InstalledTree, MetainfoValidatesAndNamesTheEntryTheProgramsAndThisRelease) {
    if (!QM_WITH_GUI) GTEST_SKIP() << "built without the desktop program";
    const std::string path = usr("share/metainfo/" QM_APPSTREAM_ID ".metainfo.xml");
    // LC_ALL pins the language of the messages so their prefixes can be matched; --no-net keeps
    // the validator offline.
    const RunResult v = runCommand({"appstreamcli", "validate", "--pedantic", "--no-net",
                                    "--no-color", path}, {"LC_ALL=C.UTF-8"});
    // The status alone is not enough: any line beginning E:, W:, I: or P: is a reported issue and
    // fails the next check.
    EXPECT_EQ(v.status, 0) << describe(v);
    // No error, warning, info or pedantic note either.
    EXPECT_FALSE(std::regex_search(v.out, std::regex("(^|\n)[EWIP]: "))) << v.out;

    const std::string xml = readFile(path);
    // Records a failure for each missing piece but carries on, so a single run lists them all.
    auto has = [&](const std::string& element) {
        EXPECT_NE(xml.find(element), std::string::npos) << element;
    };
    has("<id>" QM_APPSTREAM_ID "</id>");
    has("<project_license>GPL-3.0-or-later</project_license>");
    has("<launchable type=\"desktop-id\">quillmark.desktop</launchable>");
    EXPECT_TRUE(pathExists(usr("share/applications/quillmark.desktop")));
    has("<release version=\"" QM_VERSION "\" date=\"");
    has("<content_rating type=\"oars-1.1\"/>");
    for (const char* program : {"quillmark", "lok"}) {
        has(std::string("<binary>") + program + "</binary>");
        EXPECT_TRUE(pathExists(usr(std::string("bin/") + program))) << program;
    }
    has(std::string("<mediatype>") + kLokMimeType + "</mediatype>");
}

TEST_F(InstalledTree, ManPagesRenderCleanlyAndNameEveryOptionOfTheHelp) {
    struct Page {
        std::string name;
        std::vector<std::vector<std::string>> helps;  // the --help texts it must cover
    };
    std::vector<Page> pages;
    // lok: its own help and that of each command it lists.
    Page lok{"lok", {{usr("bin/lok"), "--help"}}};
    const RunResult top = runCommand({usr("bin/lok"), "--help"});
    ASSERT_EQ(top.status, 0) << describe(top);
    std::vector<std::string> commands;
    {
        // The lines after "Commands:", up to the first empty one, each begin with a command name;
        // that first word is kept, and its own --help is added to the texts the lok page must
        // cover.
        std::istringstream in(top.out.substr(top.out.find("Commands:")));
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line) && !line.empty()) {
            std::istringstream words(line);
            std::string command;
            words >> command;
            commands.push_back(command);
            lok.helps.push_back({usr("bin/lok"), command, "--help"});
        }
    }
    // Requiring at least five commands catches a parse that stopped early, which would leave the
    // coverage check with almost nothing to check.
    ASSERT_GE(commands.size(), 5u);
    pages.push_back(lok);
    if (QM_WITH_GUI) pages.push_back({"quillmark", {{usr("bin/quillmark"), "--help"}}});

    for (const Page& page : pages) {
        SCOPED_TRACE(page.name + "(1)");
        TempDir t;
        const RunResult unpacked = runCommand({"gzip", "-dc", usr("share/man/man1/" + page.name + ".1.gz")});
        ASSERT_EQ(unpacked.status, 0) << describe(unpacked);
        writeFile(t / "page.1", unpacked.out);
        // -z throws the output away and -ww turns on every warning, so any complaint ends up on
        // stderr.
        const RunResult render = runCommand({"groff", "-man", "-ww", "-z", "-Tutf8", t / "page.1"},
                                     {"LC_ALL=C.UTF-8"});
        EXPECT_EQ(render.status, 0) << describe(render);
        EXPECT_EQ(render.err, "") << "groff warnings";

        const std::string source = manSource(page.name);
        EXPECT_NE(source.find(std::string("\"Quillmark ") + QM_VERSION + "\""), std::string::npos)
            << "the page's heading names this version";
        // Every option and environment variable that a help text names must appear in the page as
        // a whole word.
        for (const auto& argv : page.helps) {
            const RunResult help = runCommand(argv, {"QT_QPA_PLATFORM=offscreen"});
            ASSERT_EQ(help.status, 0) << argv.back() << ": " << describe(help);
            for (const std::string& name : namesInHelp(help.out))
                EXPECT_TRUE(manNames(source, name)) << name << " (from " << argv[1] << ")";
        }
        if (page.name == "lok") {
            for (const auto& command : commands) EXPECT_TRUE(manNames(source, command)) << command;
        }
    }
}

TEST_F(InstalledTree, InstalledLokRoundTripsAFileThroughAllFourSystems) {
    TempDir t;
    const std::string lok = usr("bin/lok");
    const RunResult version = runCommand({lok, "--version"});
    EXPECT_EQ(version.out, std::string("lok (Quillmark) ") + QM_VERSION + "\n") << describe(version);

    const std::string original = bytePattern(100003);
    writeFile(t / "data.bin", original);
    std::vector<std::string> keys;
    for (int n = 1; n <= 4; ++n) {
        // Files p1 to p4 each hold one passphrase, and each "-p n=pn" pair names the file for
        // system n.
        writeFile(t / ('p' + std::to_string(n)), "phrase number " + std::to_string(n) + "\n");
        keys.insert(keys.end(), {"-p", std::to_string(n) + "=p" + std::to_string(n)});
    }
    // Builds lok, then the command, then all four -p pairs, then the command's own arguments.
    auto args = [&](std::string command, std::vector<std::string> rest) {
        std::vector<std::string> a = {lok, command};
        a.insert(a.end(), keys.begin(), keys.end());
        a.insert(a.end(), rest.begin(), rest.end());
        return a;
    };
    // Runs inside t, so the relative names resolve there and the output appears as data.bin.lok
    // beside its input.
    const RunResult enc = runCommand(args("encrypt", {"data.bin"}), {}, t.path());
    ASSERT_EQ(enc.status, 0) << describe(enc);
    const std::string sealed = readFile(t / "data.bin.lok");
    // Each layer pads to the block above: 8 bytes three times, then 16.
    auto padded = [](std::size_t n, std::size_t block) { return (n / block + 1) * block; };
    // padded adds a whole block even to an aligned size: 100003 -> 100008 -> 100016 -> 100024,
    // then 100024 / 16 = 6251, so 6252 * 16 = 100032.
    EXPECT_EQ(sealed.size(), padded(padded(padded(padded(100003, 8), 8), 8), 16));
    // The first 64 bytes of the plaintext must not appear anywhere in the output.
    EXPECT_EQ(sealed.find(original.substr(0, 64)), std::string::npos);

    const RunResult dec = runCommand(args("decrypt", {"-o", "back.bin", "data.bin.lok"}), {}, t.path());
    ASSERT_EQ(dec.status, 0) << describe(dec);
    EXPECT_TRUE(readFile(t / "back.bin") == original);
}

TEST_F(InstalledTree, InstalledQuillmarkAnswersVersionAndHelpWithoutADisplay) {
    if (!QM_WITH_GUI) GTEST_SKIP() << "built without the desktop program";
    const std::string quillmark = usr("bin/quillmark");
    const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "DISPLAY", "WAYLAND_DISPLAY"};
    const RunResult version = runCommand({quillmark, "--version"}, env);
    EXPECT_EQ(version.status, 0) << describe(version);
    EXPECT_EQ(version.out, std::string("quillmark (Quillmark) ") + QM_VERSION + "\n");
    const RunResult help = runCommand({quillmark, "--help"}, env);
    EXPECT_EQ(help.status, 0) << describe(help);
    EXPECT_EQ(help.out.rfind("Usage: quillmark", 0), 0u) << help.out;
}

// The installed desktop program, started with a file, processes it with the
// stored passphrases and ends, its settings sealed again.
TEST_F(InstalledTree, InstalledQuillmarkEncryptsAFileNamedOnItsCommandLineAndEnds) {
    if (!QM_WITH_GUI) GTEST_SKIP() << "built without the desktop program";
    TempDir t;
    // Separate home, runtime, temp and config folders keep the program away from the real user's
    // files; the runtime folder gets 0700, as the XDG specification requires of one.
    for (const char* d : {"cfg", "home", "run", "tmp"}) fs::create_directory(t / d);
    ::chmod((t / "run").c_str(), 0700);
    // An unsealed INI with CRLF lines holding alpha and omega, the passphrases that the lok
    // decryption below gives for systems 1 and 4.
    writeFile(t / "cfg/quillmark.ini",
              "[Set]\r\nENBLOWFISH.Caption=alpha\r\nENDRDL.Caption=omega\r\n"
              "samelock.Checked=True\r\nfirstrun.Checked=False\r\n");
    writeFile(t / "notes.txt", "hello from the installed program\n");
    // timeout ends the run after 60 seconds, so a program left waiting for input cannot hang the
    // suite.
    const RunResult run = runCommand(
        {"timeout", "60", usr("bin/quillmark"), t / "notes.txt"},
        {"QT_QPA_PLATFORM=offscreen", "DISPLAY", "WAYLAND_DISPLAY", "HOME=" + (t / "home"),
         "XDG_CONFIG_HOME=" + (t / "home/.config"), "XDG_RUNTIME_DIR=" + (t / "run"),
         "TMPDIR=" + (t / "tmp"), "QUILLMARK_CONFIG_DIR=" + (t / "cfg"),
         "QUILLMARK_SETTINGS_PASSPHRASE"});
    ASSERT_EQ(run.status, 0) << describe(run);
    ASSERT_TRUE(pathExists(t / "notes.txt.lok")) << describe(run);
    // Once the program ends, the settings file no longer begins with a plain "[Set]".
    EXPECT_NE(readFile(t / "cfg/quillmark.ini").rfind("[Set]", 0), 0u) << "sealed at the end";

    writeFile(t / "p1", "alpha");
    writeFile(t / "p4", "omega");
    const RunResult dec = runCommand(
        {usr("bin/lok"), "decrypt", "-p", "1=p1", "-p", "4=p4", "-o", "back.txt", "notes.txt.lok"},
        {}, t.path());
    ASSERT_EQ(dec.status, 0) << describe(dec);
    EXPECT_EQ(readFile(t / "back.txt"), "hello from the installed program\n");
}

// Installed where the user may not write, the settings live in the user's
// config folder, and nothing lands beside the programs.
TEST_F(InstalledTree, SettingsOfAnInstalledProgramLiveInTheUsersConfigFolder) {
    TempDir t;
    ::chmod(t.path().c_str(), 0755);
    const std::string home = t / "home", config = home + "/.config";
    fs::create_directories(config + "/quillmark");
    const std::string ini = config + "/quillmark/quillmark.ini";
    writeFile(ini, "[Set]\r\nENBLOWFISH.Caption=alpha\r\nfirstrun.Checked=False\r\n");
    // bin is made read-only (0555), so anything that tried to write beside the programs would
    // fail; the listing at the end confirms nothing appeared there.
    const std::string bin = usr("bin");
    ::chmod(bin.c_str(), 0555);

    // Root may write anywhere: run as an ordinary user, as a person would.
    std::vector<std::string> prefix;
    if (isRoot()) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) GTEST_SKIP() << "no user nobody to run as";
        for (const auto& e : fs::recursive_directory_iterator(home))
            ASSERT_EQ(::chown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        // The whole home tree, home included, is handed to nobody so lok can write its settings;
        // setpriv then runs lok under that uid and gid with no extra groups.
        ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        prefix = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                  "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--"};
    }
    const std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + config,
                                          "QUILLMARK_CONFIG_DIR", "QUILLMARK_SETTINGS_PASSPHRASE"};
    auto lok = [&](std::vector<std::string> args) {
        std::vector<std::string> argv = prefix;
        argv.push_back(bin + "/lok");
        argv.insert(argv.end(), args.begin(), args.end());
        // Every call runs in home, with the setpriv prefix, if any, in front of the installed lok.
        return runCommand(argv, env, home);
    };

    const RunResult seal = lok({"settings", "seal"});
    ASSERT_EQ(seal.status, 0) << describe(seal);
    EXPECT_NE(readFile(ini).rfind("[Set]", 0), 0u) << "sealed in place";
    // The sealed .ini and the quillmark.cfg beside it hold the same bytes.
    EXPECT_EQ(readFile(ini), readFile(config + "/quillmark/quillmark.cfg"));
    // show --reveal prints the plain settings back from the sealed file.
    const RunResult show = lok({"settings", "show", "--reveal"});
    ASSERT_EQ(show.status, 0) << describe(show);
    EXPECT_NE(show.out.find("ENBLOWFISH.Caption=alpha\n"), std::string::npos) << show.out;

    std::set<std::string> programs;
    for (const auto& e : fs::directory_iterator(bin)) programs.insert(e.path().filename());
    std::set<std::string> expected = {"lok"};
    if (QM_WITH_GUI) expected.insert("quillmark");
    // bin holds only the programs, so nothing else was written beside them.
    EXPECT_EQ(programs, expected);
    ::chmod(bin.c_str(), 0755);
}

// ---- the Debian package -----------------------------------------------------

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A folder of its own: ctest runs each test of the suite in its own process.
        out_ = std::make_unique<TempDir>();
        // cpack builds the .deb from the build folder's CPack configuration into out_.
        const RunResult r =
            runCommand({QM_CPACK, "-G", "DEB", "--config",
                        std::string(QM_BINARY_DIR) + "/CPackConfig.cmake", "-B", out_->path()});
        // The error code keeps a missing output folder from throwing; deb_ then stays empty and
        // SetUp fails every test.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out_->path(), ec))
            if (e.path().extension() == ".deb") deb_ = e.path();
        if (r.status != 0 || deb_.empty()) std::cerr << "cpack failed: " << describe(r) << "\n";
    }
    static void TearDownTestSuite() { out_.reset(); }
    void SetUp() override { ASSERT_FALSE(deb_.empty()) << "no package was built; see above"; }

    // dpkg-deb -f prints one control field; trailing newlines are trimmed so the result compares
    // against a bare value.
    static std::string field(const std::string& name) {
        const RunResult r = runCommand({"dpkg-deb", "-f", deb_, name});
        EXPECT_EQ(r.status, 0) << describe(r);
        std::string v = r.out;
        while (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }
    // Regular files of the package, as absolute paths.
    static std::set<std::string> installedFiles() {
        const RunResult r = runCommand({"dpkg-deb", "-c", deb_});
        EXPECT_EQ(r.status, 0) << describe(r);
        std::set<std::string> files;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            // In dpkg-deb's tar-style listing a line starting with d is a directory, so it is
            // skipped.
            if (line.empty() || line[0] == 'd') continue;
            // The path follows " ./"; keeping from the slash on gives an absolute path, so
            // "./usr/bin/lok" becomes "/usr/bin/lok".
            std::string path = line.substr(line.rfind(" ./") + 2);
            files.insert(path);
        }
        return files;
    }

    static std::unique_ptr<TempDir> out_;
    static std::string deb_;
};
std::unique_ptr<TempDir> DebianPackage::out_;
std::string DebianPackage::deb_;

TEST_F(DebianPackage, HoldsTheInstalledTreeUnderUsrAndDeclaresItsDependencies) {
    EXPECT_EQ(field("Package"), "quillmark");
    EXPECT_EQ(field("Version"), QM_VERSION);
    const std::string depends = field("Depends");
    // Substring checks, so versioned dependencies or alternatives still pass.
    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    if (QM_WITH_GUI) {
        for (const char* lib : {"libqt6widgets6", "libqt6gui6", "libqt6svg6"})
            EXPECT_NE(depends.find(lib), std::string::npos) << lib << " in " << depends;
    }
    EXPECT_NE(field("Recommends").find("shared-mime-info"), std::string::npos);
    EXPECT_FALSE(field("Maintainer").empty());

    std::set<std::string> want;
    for (const auto& [rel, mode] : expectedFiles()) want.insert("/usr/" + rel);
    EXPECT_EQ(installedFiles(), want);
}

// lintian --pedantic finds no error and no warning, and of its infos only the
// spelling ones it reads into the optimiser's pieces of texts (see
// lintianComplaints): hardening, strip, changelog and copyright are all in order.
TEST_F(DebianPackage, SatisfiesLintian) {
    if (!QM_HARDENED_BUILD)
        GTEST_SKIP() << "an optimised build without sanitizers is what gets packaged";
    std::string all;
    // all receives lintian's full output for the failure message.
    const auto complaints = lintianComplaints(deb_, &all);
    EXPECT_TRUE(complaints.empty()) << all;
}

// The programs in the package are stripped as dh_strip leaves them; the
// build's own keep their debug information.
TEST_F(DebianPackage, ProgramsAreStrippedInThePackageOnly) {
    TempDir unpacked;
    const RunResult x = runCommand({"dpkg-deb", "-x", deb_, unpacked.path()});
    ASSERT_EQ(x.status, 0) << describe(x);
    std::vector<std::pair<std::string, std::string>> programs = {
        {"usr/bin/lok", std::string(QM_BINARY_DIR) + "/cli/lok"}};
    if (QM_WITH_GUI)
        programs.push_back({"usr/bin/quillmark", std::string(QM_BINARY_DIR) + "/app/ui/quillmark"});
    for (const auto& [packaged, built] : programs) {
        const RunResult inPackage = runCommand({"readelf", "-S", "-W", unpacked / packaged});
        ASSERT_EQ(inPackage.status, 0) << describe(inPackage);
        // The spaces around each name make it match a whole section name: " .note " does not match
        // ".note.gnu.build-id".
        for (const char* section : {" .symtab ", " .debug_info ", " .comment ", " .note "})
            EXPECT_EQ(inPackage.out.find(section), std::string::npos) << packaged << section;
        const RunResult inBuild = runCommand({"readelf", "-S", "-W", built});
        EXPECT_NE(inBuild.out.find(" .symtab "), std::string::npos) << built << " keeps its symbols";
    }
}

TEST_F(DebianPackage, InstallsAndRemovesCleanlyAsRoot) {
    if (!isRoot()) GTEST_SKIP() << "dpkg -i needs root";
    const RunResult before = runCommand({"dpkg-query", "-W", "-f=${Status}", "quillmark"});
    // A quillmark package already on the machine is left alone, since installing and removing over
    // it would take the existing copy away.
    if (before.status == 0 && before.out.find("not-installed") == std::string::npos)
        GTEST_SKIP() << "a quillmark package is installed already; leaving it alone";

    const RunResult install = runCommand({"dpkg", "-i", deb_}, {"DEBIAN_FRONTEND=noninteractive"});
    ASSERT_EQ(install.status, 0) << describe(install);
    const std::set<std::string> files = installedFiles();
    // Its destructor removes the package when the scope ends, including when a failed assertion
    // returns early; on the normal path it runs after the explicit removal below.
    struct Remove {
        ~Remove() { runCommand({"dpkg", "-r", "quillmark"}); }
    } removeOnFailure;

    EXPECT_EQ(runCommand({"dpkg-query", "-W", "-f=${Status}", "quillmark"}).out, "install ok installed");
    for (const auto& f : files) EXPECT_TRUE(pathExists(f)) << f;
    const RunResult version = runCommand({"/usr/bin/lok", "--version"});
    EXPECT_EQ(version.out, std::string("lok (Quillmark) ") + QM_VERSION + "\n") << describe(version);
    if (QM_WITH_GUI) {
        const RunResult q = runCommand({"/usr/bin/quillmark", "--version"}, {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(q.status, 0) << describe(q);
    }
    // The MIME database took the type in (the shared-mime-info trigger).
    const std::string type = std::string(kLokMimeType);
    // The trigger is checked only where a system MIME database exists.
    if (pathExists("/usr/share/mime/globs2")) {
        EXPECT_NE(readFile("/usr/share/mime/globs2").find(type + ":*.lok"), std::string::npos);
    }

    const RunResult remove = runCommand({"dpkg", "-r", "quillmark"}, {"DEBIAN_FRONTEND=noninteractive"});
    ASSERT_EQ(remove.status, 0) << describe(remove);
    const RunResult after = runCommand({"dpkg-query", "-W", "-f=${Status}", "quillmark"});
    EXPECT_TRUE(after.status != 0 || after.out.find("not-installed") != std::string::npos)
        << describe(after);
    for (const auto& f : files) EXPECT_FALSE(pathExists(f)) << f << " left behind";
    if (pathExists("/usr/share/mime/globs2")) {
        EXPECT_EQ(readFile("/usr/share/mime/globs2").find(type + ":*.lok"), std::string::npos);
    }
}

}  // namespace
