#include "shell/folder_prompt.h"

#include "shell/paths.h"

namespace qm {

bool FolderPrompt::choose() {
    auto chosen = prompts_.selectFolder(title_, folder_);
    // An empty answer names no folder; it counts as a cancel.
    if (!chosen || chosen->empty()) return false;
    folder_ = withoutTrailingSlash(std::move(*chosen));
    return true;
}

}  // namespace qm
