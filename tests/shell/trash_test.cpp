#include "shell/trash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace qm;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Blanks, percent signs, quotes, a newline, UTF-8 and a byte that is not
// UTF-8, and characters a URL reserves.
const std::string kAwkwardName = "a b%c 'q' \"d\"\n\xC3\xBC\xFF#?;=&+.txt";
const std::string kAwkwardEncoded =
    "a%20b%25c%20%27q%27%20%22d%22%0A%C3%BC%FF%23%3F%3B%3D%26%2B.txt";

std::string decodeTrashPath(const std::string& encoded) {
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            out += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += encoded[i];
        }
    }
    return out;
}

std::string nameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string recordOf(const TrashResult& r) {
    return readFile(r.value.trashFolder + "/info/" + nameOf(r.value.trashedPath) + ".trashinfo");
}

// The Path= value of a record; fails the test when the record is malformed.
std::string recordedPath(const std::string& record) {
    static const std::regex shape(
        "\\[Trash Info\\]\n"
        "Path=([^\n]*)\n"
        "DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(record, m, shape)) << record;
    return m.size() > 1 ? m[1].str() : "";
}

// Puts a trashed file back the way a file manager does: by its record alone.
std::string restore(const TrashResult& r, const std::string& topdir = "") {
    const std::string infoFile = r.value.trashFolder + "/info/" + nameOf(r.value.trashedPath) + ".trashinfo";
    std::string original = decodeTrashPath(recordedPath(readFile(infoFile)));
    if (original[0] != '/') original = topdir + "/" + original;
    if (::rename(r.value.trashedPath.c_str(), original.c_str()) != 0) return "";
    ::unlink(infoFile.c_str());
    return original;
}

class InFolder {
  public:
    explicit InFolder(const std::string& folder) : old_(::getcwd(nullptr, 0)) {
        EXPECT_EQ(::chdir(folder.c_str()), 0);
    }
    ~InFolder() {
        EXPECT_EQ(::chdir(old_), 0);
        std::free(old_);
    }

  private:
    char* old_;
};

// A home folder and a data folder of our own; the data folder (and so the
// trash) does not exist yet.
class HomeTrash : public ::testing::Test {
  protected:
    HomeTrash() {
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(root / "home");
    }

    TempDir root;
    ScopedEnv home{"HOME", root / "home"};
    ScopedEnv dataHome{"XDG_DATA_HOME", root / "data"};
    const std::string trash = root / "data/Trash";
    const std::string work = root / "work";
};

// A time zone for one scope; the C library rereads it on both ends.
class TimeZone {
  public:
    explicit TimeZone(const std::string& zone) : env_(std::in_place, "TZ", zone) { ::tzset(); }
    ~TimeZone() {
        env_.reset();
        ::tzset();
    }

  private:
    std::optional<ScopedEnv> env_;
};

TEST_F(HomeTrash, MovesAFileAndWritesItsRecordInLocalTime) {
    writeFile(work + "/notes.txt", bytePattern(3000));
    // Half an hour off any whole-hour zone: a date in UTC would show.
    TimeZone zone("QMT-5:30");
    const std::time_t before = std::time(nullptr);
    TrashResult r;
    {
        InFolder in(work);
        r = moveToTrash("notes.txt");  // relative: recorded as the absolute path
    }
    const std::time_t after = std::time(nullptr);

    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.value.trashFolder, trash);
    EXPECT_EQ(r.value.trashedPath, trash + "/files/notes.txt");
    EXPECT_FALSE(pathExists(work + "/notes.txt"));
    EXPECT_EQ(readFile(r.value.trashedPath), bytePattern(3000));
    for (const char* folder : {"", "/files", "/info"})
        EXPECT_EQ(modeOf(trash + folder), 0700u) << folder;

    const std::string record = recordOf(r);
    EXPECT_EQ(recordedPath(record), work + "/notes.txt");
    std::tm date{};
    ASSERT_TRUE(
        ::strptime(record.c_str() + record.find("DeletionDate=") + 13, "%Y-%m-%dT%H:%M:%S", &date));
    const std::time_t asIfUtc = ::timegm(&date) - (5 * 3600 + 1800);
    EXPECT_GE(asIfUtc, before);
    EXPECT_LE(asIfUtc, after);
}

