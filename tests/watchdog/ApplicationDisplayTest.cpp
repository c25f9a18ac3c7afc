#include <gtest/gtest.h>

#include "platform/FileIO.h"
#include "support/TempHome.h"
#include "watchdog/ApplicationDisplay.h"

namespace olvane {
namespace {

using namespace std::string_literals;

// The application's displays, from its environment as /proc holds it.
TEST(ApplicationDisplay, TheXDisplayAndTheCompositorsSocketByItsPath) {
    test::TempHome home;
    const auto proc = home.root() / "proc";
    auto environ = [&](int pid, const std::string& text) {
        ASSERT_TRUE(platform::ensurePrivateFolder(proc / std::to_string(pid)));
        ASSERT_TRUE(platform::writeFileAtomically(proc / std::to_string(pid) / "environ", text));
    };
    environ(10, "DISPLAY=:1\0XAUTHORITY=/a\0WAYLAND_DISPLAY=wayland-1\0XDG_RUNTIME_DIR=/run/u\0"s);
    environ(11, "WAYLAND_DISPLAY=/tmp/w\0DISPLAY=:0\0"s);
    environ(12, "DISPLAY=:0\0WAYLAND_DISPLAY=wayland-0\0"s);
    environ(13, "WAYLAND_DISPLAY=wayland-0\0"s);

    const auto session = applicationDisplayOf(10, proc);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->display, ":1");
    EXPECT_EQ(session->authority, "/a");
    EXPECT_EQ(session->wayland, "/run/u/wayland-1");
    EXPECT_EQ(applicationDisplayOf(11, proc)->wayland, "/tmp/w");
    // A socket's name without the folder it lies in names none.
    EXPECT_EQ(applicationDisplayOf(12, proc)->wayland, "");
    EXPECT_FALSE(applicationDisplayOf(13, proc));
    EXPECT_FALSE(applicationDisplayOf(14, proc));
}

}  // namespace
}  // namespace olvane
