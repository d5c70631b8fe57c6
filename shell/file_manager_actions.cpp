#include "shell/file_manager_actions.h"

#include "shell/file_manager_integration.h"
#include "shell/file_ops.h"
#include "shell/folders.h"

namespace qm {

namespace {

// Every file manager Quillmark enters its menu items into.
const FileManagerIntegration* const kIntegrations[] = {
    &dolphinIntegration(), &nemoIntegration(), &nautilusIntegration(), &thunarIntegration()};

}  // namespace

std::vector<ActionFile> FileManagerActions::systemFiles() const {
    std::vector<ActionFile> files;
    for (const FileManagerIntegration* fm : kIntegrations) {
        auto own = fm->systemFiles(programPath_);
        if (!own) return {};
        files.insert(files.end(), own->begin(), own->end());
    }
    return files;
}

bool FileManagerActions::install() const {
    const std::string dataHome = xdgDataHome();
    const std::string configHome = xdgConfigHome();
    if (dataHome.empty() || configHome.empty()) return false;

    // Everything is built first, so a path the formats cannot carry, or a
    // uca.xml that is not understood, writes nothing.
    std::vector<UserFile> files;
    for (const FileManagerIntegration* fm : kIntegrations) {
        auto own = fm->userFiles(programPath_, dataHome, configHome);
        if (!own) return false;
        files.insert(files.end(), own->begin(), own->end());
    }
    for (const FileManagerIntegration* fm : kIntegrations) fm->removeEarlierVersions(dataHome);
    bool ok = true;
    for (const UserFile& f : files) ok = writeXdgFile(f.path, f.content, f.mode) && ok;
    return ok;
}

void FileManagerActions::uninstall() const {
    const std::string dataHome = xdgDataHome();
    const std::string configHome = xdgConfigHome();
    for (const FileManagerIntegration* fm : kIntegrations) fm->remove(dataHome, configHome);
}

}  // namespace qm