TEST_F(HomeTrash, SameNamesLandUnderDistinctNamesAndStrayEntriesAreLeftAlone) {
    // Leftovers take names in either half of the trash.
    std::filesystem::create_directories(trash + "/files");
    std::filesystem::create_directories(trash + "/info");
    writeFile(trash + "/files/x.2", "stray file");
    writeFile(trash + "/info/x.3.trashinfo", "stray record");

    std::vector<std::string> names;
    for (const char* folder : {"a", "b", "c"}) {
        std::filesystem::create_directories(work + "/" + folder);
        const std::string path = work + "/" + folder + "/x";
        writeFile(path, folder);
        TrashResult r = moveToTrash(path);
        ASSERT_TRUE(r) << r.error;
        names.push_back(nameOf(r.value.trashedPath));
        EXPECT_EQ(readFile(r.value.trashedPath), folder);
        EXPECT_EQ(recordedPath(recordOf(r)), path);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"x", "x.4", "x.5"}));
    EXPECT_EQ(readFile(trash + "/files/x.2"), "stray file");
    EXPECT_EQ(readFile(trash + "/info/x.3.trashinfo"), "stray record");
}

TEST_F(HomeTrash, LongestNamesAreShortenedInTheTrashButRecordedWhole) {
    // 255 bytes, two-byte characters: name.trashinfo would not fit a folder
    // entry, and a cut must not split a character.
    std::string name;
    for (int i = 0; i < 127; ++i) name += "\xC3\xA9";
    name += "z";
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directories(work + "/" + folder);
        const std::string path = work + "/" + folder + "/" + name;
        writeFile(path, folder);
        TrashResult r = moveToTrash(path);
        ASSERT_TRUE(r) << r.error;
        const std::string stored = nameOf(r.value.trashedPath);
        EXPECT_LE(stored.size() + 10, 255u);
        const std::string head = stored.substr(0, stored.find('.'));
        EXPECT_THAT(name, StartsWith(head));
        EXPECT_EQ(head.size() % 2, 0u) << "a character was cut: " << stored;
        EXPECT_EQ(decodeTrashPath(recordedPath(recordOf(r))), path);
        EXPECT_EQ(restore(r), path);
        EXPECT_EQ(readFile(path), folder);
    }
}

TEST_F(HomeTrash, AwkwardNamesAreEncodedAndRestoreToTheirBytes) {
    const std::string path = work + "/" + kAwkwardName;
    writeFile(path, bytePattern(777));
    TrashResult r = moveToTrash(path);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(nameOf(r.value.trashedPath), kAwkwardName);
    EXPECT_EQ(recordedPath(recordOf(r)), encodeTrashPath(work) + "/" + kAwkwardEncoded);
    EXPECT_EQ(restore(r), path);
    EXPECT_EQ(readFile(path), bytePattern(777));
}

TEST_F(HomeTrash, ALinkGoesAsTheLinkItself) {
    writeFile(work + "/target", "kept");
    ASSERT_EQ(::symlink("target", (work + "/link").c_str()), 0);
    TrashResult r = moveToTrash(work + "/link");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(std::filesystem::read_symlink(r.value.trashedPath), "target");
    EXPECT_EQ(readFile(work + "/target"), "kept");
    EXPECT_EQ(recordedPath(recordOf(r)), work + "/link");
}

