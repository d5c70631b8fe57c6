#pragma once
// The file-type association: "*.lok" files (any letter case) become a MIME
// type of ours, opened by the program with the file as its first argument.
// Written per user: a shared-mime-info package under
// $XDG_DATA_HOME/mime/packages/, a desktop entry under
// $XDG_DATA_HOME/applications/ and the default line in
// $XDG_CONFIG_HOME/mimeapps.list; the database tools run when present.

#include <string>

#include "shell/file_ops.h"
#include "shell/paths.h"

namespace qm {

// The description the type is shown with, and the names derived from it.
inline constexpr const char* kLokFileType = "Quillmark Encrypted File";
inline constexpr const char* kLokMimeType = "application/x-quillmark-encrypted-file";
inline constexpr const char* kLokDesktopId = "quillmark-encrypted-file.desktop";

class LokAssociation {
public:
    // programPath: what the association starts.
    explicit LokAssociation(std::string programPath = executablePath())
        : programPath_(std::move(programPath)) {}

    // Writes the package, the desktop entry and the default line; the error
    // says why when one was not written. Nothing is written when the program
    // path cannot be started from a desktop entry (not UTF-8, or holding a
    // "%", which GLib's launcher never finds), or when mimeapps.list exists
    // but cannot be read: its other lines would be lost.
    Result<> associate() const;

    // Removes what associate writes, found by the mark it leaves in its
    // files, whatever program path it was written for; entries of other
    // programs stay. An unreadable mimeapps.list stops it before anything
    // is removed.
    Result<> unassociate() const;

private:
    std::string programPath_;
};

}  // namespace qm
