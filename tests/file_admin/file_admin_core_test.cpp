// The window's logic without a display: the lists, the run through the
// pipeline, and what a failing file leaves behind.

#include "app/file_admin.h"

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

TEST(FileAdminDrives, RootHomeAndMountedMedia) {
    const std::string mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
        "/dev/sdc1 /run/media/ann/CARD exfat rw 0 0\n"
        "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
        "tmpfs /media tmpfs rw 0 0\n"
        "/dev/sdd1 /mnt/backup ext4 rw 0 0\n"
        "/dev/sde1 /medianet ext4 rw 0 0\n"
        "/dev/sda2 /home ext4 rw 0 0\n";
    const Lines places = browsableMountPoints(mounts, "/home/ann/");
    EXPECT_EQ(places, (Lines{"/", "/home/ann", "/media/ann/USB STICK", "/run/media/ann/CARD"}));
    EXPECT_EQ(browsableMountPoints("", ""), Lines{"/"});

    struct Case {
        const char* folder;
        const char* place;
    };
    for (const Case& c : {Case{"/", "/"}, Case{"/etc", "/"}, Case{"/home/ann", "/home/ann"},
                          Case{"/home/ann/docs", "/home/ann"}, Case{"/home/annex", "/"},
                          Case{"/media/ann/USB STICK/x", "/media/ann/USB STICK"}})
        EXPECT_EQ(placeOf(places, c.folder), c.place) << c.folder;
}

class FileAdminCore : public FileAdminTest {
protected:
    FileAdmin admin{pipeline, prompts};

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

TEST_F(FileAdminCore, RunsAsTheFileAdministrationCallerWithoutTheDropWindowsHooks) {
    int dropHooks = 0;
    pipeline.onFileStart = [&](const std::string&) { ++dropHooks; };
    pipeline.onFileEnd = [&](const FileResult&) { ++dropHooks; };
    std::vector<bool> enabledDuringRun;
    admin.onProgress = [&](std::uint64_t, std::uint64_t) {
        enabledDuringRun.push_back(admin.controlsEnabled());
    };
    writeFile(dir / "a.txt", bytePattern(100));
    admin.setFolder(dir.path());
    select("a.txt");
    admin.encryptSelected();

    EXPECT_EQ(dropHooks, 0);
    ASSERT_FALSE(enabledDuringRun.empty());
    EXPECT_EQ(std::count(enabledDuringRun.begin(), enabledDuringRun.end(), true), 0);
    EXPECT_TRUE(admin.controlsEnabled());
    EXPECT_EQ(admin.log().lines()[1], dir / "a.txt");
    EXPECT_EQ(admin.log().lines()[2], "Preparing file for encryption");
    EXPECT_EQ(admin.log().lines()[8], dir.path() + "/");
    EXPECT_EQ(admin.lokFiles(), Lines{"a.txt.lok"});

    // The drop target's hooks are back for the next drop.
    struct NullLog : ProgressLog {
        void clear() override {}
        void add(const std::string&) override {}
    } log;
    pipeline.processFile(dir / "a.txt.lok", log, PipelineCaller::DropWindow);
    EXPECT_EQ(dropHooks, 2);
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
    EXPECT_EQ(boxes[0].text, "Invalid file format");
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

TEST_F(FileAdminCore, ClickDuringAnotherRunChangesNothing) {
    writeFile(dir / "a.txt", "a");
    writeFile(dir / "b.txt", "b");
    admin.setFolder(dir.path());
    select("b.txt");
    admin.log().add("earlier");
    prompts.answer(MsgResult::Ok);

    // A drop is on its way when the window's button is pressed.
    bool clicked = false;
    pipeline.onProgress = [&](std::uint64_t, std::uint64_t) {
        if (clicked) return;
        clicked = true;
        admin.encryptSelected();
    };
    struct NullLog : ProgressLog {
        void clear() override {}
        void add(const std::string&) override {}
    } log;
    pipeline.processFile(dir / "a.txt", log, PipelineCaller::DropWindow);

    ASSERT_EQ(prompts.callsOf(PromptCall::Message).size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, PipelineBusy().what());
    EXPECT_EQ(admin.log().lines(), Lines{"earlier"});
    EXPECT_TRUE(admin.controlsEnabled());
    EXPECT_EQ(dir.list(), (Lines{"a.txt", "a.txt.lok", "b.txt"}));
}

}  // namespace
