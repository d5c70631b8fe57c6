// The window's logic without a display: the lists, the run through the
// pipeline, and what a failing file leaves behind.

#include "app/file_admin.h"

#include <sys/stat.h>

#include <utility>

#include "app/drop_report.h"

#include "file_admin_fixture.h"

using namespace qm;

namespace {

TEST(FileAdminLists, OrdinaryVisibleFilesSplitByTheLastExtension) {
    TempDir dir;
    makeMixedFolder(dir);
    EXPECT_EQ(listOrdinaryFiles(dir.path()),
              (Lines{"a.Lok", "a.lokx", "b.txt", "link.txt", "noext", "notes.lok.txt", "REPORT.LOK",
                     "Zeta.lok"}));
}

TEST(FileAdminDrives, RootHomeAndEveryMountThatHoldsAPersonsFiles) {
    const std::string mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
        "/dev/sdc1 /run/media/ann/CARD exfat rw 0 0\n"
        "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
        "tmpfs /media tmpfs rw 0 0\n"
        "/dev/sdd1 /mnt/backup ext4 rw 0 0\n"
        "/dev/sda2 /home ext4 rw 0 0\n"
        "/dev/sda3 /boot/efi vfat rw 0 0\n"
        "/dev/loop4 /snap/core/1 squashfs ro 0 0\n"
        "/dev/loop5 /opt/image squashfs ro 0 0\n"
        "nas:/srv/photos /net/photos nfs4 rw 0 0\n"
        "//nas/share /srv/share cifs rw 0 0\n"
        "ann@host: /home/ann/remote fuse.sshfs rw 0 0\n"
        "/dev/mapper/vg-data /data/ ext4 rw 0 0\n"
        "/dev/sde1 /run/user/1000/doc fuse rw 0 0\n"
        "overlay /var/lib/docker/x overlay rw 0 0\n";
    const Lines places = browsableMountPoints(mounts, "/home/ann/");
    EXPECT_EQ(places, (Lines{"/", "/home/ann", "/data", "/home", "/home/ann/remote",
                             "/media/ann/USB STICK", "/mnt/backup", "/net/photos",
                             "/run/media/ann/CARD", "/srv/share"}));
    EXPECT_EQ(browsableMountPoints("", ""), Lines{"/"});

    struct Case {
        const char* folder;
        const char* place;
    };
    for (const Case& c : {Case{"/", "/"}, Case{"/etc", "/"}, Case{"/home/ann", "/home/ann"},
                          Case{"/home/ann/docs", "/home/ann"}, Case{"/home/annex", "/home"},
                          Case{"/home/ann/remote/x", "/home/ann/remote"},
                          Case{"/media/ann/USB STICK/x", "/media/ann/USB STICK"}})
        EXPECT_EQ(placeOf(places, c.folder), c.place) << c.folder;
}

// Jobs kept until the test lets them run, as a busy program would.
class HeldJobs : public FileJobs {
public:
    explicit HeldJobs(FilePipeline& pipeline) : inline_(pipeline) {}
    void submit(FileJob job) override { held.push_back(std::move(job)); }
    bool busy() const override { return !held.empty(); }
    void cancel() override {}
    void dropWaiting(bool) override { held.clear(); }
    void runAll() {
        for (FileJob& job : std::exchange(held, {})) inline_.submit(std::move(job));
    }
    std::vector<FileJob> held;

private:
    InlineFileJobs inline_;
};

class FileAdminCore : public FileAdminTest {
protected:
    FileAdmin admin{jobs, prompts};

    void select(const std::string& name) {
        for (auto* list : {&admin.plainFiles(), &admin.lokFiles()}) {
            auto it = std::find(list->begin(), list->end(), name);
            if (it == list->end()) continue;
            (list == &admin.plainFiles() ? admin.plainSelection : admin.lokSelection) =
                static_cast<int>(it - list->begin());
            return;
        }
        ADD_FAILURE() << name << " is in neither list";
    }
};

TEST_F(FileAdminCore, FolderChangeRereadsAndMovesTheCurrentFolder) {
    makeMixedFolder(dir);
    admin.setFolder(dir.path() + "/");
    EXPECT_EQ(admin.folder(), dir.path());
    EXPECT_EQ(admin.plainFiles(), (Lines{"a.lokx", "b.txt", "link.txt", "noext", "notes.lok.txt"}));
    EXPECT_EQ(admin.lokFiles(), (Lines{"a.Lok", "REPORT.LOK", "Zeta.lok"}));
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), dir.path());

    // Showing the lists again does not re-read; an update does.
    writeFile(dir / "new.txt", "n");
    EXPECT_EQ(admin.plainFiles().size(), 5u);
    admin.refresh();
    EXPECT_EQ(admin.plainFiles().size(), 6u);
    EXPECT_EQ(admin.plainSelection, -1);
}

// "link/.." is the parent of the link's target, as the kernel resolves it:
// the folder listed is the folder whose file runs, never "." by text.
TEST_F(FileAdminCore, DotDotAfterALinkIsTheFolderTheKernelReaches) {
    ::mkdir((dir / "real").c_str(), 0700);
    ::mkdir((dir / "real/sub").c_str(), 0700);
    ASSERT_EQ(::symlink((dir / "real/sub").c_str(), (dir / "link").c_str()), 0);
    writeFile(dir / "real/doc", "listed");
    writeFile(dir / "doc", "not given");
    for (const std::string& given : {dir / "link/..", dir / "link/../sub/.."}) {
        SCOPED_TRACE(given);
        admin.setFolder(given);
        EXPECT_EQ(admin.folder(), dir / "real");
        EXPECT_EQ(admin.plainFiles(), Lines{"doc"});
    }
    EXPECT_EQ(FileAdmin::startFolder(dir / "link/.."), dir / "real");
    // Past the last "..", a link stays as it was given.
    EXPECT_EQ(FileAdmin::startFolder(dir / "link/../../link"), dir / "link");

    admin.setFolder(dir / "link/..");
    select("doc");
    admin.encryptSelected();
    EXPECT_TRUE(pathExists(dir / "real/doc.lok"));
    EXPECT_FALSE(pathExists(dir / "doc.lok"));
}

