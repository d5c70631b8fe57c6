#include "app/session_environment.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

TEST(SessionEnvironment, WaylandSessionsRunThroughXWaylandUnlessTheUserChose) {
    struct Case {
        SessionEnvironment env;
        std::string want;
    } cases[] = {
        {{"", "wayland-0", ":0", "wayland"}, "xcb"},
        {{"", "", ":0", "wayland"}, "xcb"},
        {{"", "wayland-0", "", "wayland"}, ""},           // no XWayland: Qt's own choice
        {{"wayland", "wayland-0", ":0", "wayland"}, ""},  // the user's choice stands
        {{"", "", ":0", "x11"}, ""},
        {{"", "", "", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseQtPlatform(c.env), c.want)
            << c.env.qtQpaPlatform << "|" << c.env.waylandDisplay << "|" << c.env.display;
}

}  // namespace
