#include "shell/browse_folder.h"

namespace qm {

bool TJvBrowseFolder::Execute() {
    auto chosen = prompts_.selectFolder(Title, Directory);
    // An empty answer names no folder; it counts as a cancel.
    if (!chosen || chosen->empty()) return false;
    std::string folder = std::move(*chosen);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    Directory = folder;
    auto slash = folder.rfind('/');
    DisplayName = slash == std::string::npos || folder == "/" ? folder : folder.substr(slash + 1);
    return true;
}

}  // namespace qm
