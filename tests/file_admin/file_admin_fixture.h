#pragma once
// A folder to administer, the temporary folder through TMPDIR, scripted
// prompts, and the program's state and pipeline. The process's current
// folder is put back afterwards, since the file list moves it.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/file_jobs.h"
#include "app/pipeline.h"
#include "settings/settings.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace qm {

using Lines = std::vector<std::string>;

// REPORT.LOK and friends: the extension test, hidden files, folders and
// things that are not ordinary files.
inline void makeMixedFolder(const TempDir& dir) {
    for (const char* name : {"REPORT.LOK", "a.Lok", "notes.lok.txt", "a.lokx", "noext", "b.txt",
                             "Zeta.lok", ".hidden", ".hidden.lok"})
        writeFile(dir / name, std::string("x"));
    ::mkdir((dir / "sub").c_str(), 0700);
    ::mkdir((dir / "folder.lok").c_str(), 0700);
    EXPECT_EQ(::symlink("b.txt", (dir / "link.txt").c_str()), 0);
    EXPECT_EQ(::symlink("missing", (dir / "dangling.lok").c_str()), 0);
    ::mkfifo((dir / "pipe.lok").c_str(), 0600);
}

// Scripted prompts that let a test look around when the folder prompt comes
// up in the middle of a run.
class HookedPrompts : public ScriptedPrompts {
public:
    std::function<void()> onFolder;
    std::optional<std::string> selectFolder(const std::string& title, const std::string& pre) override {
        if (onFolder) onFolder();
        return ScriptedPrompts::selectFolder(title, pre);
    }
};

class FileAdminTest : public ::testing::Test {
protected:
    FileAdminTest() {
        char buf[4096];
        if (::getcwd(buf, sizeof buf)) cwd_ = buf;
    }
    ~FileAdminTest() override {
        if (!cwd_.empty() && ::chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << cwd_;
    }

    void setPhrases(const std::string& s1, const std::string& s2, const std::string& s3,
                    const std::string& s4) {
        settings.passphrases = {s1, s2, s3, s4};
    }

    std::string cwd_;
    TempDir dir, tmp, out, scratchHome;
    ScopedEnv tmpdir{"TMPDIR", tmp.path()};
    // A result that replaces a file sends that file to the trash: a scratch one.
    ScopedEnv homeEnv{"HOME", scratchHome.path()};
    ScopedEnv dataHome{"XDG_DATA_HOME", scratchHome / "data"};
    HookedPrompts prompts;
    // Without any passphrase a run is refused; tests that do not care which
    // systems run get one.
    Settings settings = [] {
        Settings s;
        s.passphrases[3] = "fixture phrase";
        return s;
    }();
    FilePipeline pipeline{settings, prompts};
    InlineFileJobs jobs{pipeline};
};

}  // namespace qm
