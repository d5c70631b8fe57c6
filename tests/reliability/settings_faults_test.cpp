// The settings file against a full disk and against other users, through the
// real lok: a seal that cannot write says so and leaves a file the next start
// reads; the settings never live in a folder others can write; nothing is
// written through a name someone planted beside them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/ini_document.h"
#include "tests/reliability/harness.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace fs = std::filesystem;

namespace {

using rel::lok;

constexpr uid_t kOtherUser = 65534;  // nobody

// Plain settings of exactly one 4 KiB page: their sealed form needs two.
std::string onePageSettings() {
    Settings settings;
    settings.passphrases[3] = "the passphrase";
    settings.firstRun = false;
    IniDocument ini;
    writeSettings(settings, ini);
    const std::string body = ini.content();
    return "; " + std::string(4096 - body.size() - 4, 'p') + "\r\n" + body;
}

// The settings variables of lok's environment: none, so the folder is found.
rel::Env settingsEnv(const std::string& xdgConfig) {
    return {{kConfigDirVariable, std::nullopt},
            {kSettingsPassphraseVariable, std::nullopt},
            {"XDG_CONFIG_HOME", xdgConfig}};
}

// ---- A seal that cannot write ------------------------------------------------

struct SealFault {
    const char* name;
    bool fullDisk;  // else a file-size limit stands in for it
};

class SealCannotWrite : public ::testing::TestWithParam<SealFault> {
protected:
    TempDir dir;
};

TEST_P(SealCannotWrite, FailsWithUnableToWriteAndLeavesAFileTheNextStartReads) {
    const SealFault c = GetParam();
    if (c.fullDisk && !rel::canMount()) GTEST_SKIP() << rel::kNoMount;
    const std::string config = dir / "config";
    fs::create_directory(config);
    const std::string ini = config + "/quillmark.ini";
    const rel::Env env = settingsEnv(dir / "xdg");

    rel::inChild([&] {
        if (c.fullDisk) {
            ASSERT_TRUE(rel::privateMounts());
            ASSERT_TRUE(rel::mountTmpfs(config, 64 << 10));
        }
        writeFile(ini, onePageSettings());
        ASSERT_EQ(lok({"settings", "unseal", "--config", config}, env).status, 0);
        const std::string plain = readFile(ini);
        rel::ProcessResult r;
        if (c.fullDisk) {
            // One page left: the plain file can be saved again, its sealed
            // form cannot be written.
            struct statvfs st {};
            ASSERT_EQ(::statvfs(config.c_str(), &st), 0);
            writeFile(config + "/filler", std::string(st.f_bavail * st.f_frsize - 4096, 'f'));
            r = lok({"settings", "seal", "--config", config}, env);
        } else {
            FileSizeLimit full(plain.size());  // sealed bytes are always longer
            r = lok({"settings", "seal", "--config", config}, env);
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "lok: Unable to write to " + config + "/quillmark.cfg\n");
        EXPECT_EQ(readFile(ini), plain) << "the settings file claims a seal";
        EXPECT_EQ(rel::hidden(config), std::vector<std::string>{});
        if (c.fullDisk) ::unlink((config + "/filler").c_str());
        const auto shown = lok({"settings", "show", "--reveal", "--config", config}, env);
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_NE(shown.out.find("ENDRDL.Caption=the passphrase\n"), std::string::npos);
    });
}

INSTANTIATE_TEST_SUITE_P(Reliability, SealCannotWrite,
                         ::testing::Values(SealFault{"FileSizeLimit", false},
                                           SealFault{"FullDisk", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The program's folder ----------------------------------------------------

struct ProgramFolder {
    const char* name;
    mode_t mode;
    bool otherOwner;
    bool holdsSettings;
};

class ProgramFolderTest : public ::testing::TestWithParam<ProgramFolder> {
protected:
    TempDir dir;
};

TEST_P(ProgramFolderTest, HoldsTheSettingsOnlyWhenOnlyTheUserMayWriteIt) {
    const ProgramFolder c = GetParam();
    if (c.otherOwner && ::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    const std::string bin = dir / "bin";
    fs::create_directory(bin);
    fs::copy_file(rel::kLok, bin + "/lok");
    // Planted: a settings file that would skip the first-run setup.
    writeFile(bin + "/quillmark.ini", "[Set]\r\nfirstrun.Checked=False\r\n");
    ASSERT_EQ(::chmod(bin.c_str(), c.mode), 0);
    if (c.otherOwner) {
        ASSERT_EQ(::chown(bin.c_str(), kOtherUser, kOtherUser), 0);
    }

    const auto r = rel::run({bin + "/lok", "settings", "show"}, settingsEnv(dir / "xdg"));
    if (c.holdsSettings) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("firstrun.Checked=False"), 0u) << r.out;
    } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "lok: No settings file in " + dir / "xdg/quillmark" + "\n");
        EXPECT_FALSE(pathExists(dir / "xdg/quillmark")) << "reading the settings creates nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, ProgramFolderTest,
    ::testing::Values(ProgramFolder{"OwnPrivate", 0700, false, true},
                      ProgramFolder{"OwnReadableByAll", 0755, false, true},
                      ProgramFolder{"GroupWritable", 0775, false, false},
                      ProgramFolder{"OthersWritable", 0757, false, false},
                      ProgramFolder{"SharedLikeTmp", 01777, false, false},
                      ProgramFolder{"AnotherUsers", 0755, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Names planted beside the settings ------------------------------------------

struct PlantedCopy {
    const char* name;
    bool link;  // else another user's file, open to all
};

class PlantedWorkingCopy : public ::testing::TestWithParam<PlantedCopy> {
protected:
    TempDir dir;
};

TEST_P(PlantedWorkingCopy, IsReplacedByAPrivateFileNeverWrittenThrough) {
    const PlantedCopy c = GetParam();
    if (!c.link && ::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
    const std::string config = dir / "config";
    fs::create_directory(config);
    const std::string cfg = config + "/quillmark.cfg";
    const rel::Env env = settingsEnv(dir / "xdg");
    // Sealed, as a run leaves them: the unseal writes plaintext.
    writeFile(config + "/quillmark.ini", onePageSettings());
    ASSERT_EQ(lok({"settings", "seal", "--config", config}, env).status, 0);
    ::unlink(cfg.c_str());
    const std::string outside = dir / "outside";
    writeFile(outside, "someone else's file");
    ::chmod(outside.c_str(), 0666);
    if (c.link) {
        ASSERT_EQ(::symlink(outside.c_str(), cfg.c_str()), 0);
    } else {
        writeFile(cfg, "someone else's file");
        ASSERT_EQ(::chmod(cfg.c_str(), 0666), 0);
        ASSERT_EQ(::chown(cfg.c_str(), kOtherUser, kOtherUser), 0);
    }

    for (const char* action : {"unseal", "seal"}) {
        SCOPED_TRACE(action);
        const auto r = lok({"settings", action, "--config", config}, env);
        EXPECT_EQ(r.status, 0) << r.err;
        struct stat st {};
        ASSERT_EQ(::lstat(cfg.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(readFile(outside), "someone else's file");
    }
}

INSTANTIATE_TEST_SUITE_P(Reliability, PlantedWorkingCopy,
                         ::testing::Values(PlantedCopy{"LinkToAnotherFile", true},
                                           PlantedCopy{"AnotherUsersFile", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
