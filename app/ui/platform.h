#pragma once
// Where the desktop program draws. A Wayland session does not let a window
// keep itself on top or place itself, which the drop window needs; through
// XWayland (the xcb platform) both work. No Qt here: the choice is made
// before Qt starts.

#include <string>

namespace qm {

struct TSessionEnvironment {
    std::string QtQpaPlatform;   // QT_QPA_PLATFORM: the user's own choice
    std::string WaylandDisplay;  // WAYLAND_DISPLAY
    std::string Display;         // DISPLAY: set when XWayland runs
    std::string SessionType;     // XDG_SESSION_TYPE
};

TSessionEnvironment CurrentSessionEnvironment();

// The platform to ask Qt for, or empty to leave Qt's own choice.
std::string ChooseQtPlatform(const TSessionEnvironment& env);

}  // namespace qm
