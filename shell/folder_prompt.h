#pragma once
// The folder prompt. One instance serves every caller, so it remembers the
// folder chosen last for the whole run and opens there next time.

#include <string>

#include "shell/prompts.h"

namespace qm {

class FolderPrompt {
public:
    FolderPrompt(Prompts& prompts, std::string title)
        : prompts_(prompts), title_(std::move(title)) {}

    // Opens the prompt at the folder chosen last; before the first choice at
    // `startIn` (the folder of the file the result is for), rather than
    // wherever the program happens to run. True when a folder was chosen; a
    // cancel keeps the last choice.
    bool choose(const std::string& startIn = {});

    // The folder chosen last, without a trailing separator.
    const std::string& folder() const { return folder_; }

private:
    Prompts& prompts_;
    std::string title_;
    std::string folder_;
};

}  // namespace qm
