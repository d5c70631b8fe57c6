#include "shell/file_manager_actions.h"

#include "shell/file_manager_integration.h"
#include "shell/file_messages.h"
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

Result<> FileManagerActions::install() const {
    const std::string dataHome = xdgDataHome();
    const std::string configHome = xdgConfigHome();
    if (dataHome.empty()) return {translated(kNoDataFolder)};
    if (configHome.empty()) return {translated(kNoConfigFolder)};

    // Everything is built first, so a path the formats cannot carry, or a
    // uca.xml that is not understood, writes nothing.
    std::vector<UserFile> files;
    for (const FileManagerIntegration* fm : kIntegrations) {
        auto own = fm->userFiles(programPath_, dataHome, configHome);
        if (!own) return {own.error};
        files.insert(files.end(), own.value.begin(), own.value.end());
    }
    for (const FileManagerIntegration* fm : kIntegrations) fm->removeEarlierVersions(dataHome);
    // Every file is tried; the first failure is said.
    Result<> result;
    for (const UserFile& f : files) {
        auto written = writeXdgFile(f.path, f.content, f.mode);
        if (result) result = written;
    }
    return result;
}

Result<> FileManagerActions::uninstall() const {
    const std::string dataHome = xdgDataHome();
    const std::string configHome = xdgConfigHome();
    Result<> result;
    for (const FileManagerIntegration* fm : kIntegrations) {
        auto removed = fm->remove(dataHome, configHome);
        if (result) result = removed;
    }
    return result;
}

}  // namespace qm
