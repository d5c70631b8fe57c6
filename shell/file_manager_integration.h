#pragma once
// What each file manager's integration answers to (one unit per file
// manager: Dolphin, Nemo, Nautilus, Thunar), and the words they share.
// FileManagerActions runs them as a list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/file_manager_actions.h"
#include "shell/result.h"

namespace qm {

enum class Way { Encrypt, Decrypt };
inline constexpr Way kWays[] = {Way::Encrypt, Way::Decrypt};

const char* wayWord(Way way);
// Dolphin's entries: the encrypt one is never offered on a .lok file.
const char* actionName(Way way);
// Where an entry is also offered on .lok files, which it then decrypts, its
// name says both.
const char* inclusiveName(Way way);
const char* description(Way way);
// Marks our files, so removal never touches a file of the user's that happens
// to have the same name.
std::string markLine(Way way);
// True when the file at path holds markLine(way) as a line of its own.
bool hasMarkLine(const std::string& path, Way way);
// Deletes the file at path when it holds markLine(way); a file that is
// not there or not ours is no failure.
Result<> removeIfMarked(const std::string& path, Way way);
// One word for /bin/sh and for GLib's command-line parser alike.
std::string shellQuote(std::string_view text);
// The permission bits of the file at path, or fallback when there is none.
unsigned modeOr(const std::string& path, unsigned fallback);

// A file of the user's to write, at its full path.
struct UserFile {
    std::string path;
    std::string content;
    unsigned mode = 0644;
};

class FileManagerIntegration {
public:
    virtual ~FileManagerIntegration() = default;

    // What the package installs below share/ for this file manager (none
    // where it has no system folder); nullopt when the program path cannot
    // be written into them.
    virtual std::optional<std::vector<ActionFile>> systemFiles(const std::string& program) const {
        (void)program;
        return std::vector<ActionFile>{};
    }

    // The user's files, all built before anything is written; a failure
    // (the program path cannot be carried, a file of the user's that must be
    // merged into cannot be read or understood) says why.
    virtual Result<std::vector<UserFile>> userFiles(const std::string& program,
                                                    const std::string& dataHome,
                                                    const std::string& configHome) const = 0;

    // Just before userFiles are written: what earlier versions left.
    virtual void removeEarlierVersions(const std::string& dataHome) const { (void)dataHome; }

    // Takes out what userFiles wrote, and nothing of the user's; the result
    // says the first thing that could not be taken out.
    virtual Result<> remove(const std::string& dataHome, const std::string& configHome) const = 0;
};

const FileManagerIntegration& dolphinIntegration();
const FileManagerIntegration& nemoIntegration();
const FileManagerIntegration& nautilusIntegration();
const FileManagerIntegration& thunarIntegration();

}  // namespace qm