TEST_F(HomeTrash, RestoreFromTrashPutsItBackAndDropsTheRecordOrSaysWhy) {
    writeFile(work + "/f", "mine");
    TrashResult r = moveToTrash(work + "/f");
    ASSERT_TRUE(r) << r.error;
    const std::string record = r.value.trashFolder + "/info/" + nameOf(r.value.trashedPath) + ".trashinfo";
    ASSERT_TRUE(pathExists(record));
    Result<> back = restoreFromTrash(r.value.trashedPath, work + "/g");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(readFile(work + "/g"), "mine");
    EXPECT_FALSE(pathExists(record));

    // Gone from the trash, or never in one: said, and nothing changes.
    back = restoreFromTrash(r.value.trashedPath, work + "/g");
    EXPECT_FALSE(back);
    EXPECT_EQ(back.error, "Cannot write file \"" + work + "/g\". No such file or directory");
    back = restoreFromTrash(work + "/g", work + "/h");
    EXPECT_FALSE(back);
    EXPECT_THAT(back.error, StartsWith("Cannot write file \"" + work + "/h\""));
    EXPECT_EQ(readFile(work + "/g"), "mine");
    EXPECT_FALSE(pathExists(work + "/h"));
}

TEST_F(HomeTrash, FailuresLeaveTheFileWhereItWasAndNoRecord) {
    writeFile(work + "/f", "still here");
    struct Case {
        const char* what;
        std::string path;
        std::function<void()> prepare;
        const char* reason;
    };
    const std::string elsewhere = root / "elsewhere";
    const std::vector<Case> cases = {
        {"missing file", work + "/missing", [] {}, "No such file or directory"},
        {"missing folder", work + "/nope/f", [] {}, "No such file or directory"},
        {"no file name", work + "/.", [] {}, "It names no file"},
        {"data folder is a file", work + "/f", [&] { writeFile(root / "data", ""); },
         "Not a directory"},
        {"files/ is a link", work + "/f",
         [&] {
             std::filesystem::create_directories(trash);
             std::filesystem::create_directories(elsewhere);
             ASSERT_EQ(::symlink(elsewhere.c_str(), (trash + "/files").c_str()), 0);
         },
         "files is not a folder"},
        // Passes every check; only the rename itself fails.
        {"folder into its own trash", root / "data",
         [&] { std::filesystem::create_directories(trash); }, "It cannot be moved into"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root / "data");
        std::filesystem::remove_all(elsewhere);
        c.prepare();
        TrashResult r = moveToTrash(c.path);
        EXPECT_FALSE(r);
        EXPECT_THAT(r.error, StartsWith("Cannot move \""));
        EXPECT_THAT(r.error, HasSubstr(c.reason));
        EXPECT_EQ(r.value.trashedPath, "");
        EXPECT_EQ(readFile(work + "/f"), "still here");
        if (pathExists(trash + "/info")) {
            EXPECT_EQ(root.list(trash + "/info"), std::vector<std::string>{});
        }
        if (pathExists(elsewhere)) {
            EXPECT_EQ(root.list(elsewhere), std::vector<std::string>{});
        }
    }
}

