#include <gtest/gtest.h>

#include "platform/FileIO.h"
#include "platform/linux/sway/SwayTree.h"

namespace olvane::platform::os {
namespace {

// Sway 1.7's reply to get_tree (its members that say nothing of the windows left out): an xterm
// tiled on workspace 1, a native window floating over it, another native one on workspace 2.
std::string recordedTree() {
    return readWholeFile(OLVANE_SOURCE_DIR "/tests/platform/linux/sway/sway-1.7-tree.json")
        .value_or("");
}

TEST(SwayTree, WindowsFrontToBackWithTheirAreasNamesAndFocus) {
    ComposedText error;
    const auto report = reportOfSwayTree(recordedTree(), error);
    ASSERT_TRUE(report) << error.text();
    ASSERT_EQ(report->windows.size(), 3u);
    const auto& floating = report->windows[0];
    const auto& xterm = report->windows[1];
    const auto& hidden = report->windows[2];

    EXPECT_EQ(floating.id, "5");
    EXPECT_EQ(floating.x11, 0u);
    EXPECT_EQ(floating.pid, 6073);
    EXPECT_EQ(floating.names.windowClass, "native-window.py");
    EXPECT_EQ(floating.client, (Rect{102, 125, 396, 273}));
    // Its title bar, right above its container, is of its frame.
    EXPECT_EQ(floating.frame, (Rect{100, 100, 400, 300}));
    EXPECT_TRUE(floating.shown);

    EXPECT_EQ(xterm.x11, 4194316u);
    EXPECT_EQ(xterm.names.windowClass, "XTerm");
    EXPECT_EQ(xterm.names.instance, "xterm");
    EXPECT_EQ(xterm.client, (Rect{2, 25, 1276, 773}));

    EXPECT_EQ(hidden.id, "8");
    EXPECT_FALSE(hidden.shown);
    EXPECT_EQ(report->focus, "6");
}

TEST(SwayTree, AFullScreenWindowComesFirstAndAWindowWithoutAnIdIsLeftOut) {
    const auto view = [](int id, int fullScreen) {
        return R"({"id": )" + std::to_string(id) +
               R"(, "pid": 10, "app_id": "a", "shell": )"
               R"("xdg_shell", "visible": true, "fullscreen_mode": )" +
               std::to_string(fullScreen) +
               R"(, "rect": {"x": 0, "y": 0, "width": 100, "height": 100}, "window_rect": )"
               R"({"x": 0, "y": 0, "width": 100, "height": 100}, "nodes": []})";
    };
    const std::string tree =
        R"({"nodes": [{"name": "OUT", "current_workspace": "1", "nodes": [{"name": "1", "nodes": [)" +
        view(1, 0) + ", " + view(2, 1) + R"(, {"pid": 3, "shell": "xdg_shell"}]}]}]})";
    ComposedText error;
    const auto report = reportOfSwayTree(tree, error);
    ASSERT_TRUE(report) << error.text();
    ASSERT_EQ(report->windows.size(), 2u);
    EXPECT_EQ(report->windows[0].id, "2");
    EXPECT_EQ(report->windows[1].id, "1");

    EXPECT_FALSE(reportOfSwayTree("[]", error));
    EXPECT_FALSE(reportOfSwayTree(R"({"nodes": 3})", error));
}

TEST(SwayTree, TheVersionAsSwaySaysIt) {
    EXPECT_EQ(swayVersion(R"({"human_readable": "1.10.1", "major": 1})"), "1.10.1");
    EXPECT_EQ(swayVersion(R"j({"human_readable": "1.12-dev (May 1 2026)"})j"), "1.12");
    EXPECT_FALSE(swayVersion(R"({"major": 1})"));
    EXPECT_FALSE(swayVersion("no"));
}

}  // namespace
}  // namespace olvane::platform::os
