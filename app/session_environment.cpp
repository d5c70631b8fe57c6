#include "app/session_environment.h"

#include <cstdlib>

namespace qm {

namespace {
std::string environmentVariable(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

SessionEnvironment currentSessionEnvironment() {
    return {environmentVariable("QT_QPA_PLATFORM"), environmentVariable("WAYLAND_DISPLAY"),
            environmentVariable("DISPLAY"), environmentVariable("XDG_SESSION_TYPE")};
}

std::string chooseQtPlatform(const SessionEnvironment& env) {
    if (!env.qtQpaPlatform.empty()) return {};
    const bool wayland = !env.waylandDisplay.empty() || env.sessionType == "wayland";
    if (wayland && !env.display.empty()) return "xcb";
    return {};
}

}  // namespace qm
