#include "app/ui/platform.h"

#include <cstdlib>

namespace qm {

namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

TSessionEnvironment CurrentSessionEnvironment() {
    return {Env("QT_QPA_PLATFORM"), Env("WAYLAND_DISPLAY"), Env("DISPLAY"),
            Env("XDG_SESSION_TYPE")};
}

std::string ChooseQtPlatform(const TSessionEnvironment& env) {
    if (!env.QtQpaPlatform.empty()) return {};
    const bool wayland = !env.WaylandDisplay.empty() || env.SessionType == "wayland";
    if (wayland && !env.Display.empty()) return "xcb";
    return {};
}

}  // namespace qm
