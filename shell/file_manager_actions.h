#pragma once
// Entries in the right-click menu of the common file managers. Each starts
// the program with --drop (Nemo: --drop-uris) and the selected files, which
// hands them to the running copy as one drop; there, as on the drop target,
// a .lok file is decrypted and any other file encrypted. So an entry says
// what it does for every file it can be offered on:
//   Dolphin   "Encrypt with Quillmark" on any file but .lok files (its
//             service menus can exclude a type), "Decrypt with Quillmark" on
//             .lok files
//   Nemo, Thunar  "Encrypt or decrypt with Quillmark" on any file (neither
//             can leave a type or pattern out), "Decrypt with Quillmark" on
//             .lok files
//   Nautilus  one script, "Encrypt or decrypt with Quillmark": its scripts
//             are offered on every selection
//
// Per user, written and removed with the .lok association:
//   Dolphin   $XDG_DATA_HOME/kio/servicemenus/quillmark-{encrypt,decrypt}.desktop
//   Nautilus  $XDG_DATA_HOME/nautilus/scripts/Encrypt or decrypt with Quillmark
//   Nemo      $XDG_DATA_HOME/nemo/actions/quillmark-{encrypt,decrypt}.nemo_action
//   Thunar    two actions in $XDG_CONFIG_HOME/Thunar/uca.xml, the user's own kept
// The package installs the Dolphin and Nemo files system-wide (systemFiles);
// Nautilus has no system folder for scripts, Thunar one file for all actions.

#include <string>
#include <vector>

#include "shell/paths.h"
#include "shell/result.h"

namespace qm {

inline constexpr const char* kEncryptActionName = "Encrypt with Quillmark";
inline constexpr const char* kDecryptActionName = "Decrypt with Quillmark";
inline constexpr const char* kEitherActionName = "Encrypt or decrypt with Quillmark";

// One file of the actions: where it goes below a data folder (share/ or
// $XDG_DATA_HOME), what it holds, and its permission bits.
struct ActionFile {
    std::string path;
    std::string content;
    unsigned mode = 0644;
};

class FileManagerActions {
public:
    // programPath: what the entries start.
    explicit FileManagerActions(std::string programPath = executablePath())
        : programPath_(std::move(programPath)) {}

    // The Dolphin service menus and Nemo actions, as the package installs
    // them. Empty when the program path cannot be written into them (not
    // UTF-8, a control character, or "%", which Nemo cannot escape).
    std::vector<ActionFile> systemFiles() const;

    // Writes every file manager's entries for the user. A Nemo action the
    // system folders already hold is not written again (Nemo would list it
    // twice). A program path the files cannot carry, or a uca.xml that
    // cannot be read or understood, writes nothing; the result says why, as
    // it says the first file that could not be written.
    Result<> install() const;

    // Removes what install writes (and the Nautilus scripts of earlier
    // versions): the files that carry its mark and the Thunar actions with
    // its ids. Everything else stays as it is. The result says the first
    // thing that could not be removed.
    Result<> uninstall() const;

private:
    std::string programPath_;
};

}  // namespace qm
