#include "app/ui/platform.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

TEST(PlatformTest, WaylandSessionsRunThroughXWaylandUnlessTheUserChose) {
    struct Case {
        TSessionEnvironment env;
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
        EXPECT_EQ(ChooseQtPlatform(c.env), c.want)
            << c.env.QtQpaPlatform << "|" << c.env.WaylandDisplay << "|" << c.env.Display;
}

}  // namespace
