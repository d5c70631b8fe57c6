#pragma once
// Start with the session: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/Quillmark.desktop whose command is the program
// path alone.

#include <string>

#include "shell/paths.h"
#include "shell/result.h"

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

    // Writes the entry when none exists (value true). An existing one, even
    // for another program path, stays (value false). On failure nothing is
    // written and the result says why.
    Result<bool> registerEntry() const;

    // Deletes an existing entry (value true); value false when there was
    // none. A failure says why.
    Result<bool> unregisterEntry() const;

private:
    std::string programPath_;
};

}  // namespace qm
