#include <gtest/gtest.h>

#include "platform/FileIO.h"
#include "platform/Json.h"
#include "platform/OverlayWindow.h"
#include "platform/linux/hyprland/HyprlandEvents.h"
#include "platform/linux/hyprland/HyprlandReplies.h"

namespace olvane::platform::os {
namespace {

// Hyprland 0.56.2's reply to the batch: a GTK window tiled left, OlvaneMac's main window
// (Xwayland) tiled right, a GTK window floating over it, and a delay's panel of OlvaneMac's over
// the whole screen, which has the keyboard.
std::vector<std::string> recordedBatch() {
    const auto text =
        readWholeFile(OLVANE_SOURCE_DIR "/tests/platform/linux/hyprland/hyprland-0.56-batch.txt");
    return splitHyprlandBatch(text.value_or(""), 3).value_or(std::vector<std::string>(3));
}

struct Client {
    std::string address;
    int workspace = 1;
    Rect area{0, 0, 100, 100};
    bool floating = false;
    bool pinned = false;
    int fullScreen = 0;
    bool overFullScreen = false;
    int focusAge = -1;
    std::string windowClass = "app";
    bool xwayland = false;
    bool hidden = false;
};

Json clientJson(const Client& c) {
    return {{"address", c.address},
            {"mapped", true},
            {"hidden", c.hidden},
            {"at", {c.area.x, c.area.y}},
            {"size", {c.area.width, c.area.height}},
            {"workspace", {{"id", c.workspace}, {"name", std::to_string(c.workspace)}}},
            {"floating", c.floating},
            {"monitor", 0},
            {"class", c.windowClass},
            {"title", "t"},
            {"pid", 40},
            {"xwayland", c.xwayland},
            {"pinned", c.pinned},
            {"fullscreen", c.fullScreen},
            {"allowedOverFullscreen", c.overFullScreen},
            {"focusHistoryID", c.focusAge}};
}

// One monitor at scale 2 showing workspace 1, and special workspace -98 when asked.
std::optional<HyprlandWindows> windowsOf(const std::vector<Client>& clients,
                                         const std::string& active, int special = 0) {
    Json list = Json::array();
    for (const auto& client : clients) {
        list.push_back(clientJson(client));
    }
    const Json monitors = Json::array({{{"id", 0},
                                        {"scale", 2.0},
                                        {"activeWorkspace", {{"id", 1}}},
                                        {"specialWorkspace", {{"id", special}}}}});
    const Json focused = active.empty() ? Json::object() : clientJson(Client{active});
    ComposedText error;
    return windowsOfHyprland(json::dumpCompact(list), json::dumpCompact(monitors),
                             json::dumpCompact(focused), error);
}

std::vector<std::string> order(const HyprlandWindows& windows) {
    std::vector<std::string> ids;
    for (const auto& window : windows.report.windows) {
        ids.push_back(window.id + (window.shown ? "" : "-"));
    }
    return ids;
}

TEST(HyprlandReplies, RecordedWindowsFrontToBackWithTheKeyboardBeforeThePanelTookIt) {
    const auto lists = recordedBatch();
    ComposedText error;
    const auto windows = windowsOfHyprland(lists[0], lists[1], lists[2], error);
    ASSERT_TRUE(windows) << error.text();
    const auto& report = windows->report;
    ASSERT_EQ(report.windows.size(), 3u);
    const auto& red = report.windows[0];
    EXPECT_EQ(red.id, "0x55dc1cdf2330");
    EXPECT_EQ(red.names.windowClass, "so.olvane.test.Red");
    EXPECT_EQ(red.client, (Rect{700, 400, 500, 350}));
    EXPECT_EQ(red.frame, red.client);
    EXPECT_TRUE(red.pid.has_value());
    EXPECT_EQ(red.x11, 0u);
    EXPECT_EQ(report.windows[1].names.windowClass, "OlvaneMac");
    EXPECT_EQ(report.windows[2].names.windowClass, "so.olvane.test.Yellow");
    // The delay's panel has the keyboard: the window in front is the one that had it before.
    EXPECT_EQ(report.focus, red.id);
    EXPECT_TRUE(windows->effectsBehindTheirWindow.empty());
}

TEST(HyprlandReplies, LayersAsHyprlandDrawsThem) {
    // Without a full-screen window: pinned, floating (the last raised first), the focused tiled
    // one, the other tiled ones, then what shows nowhere.
    auto windows = windowsOf({{"0xa"},
                              {"0xb"},
                              {"0xc", 1, {}, true},
                              {"0xd", 1, {}, true},
                              {"0xe", 1, {}, true, true},
                              {"0xf", 2},
                              {"0x10", 1, {}, false, false, 0, false, -1, "app", false, true}},
                             "0xa");
    ASSERT_TRUE(windows);
    EXPECT_EQ(order(*windows),
              (std::vector<std::string>{"0xe", "0xd", "0xc", "0xa", "0x10-", "0xb", "0xf-"}));
    EXPECT_EQ(windows->report.focus, "0xa");
    EXPECT_EQ(windows->report.windows[0].pointScale, 2);

    // A full-screen window covers all but the floating windows allowed over it; a special
    // workspace shows over the other.
    windows = windowsOf({{"0xa", 1, {}, true},
                         {"0xb", 1, {}, false, false, 2},
                         {"0xc", 1, {}, true, false, 0, true},
                         {"0xd"},
                         {"0xe", -98}},
                        "0xb", -98);
    ASSERT_TRUE(windows);
    EXPECT_EQ(order(*windows), (std::vector<std::string>{"0xe", "0xc", "0xb", "0xa", "0xd"}));
}

TEST(HyprlandReplies, EffectsWindowsAreLeftOutAndRaisedWhereTheirWindowRoseOverThem) {
    const Rect place{700, 400, 500, 350};
    auto effect = [&](const std::string& address) {
        return Client{address, 1, place, true, false, 0, false, -1, kUnmanagedOverlayClass, true};
    };
    // The fog 0x2 lies under its target 0x3, which Hyprland raised; 0x4 is right over its own.
    const auto windows = windowsOf({{"0x1"},
                                    effect("0x2"),
                                    {"0x3", 1, place, true, false, 0, false, 1},
                                    {"0x5", 1, {0, 0, 50, 50}, true},
                                    effect("0x4")},
                                   "");
    ASSERT_TRUE(windows);
    EXPECT_EQ(order(*windows), (std::vector<std::string>{"0x5", "0x3", "0x1"}));
    EXPECT_EQ(windows->effectsBehindTheirWindow, (std::vector<std::string>{"0x2"}));
    EXPECT_EQ(windows->report.focus, std::nullopt);
}

TEST(HyprlandReplies, WhatIsNotHyprlandsIsRefusedAndForeignTitlesDoNot) {
    ComposedText error;
    EXPECT_FALSE(windowsOfHyprland("{}", "[]", "{}", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(windowsOfHyprland("[]", "[]", "unknown request", error));
    // A title in Latin-1 costs nothing.
    auto clients = json::dumpCompact(Json::array({clientJson(Client{"0x1"})}));
    clients.replace(clients.find("\"t\""), 3, "\"caf\xe9\"");
    const auto windows = windowsOfHyprland(clients, "[]", "{}", error);
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->report.windows.size(), 1u);
    EXPECT_FALSE(windows->report.windows[0].shown);

    EXPECT_EQ(splitHyprlandBatch("a\n\n\nb\n\n\nc", 3), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(splitHyprlandBatch("a\n\n\nb", 3));
}

TEST(HyprlandReplies, VersionLanguageAndDispatches) {
    EXPECT_EQ(hyprlandVersion(R"({"branch": "v0.56.2", "version": "0.56.2"})"), "0.56.2");
    EXPECT_FALSE(hyprlandVersion("unknown request"));
    EXPECT_TRUE(hyprlandSpeaksLua(R"({"configProvider": "lua", "backend": "drm"})"));
    EXPECT_FALSE(hyprlandSpeaksLua(R"({"configProvider": "hyprlang"})"));
    EXPECT_FALSE(hyprlandSpeaksLua("unknown request"));

    EXPECT_TRUE(isHyprlandAddress("0x55dc1cdf2330"));
    EXPECT_FALSE(isHyprlandAddress("0x"));
    EXPECT_FALSE(isHyprlandAddress("0x1 ; exit"));
    EXPECT_FALSE(isHyprlandAddress("class:foot"));

    EXPECT_EQ(hyprlandFocusDispatch("0x1", false), "dispatch focuswindow address:0x1");
    EXPECT_EQ(hyprlandFocusDispatch("0x1", true),
              R"(dispatch hl.dsp.focus({ window = "address:0x1" }))");
    EXPECT_EQ(hyprlandCloseDispatch("0x1", false), "dispatch closewindow address:0x1");
    EXPECT_EQ(hyprlandCloseDispatch("0x1", true),
              R"(dispatch hl.dsp.window.close({ window = "address:0x1" }))");
    EXPECT_EQ(hyprlandRaiseDispatch("0x1", false), "dispatch alterzorder top,address:0x1");
    EXPECT_EQ(hyprlandRaiseDispatch("0x1", true),
              R"(dispatch hl.dsp.window.alter_zorder({ mode = "top", window = "address:0x1" }))");
}

TEST(HyprlandEvents, LinesInWhateverPiecesTheyCome) {
    HyprlandEventReader reader;
    reader.add("openwindow>>5612,1,foot,fo");
    EXPECT_FALSE(reader.next());
    reader.add("ot\nline of a title\nactivewindowv2>>");
    EXPECT_EQ(reader.next(), (HyprlandEvent{"openwindow", "5612,1,foot,foot"}));
    EXPECT_FALSE(reader.next());
    reader.add("5612\n" + std::string(HyprlandEventReader::kMaxLine + 1, 'x'));
    EXPECT_EQ(reader.next(), (HyprlandEvent{"activewindowv2", "5612"}));
    reader.add("still the long line>>x\nclosewindow>>5612\n");
    EXPECT_EQ(reader.next(), (HyprlandEvent{"closewindow", "5612"}));
}

}  // namespace
}  // namespace olvane::platform::os
