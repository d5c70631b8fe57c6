#pragma once
// The file-type association: "*.lok" files (any letter case) become a MIME
// type of ours, opened by the program with the file as its first argument.
// Written per user: a shared-mime-info package under
// $XDG_DATA_HOME/mime/packages/, a desktop entry under
// $XDG_DATA_HOME/applications/ and the default line in
// $XDG_CONFIG_HOME/mimeapps.list; the database tools run when present.

#include <string>

namespace qm {

enum TacShellExtAccessMode { amReadOnly, amReadWrite };

class TacExtAssociation {
public:
    // Properties of the current association. The program leaves them unset;
    // a non-empty MIMEType replaces the MIME type derived from the type name.
    TacShellExtAccessMode AccessMode = amReadWrite;
    std::string DefCommandName;
    std::string EXTENSION;
    std::string ExecutableFile;
    std::string ExtDescription;
    std::string FileDescription;
    std::string ParamString;
    std::string MIMEType;
    std::string IconFile;
    int IconIndex = 0;

    // extension as ".LOK"; typeText is the description shown for the type,
    // typeKeyName names the type (entries are named after it; empty becomes
    // extension + "file"); paramText "%1" stands for the opened file. An
    // empty extension does nothing. True when every entry was written.
    bool Associate(const std::string& extension, const std::string& programPath, int iconIndex,
                   const std::string& iconFile, const std::string& typeText,
                   const std::string& typeKeyName, const std::string& paramText);

    // Removes exactly what Associate wrote for the extension (package, desktop
    // entry, default line); entries of other programs stay.
    void Unassociate(const std::string& extension);

    // The MIME type and desktop entry file name Associate uses for a type name.
    static std::string MimeTypeFor(const std::string& typeKeyName);
    static std::string DesktopIdFor(const std::string& typeKeyName);
};

// The values the program associates with.
inline constexpr const char* kLokExtension = ".LOK";
inline constexpr const char* kLokFileType = "Quillmark Encrypted File";
inline constexpr const char* kLokParam = "%1";

}  // namespace qm
