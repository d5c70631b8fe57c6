#pragma once
// The folder prompt. One instance serves every caller, so it remembers the
// folder chosen last for the whole run and opens there next time.

#include <string>

#include "shell/prompts.h"

namespace qm {

class TJvBrowseFolder {
public:
    explicit TJvBrowseFolder(Prompts& prompts) : prompts_(prompts) {}

    std::string Title;
    // In: the folder preselected when the prompt opens (none if empty).
    // Out: the folder chosen, without a trailing separator. A cancel keeps it.
    std::string Directory;
    // Out: the last component of the folder chosen.
    std::string DisplayName;

    // True when a folder was chosen, false when the prompt was cancelled.
    bool Execute();

private:
    Prompts& prompts_;
};

}  // namespace qm