TEST(TopDirectoryTrash, PicksASharedStickyTrashOrItsOwnAndRefusesPlantedOnes) {
    const uid_t me = ::getuid();
    const uid_t other = me + 1;
    const auto own = [](uid_t uid) { return ".Trash-" + std::to_string(uid); };
    struct Case {
        const char* what;
        uid_t uid;
        std::function<void(const std::string& top)> prepare;
        std::string chosen;  // relative to the top; "" when refused
    };
    const std::vector<Case> cases = {
        {"nothing there yet", me, [](auto&) {}, own(me)},
        {"own trash already there", me,
         [&](auto& top) { ::mkdir((top + "/" + own(me)).c_str(), 0700); }, own(me)},
        {"shared sticky .Trash", me, [](auto& top) { ::mkdir((top + "/.Trash").c_str(), 01777); },
         ".Trash/" + std::to_string(me)},
        {"shared .Trash without the sticky bit", me,
         [](auto& top) { ::mkdir((top + "/.Trash").c_str(), 0777); }, own(me)},
        {".Trash is a link to a sticky folder", me,
         [](auto& top) {
             ::mkdir((top + "/other").c_str(), 01777);
             ASSERT_EQ(::symlink("other", (top + "/.Trash").c_str()), 0);
         },
         own(me)},
        {"our part of the shared trash is a link", me,
         [&](auto& top) {
             ::mkdir((top + "/.Trash").c_str(), 01777);
             ::mkdir((top + "/other").c_str(), 0700);
             ASSERT_EQ(::symlink("../other", (top + "/.Trash/" + std::to_string(me)).c_str()), 0);
         },
         own(me)},
        {"own trash is a link", me,
         [&](auto& top) {
             ::mkdir((top + "/other").c_str(), 0700);
             ASSERT_EQ(::symlink("other", (top + "/" + own(me)).c_str()), 0);
         },
         ""},
        {"own trash is a file", me, [&](auto& top) { writeFile(top + "/" + own(me), ""); }, ""},
        {"own trash belongs to another user", other,
         [&](auto& top) { ::mkdir((top + "/" + own(other)).c_str(), 0700); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir top;
        c.prepare(top.path());
        std::string error;
        const std::string chosen = topDirectoryTrash(top.path(), c.uid, error);
        if (c.chosen.empty()) {
            EXPECT_EQ(chosen, "");
            EXPECT_THAT(error, HasSubstr(top / own(c.uid)));
        } else {
            EXPECT_EQ(chosen, top / c.chosen);
            struct stat st {};
            ASSERT_EQ(::lstat(chosen.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        }
        // Nothing was made through a planted link.
        if (pathExists(top / "other")) {
            EXPECT_EQ(top.list(top / "other"), std::vector<std::string>{});
        }
    }
}

TEST(TopDirectoryTrash, RecordsThePathRelativeToTheTopDirectory) {
    TempDir top;
    std::string error;
    const std::string trash = topDirectoryTrash(top.path(), ::getuid(), error);
    ASSERT_NE(trash, "") << error;
    std::filesystem::create_directories(top / "sub dir");
    const std::string path = top / ("sub dir/" + kAwkwardName);
    writeFile(path, "moved");

    TrashResult r = moveIntoTrash(path, trash, top.path());
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value.trashFolder, trash);
    EXPECT_EQ(recordedPath(recordOf(r)), "sub%20dir/" + kAwkwardEncoded);
    EXPECT_EQ(restore(r, top.path()), path);
    EXPECT_EQ(readFile(path), "moved");

    // A file outside the top directory keeps its absolute path.
    TempDir outside;
    writeFile(outside / "f", "x");
    r = moveIntoTrash(outside / "f", trash, top / "sub dir");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(recordedPath(recordOf(r)), encodeTrashPath(outside / "f"));
}

// A second file system that needs no privileges: /dev/shm is a tmpfs on most
// systems. Skipped where it is missing or on the same device as the temporary
// folder.
TEST(TopDirectoryTrash, AFileOnAnotherFileSystemGoesToTheTrashAtItsTop) {
    struct stat shm {
    }, tmp{};
    const std::string base = "/dev/shm";
    if (::stat(base.c_str(), &shm) != 0 || ::access(base.c_str(), W_OK) != 0)
        GTEST_SKIP() << base << " is not available";
    TempDir home;
    ASSERT_EQ(::stat(home.path().c_str(), &tmp), 0);
    if (shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << base << " is on the same file system as " << home.path();
    ScopedEnv dataHome("XDG_DATA_HOME", home / "data");
    std::unique_ptr<TempDir> elsewhere;
    {
        ScopedEnv tmpdir("TMPDIR", base);
        elsewhere = std::make_unique<TempDir>();
    }
    const std::string top = topDirectoryOf(elsewhere->path());
    ASSERT_EQ(top, base);
    const std::string path = *elsewhere / "notes.txt";
    writeFile(path, "on tmpfs");

    TrashResult r = moveToTrash(path);
    ASSERT_TRUE(r) << r.error;
    EXPECT_THAT(r.value.trashFolder, ::testing::AnyOf(base + "/.Trash-" + std::to_string(::getuid()),
                                                base + "/.Trash/" + std::to_string(::getuid())));
    EXPECT_EQ(recordedPath(recordOf(r)), nameOf(elsewhere->path()) + "/notes.txt");
    EXPECT_FALSE(pathExists(home / "data/Trash"));
    EXPECT_EQ(restore(r, top), path);
    EXPECT_EQ(readFile(path), "on tmpfs");
    // Leave the shared place as found; folders another run still uses stay.
    for (const char* folder : {"/files", "/info", ""}) ::rmdir((r.value.trashFolder + folder).c_str());
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Output and exit status of a shell command.
std::pair<std::string, int> run(const std::string& command) {
    const ProcessResult r = runShell(command + " 2>&1");
    return {r.out + r.err, r.status};
}

bool installed(const char* tool) {
    return run(std::string("command -v ") + tool).second == 0;
}

// The same name trashed by GLib's own writer and by ours gives the same record.
TEST_F(HomeTrash, RecordsMatchWhatGlibWrites) {
    if (!installed("gio")) GTEST_SKIP() << "gio is not installed";
    for (const char* folder : {"ours", "glib"}) {
        std::filesystem::create_directories(work + "/" + folder);
        writeFile(work + "/" + folder + "/" + kAwkwardName, folder);
    }
    TrashResult r = moveToTrash(work + "/ours/" + kAwkwardName);
    ASSERT_TRUE(r) << r.error;
    const auto [output, status] = run("gio trash " + shellQuoted(work + "/glib/" + kAwkwardName));
    ASSERT_EQ(status, 0) << output;

    std::map<std::string, std::string> paths;  // folder -> Path= value
    for (const std::string& info : root.list(trash + "/info")) {
        const std::string path = recordedPath(readFile(trash + "/info/" + info));
        paths[path.find("/ours/") != std::string::npos ? "ours" : "glib"] = path;
    }
    ASSERT_EQ(paths.size(), 2u);
    std::string expected = paths["glib"];
    expected.replace(expected.find("/glib/"), 6, "/ours/");
    EXPECT_EQ(paths["ours"], expected);
}

// What a file manager shows: GIO's trash:// (GVFS) lists the file with its
// original place and puts it back. It runs in a private session bus.
TEST_F(HomeTrash, FileManagersListAndRestoreIt) {
    if (!installed("gio") || !installed("dbus-run-session"))
        GTEST_SKIP() << "gio or dbus-run-session is not installed";
    // ASCII only: gio shows other bytes as "\xc3", and its --restore (GLib
    // 2.74) takes that shown text for the path.
    const std::string name = "a b%c 'q' \"d\".txt";
    const std::string path = work + "/" + name;
    writeFile(path, bytePattern(5000));
    TrashResult r = moveToTrash(path);
    ASSERT_TRUE(r) << r.error;

    const std::string uri = "trash:///" + encodeTrashPath(nameOf(r.value.trashedPath));
    const std::string output = run("timeout 60 dbus-run-session -- sh -c '"
                                   "gio list -a trash::orig-path trash:/// && "
                                   "gio info -a trash::orig-path \"$1\" && "
                                   "gio trash --restore \"$1\" && echo restored' sh " +
                                   shellQuoted(uri))
                                   .first;
    if (output.find("Operation not supported") != std::string::npos)
        GTEST_SKIP() << "gio has no trash:// here (GVFS is not installed):\n" << output;
    EXPECT_THAT(output, HasSubstr(name + "\t5000\t(regular)\ttrash::orig-path=" + path + "\n"))
        << output;
    EXPECT_THAT(output, HasSubstr("trash::orig-path: " + path + "\n")) << output;
    EXPECT_THAT(output, HasSubstr("restored\n")) << output;
    EXPECT_EQ(readFile(path), bytePattern(5000));
    EXPECT_FALSE(pathExists(r.value.trashedPath));
}

}  // namespace
