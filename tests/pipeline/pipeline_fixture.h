#pragma once
// One program's worth of state for pipeline tests: files in `dir`, the
// temporary folder in `tmp` (through TMPDIR), scripted prompts, and a log that
// keeps each file's lines apart.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "app/pipeline.h"
#include "settings/settings.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace qm {

using Lines = std::vector<std::string>;

class PipelineTest : public ::testing::Test {
protected:
    TempDir dir, tmp, data;
    ScopedEnv tmpdir{"TMPDIR", tmp.path()};
    // Replaced results and decrypted originals go to this trash.
    ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
    ScriptedPrompts prompts;
    // With no passphrase at all a run is refused; tests that do not care
    // which systems run get one.
    Settings settings = withPhrases({"", "", "", "fixture phrase"});
    FilePipeline pipeline{settings, prompts};

    static Settings withPhrases(std::array<std::string, 4> phrases) {
        Settings s;
        s.passphrases = std::move(phrases);
        return s;
    }
    RecordingLog log;

    // Passphrases of systems 1 to 4; "" leaves a system off.
    void setPhrases(const std::string& s1, const std::string& s2, const std::string& s3,
                    const std::string& s4) {
        settings.passphrases = {s1, s2, s3, s4};
    }
    std::string folder() const { return dir.path() + "/"; }
    // A folder beside the inputs (a TempDir made now would land in tmp).
    std::string makeFolder(const std::string& name) {
        ::mkdir((dir / name).c_str(), 0700);
        return dir / name;
    }
    FileResult run(const std::string& path, const RunWording& wording = {}) {
        return pipeline.processFile(path, log, wording);
    }
    std::vector<FileResult> drop(const std::vector<std::string>& paths) {
        return pipeline.processList(paths, log);
    }
};

}  // namespace qm
