#pragma once
// One program's worth of state for pipeline tests: files in `dir`, the
// temporary folder in `tmp` (through TMPDIR), scripted prompts, and a log that
// keeps each file's lines apart.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/main_window_state.h"
#include "app/pipeline.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace qm {

// Each Clear starts a new file's log, as the progress window shows it.
class RecordingLog : public TProgressLog {
public:
    void Clear() override { files.emplace_back(); }
    void Add(const std::string& line) override {
        if (files.empty()) ADD_FAILURE() << "line before the log was cleared: " << line;
        else files.back().push_back(line);
    }
    const std::vector<std::string>& Last() const { return files.back(); }
    std::vector<std::vector<std::string>> files;
};

using Lines = std::vector<std::string>;

class PipelineTest : public ::testing::Test {
protected:
    TempDir dir, tmp;
    ScopedEnv tmpdir{"TMPDIR", tmp.path()};
    ScriptedPrompts prompts;
    MainWindowState state{prompts};
    TPipeline pipeline{state};
    RecordingLog log;

    // Passphrases of systems 1 to 4; "" leaves a system off.
    void SetPhrases(const std::string& s1, const std::string& s2, const std::string& s3,
                    const std::string& s4) {
        state.ENBLOWFISH.Caption = s1;
        state.ENDES.Caption = s2;
        state.EN3DES.Caption = s3;
        state.ENDRDL.Caption = s4;
    }
    std::string Folder() const { return dir.path() + "/"; }
    // A folder beside the inputs (a TempDir made now would land in tmp).
    std::string MakeFolder(const std::string& name) {
        ::mkdir((dir / name).c_str(), 0700);
        return dir / name;
    }
    TFileResult Run(const std::string& path,
                    TPipelineCaller caller = TPipelineCaller::DropWindow) {
        return pipeline.ProcessFile(path, log, caller);
    }
};

}  // namespace qm
