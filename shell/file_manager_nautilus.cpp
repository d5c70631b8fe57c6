#include <unistd.h>

#include "shell/file_manager_integration.h"
#include "shell/file_messages.h"
#include "shell/paths.h"

namespace qm {

namespace {

// Nautilus offers every script on every selection: one, named for both ways.
const std::string kNautilusPath = std::string("nautilus/scripts/") + kEitherActionName;
constexpr Way kNautilusMark = Way::Encrypt;
// The two scripts of earlier versions, removed where they carry our mark.
std::string oldNautilusPath(Way way) { return std::string("nautilus/scripts/") + actionName(way); }

// Nautilus runs a script with the selected files as its arguments.
std::string nautilusScript(const std::string& program) {
    return "#!/bin/sh\n"
           "# " + std::string(kEitherActionName) + ": hands the selected files to Quillmark as one drop.\n"
           "# " + markLine(kNautilusMark) + "\n"
           "exec " + shellQuote(program) + " --drop \"$@\"\n";
}

class Nautilus : public FileManagerIntegration {
public:
    Result<std::vector<UserFile>> userFiles(const std::string& program, const std::string& dataHome,
                                            const std::string&) const override {
        return {{{joinPath(dataHome, kNautilusPath), nautilusScript(program), 0755}}};
    }

    // An old script that stays is no reason to stop: the new one is written.
    void removeEarlierVersions(const std::string& dataHome) const override {
        for (Way way : kWays) (void)removeIfMarked(joinPath(dataHome, oldNautilusPath(way)), way);
    }

    Result<> remove(const std::string& dataHome, const std::string&) const override {
        if (dataHome.empty()) return {translated(kNoDataFolder)};
        Result<> result = removeIfMarked(joinPath(dataHome, kNautilusPath), kNautilusMark);
        for (Way way : kWays) {
            auto removed = removeIfMarked(joinPath(dataHome, oldNautilusPath(way)), way);
            if (result) result = removed;
        }
        return result;
    }
};

}  // namespace

const FileManagerIntegration& nautilusIntegration() {
    static const Nautilus nautilus;
    return nautilus;
}

}  // namespace qm
