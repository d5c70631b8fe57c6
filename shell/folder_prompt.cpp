#include "shell/folder_prompt.h"

#include "shell/paths.h"

namespace qm {

bool FolderPrompt::choose(const std::string& startIn) {
    auto chosen = prompts_.selectFolder(title_, folder_.empty() ? startIn : folder_);
    // An empty answer names no folder; it counts as a cancel.
    if (!chosen || chosen->empty()) return false;
    folder_ = withoutTrailingSlash(std::move(*chosen));
    return true;
}

}  // namespace qm