TEST_F(FileAdminCore, ItsFileIsAJobWithItsOwnLogAndTheControlsWaitForItsEnd) {
    HeldJobs held(pipeline);
    FileAdmin waiting(held, prompts);
    writeFile(dir / "a.txt", bytePattern(100));
    waiting.setFolder(dir.path());
    waiting.plainSelection = 0;
    waiting.log().add("earlier");
    waiting.encryptSelected();

    // Behind a drop, say: the window's controls wait with its file.
    ASSERT_EQ(held.held.size(), 1u);
    const FileJob& job = held.held[0];
    EXPECT_EQ(job.files, Lines{dir / "a.txt"});
    EXPECT_STREQ(job.wording.preparingToEncrypt, kPreparingForAdministration);
    EXPECT_EQ(job.direction, Direction::Encrypt);
    EXPECT_EQ(job.view, &waiting.log());
    EXPECT_FALSE(waiting.controlsEnabled());
    EXPECT_EQ(waiting.log().lines(), Lines{});
    EXPECT_EQ(dir.list(), Lines{"a.txt"});

    held.runAll();
    EXPECT_TRUE(waiting.controlsEnabled());
    EXPECT_EQ(waiting.log().lines()[1], dir / "a.txt");
    EXPECT_EQ(waiting.log().lines()[2], "Preparing file for encryption");
    EXPECT_EQ(waiting.log().lines()[8], dir.path() + "/");
    EXPECT_EQ(waiting.lokFiles(), Lines{"a.txt.lok"});
    EXPECT_EQ(prompts.calls.size(), 0u);
}

TEST_F(FileAdminCore, FailedFileIsShownAndTheWindowStaysUsable) {
    // An empty .lok file is no cipher output at all; the file that vanished
    // after listing cannot be opened.
    setPhrases("one", "", "", "");
    writeFile(dir / "empty.lok", "");
    writeFile(dir / "gone.txt", "g");
    admin.setFolder(dir.path());
    prompts.answer(MsgResult::Ok).answer(MsgResult::Ok);

    select("empty.lok");
    admin.decryptSelected();
    select("gone.txt");
    ::unlink((dir / "gone.txt").c_str());
    admin.encryptSelected();

    const auto boxes = prompts.callsOf(PromptCall::Message);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, explainError("Invalid file format", true));
    EXPECT_EQ(boxes[0].text.substr(0, 20), "Invalid file format\n");
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Error);
    EXPECT_NE(boxes[1].text.find("gone.txt"), std::string::npos) << boxes[1].text;
    EXPECT_TRUE(admin.controlsEnabled());
    EXPECT_EQ(admin.plainFiles(), Lines{});
    EXPECT_EQ(admin.lokFiles(), Lines{"empty.lok"});
    EXPECT_EQ(dir.list(), Lines{"empty.lok"});
    // The log keeps what was written before the error.
    EXPECT_EQ(admin.log().lines(), (Lines{"File Selected For Encryption", dir / "gone.txt"}));
}

TEST_F(FileAdminCore, ButtonsWithoutASelectionSaySoAndChangeNothing) {
    writeFile(dir / "a.txt", "a");
    writeFile(dir / "b.lok", "b");
    admin.setFolder(dir.path());
    admin.log().add("last operation");
    prompts.answer(MsgResult::Ok).answer(MsgResult::Ok);

    admin.encryptSelected();
    select("b.lok");  // a selection in the other list does not count
    admin.encryptSelected();

    const auto boxes = prompts.callsOf(PromptCall::Message);
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes)
        EXPECT_EQ(box, (PromptCall{PromptCall::Message,
                                   "Select a file in \"Unencrypted Files\" first.",
                                   "File Administration", MsgIcon::Information, MsgButtons::Ok}));
    prompts.answer(MsgResult::Ok);
    admin.lokSelection = -1;
    admin.decryptSelected();
    EXPECT_EQ(prompts.calls.back().text, "Select a file in \"Encrypted Files\" first.");
    EXPECT_EQ(admin.log().lines(), Lines{"last operation"});
    EXPECT_EQ(dir.list(), (Lines{"a.txt", "b.lok"}));
    prompts.expectAllUsed();
}

TEST_F(FileAdminCore, StartsInTheFolderShownLastWhileItExistsElseAtHome) {
    ::mkdir((dir / "home").c_str(), 0700);
    ::mkdir((dir / "kept").c_str(), 0700);
    ScopedEnv home{"HOME", dir / "home"};
    EXPECT_EQ(FileAdmin::startFolder(dir / "kept/"), dir / "kept");
    EXPECT_EQ(FileAdmin::startFolder(""), dir / "home");
    EXPECT_EQ(FileAdmin::startFolder(dir / "gone"), dir / "home");
    writeFile(dir / "file", "f");
    EXPECT_EQ(FileAdmin::startFolder(dir / "file"), dir / "home");
    EXPECT_EQ(FileAdmin::startFolder("relative"), dir / "home");
    ScopedEnv noHome{"HOME", dir / "gone"};
    EXPECT_EQ(FileAdmin::startFolder(""), "/");

    FileAdmin started(jobs, prompts, dir / "kept");
    EXPECT_EQ(started.folder(), dir / "kept");
}

}  // namespace
