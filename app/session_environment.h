#pragma once
// Where the desktop program draws. A Wayland session does not let a window
// keep itself on top or place itself, which the drop window needs; through
// XWayland (the xcb platform) both work. The choice is made before Qt starts.

#include <string>

namespace qm {

struct SessionEnvironment {
    std::string qtQpaPlatform;   // QT_QPA_PLATFORM: the user's own choice
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string display;         // DISPLAY: set when XWayland runs
    std::string sessionType;     // XDG_SESSION_TYPE
};

SessionEnvironment currentSessionEnvironment();

// The platform to ask Qt for, or empty to leave Qt's own choice.
std::string chooseQtPlatform(const SessionEnvironment& env);

}  // namespace qm
