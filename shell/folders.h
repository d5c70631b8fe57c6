#pragma once
// The user's well-known folders.

#include <string>

namespace qm {

// The desktop folder: XDG_DESKTOP_DIR of user-dirs.dirs (under
// $XDG_CONFIG_HOME), else ~/Desktop; ends with "/". Empty when there is no
// home folder to find it by.
std::string desktopFolder();

// The user's home folder: $HOME when absolute, else the password database;
// empty when neither names one.
std::string homeFolder();

// Base Directory folders, without a trailing slash: $XDG_DATA_HOME and
// $XDG_CONFIG_HOME when set to an absolute path, else $HOME/.local/share and
// $HOME/.config. Empty when neither can be found.
std::string xdgDataHome();
std::string xdgConfigHome();

}  // namespace qm
