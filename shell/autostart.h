#pragma once
// Start with the session: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/Quillmark.desktop whose command is the program
// path alone.

#include <string>

#include "shell/paths.h"

namespace qm {

class Autostart {
public:
    // programPath: what the entry starts.
    explicit Autostart(std::string programPath = executablePath())
        : programPath_(std::move(programPath)) {}

    // Where the entry lives; empty when there is no config folder.
    static std::string entryPath();

    // True when an entry exists, whatever program it names.
    bool isRegistered() const;

    // Writes the entry when none exists -> true. An existing one, even for
    // another program path, stays (false), as it does on an error.
    bool registerEntry() const;

    // Deletes an existing entry -> true; false when there was none.
    bool unregisterEntry() const;

private:
    std::string programPath_;
};

}  // namespace qm
