// The companion inside a real headless GNOME Shell (43 or 48), its extension as the install
// puts it in place, with native Wayland GTK windows and an Xwayland one: what OlvaneMac's
// workspace and window server see of them.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <cmath>
#include <csignal>
#include <sstream>

#include "CompanionDesktopTest.h"
#include "platform/FileIO.h"
#include "platform/linux/compositor/CompanionLink.h"
#include "platform/linux/compositor/CompanionPointer.h"
#include "platform/linux/compositor/CompanionPointerPresses.h"
#include "platform/linux/compositor/CompanionStatusIcon.h"
#include "platform/linux/compositor/CompanionWindowServer.h"
#include "platform/linux/compositor/CompanionWorkspace.h"
#include "platform/linux/kernel/PidfdProcessWatcher.h"
#include "platform/linux/x11/X11Pointer.h"
#include "platform/linux/x11/X11WindowServer.h"
#include "platform/linux/x11/X11Workspace.h"

namespace olvane::platform::os {
namespace {

using namespace std::chrono_literals;

class GnomeShellCompanionTest : public CompanionDesktopTest {
  protected:
    explicit GnomeShellCompanionTest(test::WaylandDesktop::Options options = {})
        : CompanionDesktopTest(std::move(options)) {}

    void SetUp() override {
        CompanionDesktopTest::SetUp();
        if (stopped()) {
            return;
        }
        // Debian's entry for xterm, which the picker lists.
        const auto entries = desktop_.home().root() / "entries";
        std::filesystem::create_directories(entries);
        ASSERT_TRUE(writeFileAtomically(
            entries / "debian-xterm.desktop",
            "[Desktop Entry]\nType=Application\nName=XTerm\nExec=xterm\nStartupWMClass=XTerm\n"));
        x11Workspace_ = X11Workspace::create(loop_, processes_, {entries});
        x11Windows_ = X11WindowServer::create(loop_);
        ASSERT_TRUE(x11Workspace_ && x11Windows_);
        workspace_ = std::make_unique<CompanionWorkspace>(
            loop_, processes_, *link_, *windows_, std::vector{entries}, x11Workspace_.get(),
            [this](std::uint32_t id) { return x11Workspace_->windowNames(id); });
        windowServer_ = std::make_unique<CompanionWindowServer>(*windows_, x11Windows_.get());
        ASSERT_TRUE(until([this] { return windows_->live(); }));
    }

    bool frontIs(const std::string& id) {
        const auto front = workspace_->frontmostApplication();
        return front && front->bundleIdentifier == id;
    }

    // The Shell's own frame of the window titled `title`, "x,y,w,h".
    std::string shellFrame(const std::string& title) {
        auto json = desktop_
                        .shellEval(
                            "const w = global.display.list_all_windows().find(w => "
                            "w.get_title() === '" +
                            title +
                            "'); const r = w.get_frame_rect(); "
                            "[r.x, r.y, r.width, r.height].join()")
                        .value_or("");
        // Eval answers in JSON: a string comes quoted.
        return json.size() >= 2 ? json.substr(1, json.size() - 2) : json;
    }

    std::optional<WindowInfo> windowOf(pid_t pid) {
        const auto list =
            windowServer_->windowList(WindowListScope::All).value_or(std::vector<WindowInfo>{});
        for (const auto& window : list) {
            if (window.ownerPid == pid) {
                return window;
            }
        }
        return std::nullopt;
    }

    // The window of `pid` in the companion's last report.
    const CompositorWindow* reported(pid_t pid) const {
        for (const auto& window : windows_->report().windows) {
            if (window.pid == pid) {
                return &window;
            }
        }
        return nullptr;
    }

    // The Shell's own geometry of OlvaneMac's button in the top bar, "x,y,w,h"; empty without one.
    std::string iconInTheBar() {
        const auto json = desktop_.shellEval(
            "const b = Main.panel.statusArea.olvanemac; if (!b) throw new Error(); "
            "const [x, y] = b.get_transformed_position(); const [w, h] = b.get_transformed_size(); "
            "[x, y, w, h].join()");
        return json && json->size() >= 2 ? json->substr(1, json->size() - 2) : "";
    }

    static std::string text(const Rect& r) {
        return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + "," +
               std::to_string(int(r.width)) + "," + std::to_string(int(r.height));
    }

    PidfdProcessWatcher processes_{loop_};
    std::unique_ptr<X11Workspace> x11Workspace_;
    std::unique_ptr<X11WindowServer> x11Windows_;
    std::unique_ptr<CompanionWorkspace> workspace_;
    std::unique_ptr<CompanionWindowServer> windowServer_;
};

TEST_F(GnomeShellCompanionTest, NativeApplicationsInFrontTheirFramesAndStacking) {
    test::NativeWindow writer("so.olvane.test.Writer", "Writer");
    ASSERT_TRUE(writer.ready());
    EXPECT_TRUE(until([&] { return frontIs("so.olvane.test.Writer"); }));
    std::vector<RunningApplication> running;
    EXPECT_TRUE(until([&] {
        running = workspace_->runningApplications("so.olvane.test.Writer");
        return running.size() == 1;
    }));
    EXPECT_EQ(running.front().processIdentifier, writer.pid());

    // Its window where the Shell has it, moved as the Shell moves it; a native window's number
    // is none an X11 window can have.
    EXPECT_TRUE(until([&] {
        const auto window = windowOf(writer.pid());
        return window && text(window->bounds) == shellFrame("Writer");
    }));
    EXPECT_GE(windowOf(writer.pid())->windowNumber, 0x80000000u);
    desktop_.shellEval(
        "global.display.list_all_windows().find(w => w.get_title() === 'Writer')"
        ".move_frame(true, 200, 150); true");
    EXPECT_TRUE(until([&] {
        const auto window = windowOf(writer.pid());
        return window && window->bounds.x == 200 && window->bounds.y == 150;
    }));

    // Another native window comes in front, then the first is brought back.
    test::NativeWindow reader("so.olvane.test.Reader", "Reader");
    ASSERT_TRUE(reader.ready());
    EXPECT_TRUE(until([&] { return frontIs("so.olvane.test.Reader"); }));
    const auto order = [&] {
        std::vector<pid_t> pids;
        const auto list =
            windowServer_->windowList(WindowListScope::All).value_or(std::vector<WindowInfo>{});
        for (const auto& window : list) {
            if (window.ownerPid == writer.pid() || window.ownerPid == reader.pid()) {
                pids.push_back(*window.ownerPid);
            }
        }
        return pids;
    };
    EXPECT_TRUE(until([&] { return order() == std::vector{reader.pid(), writer.pid()}; }));
    desktop_.shellEval(
        "global.display.list_all_windows().find(w => w.get_title() === 'Writer')"
        ".activate(global.get_current_time()); true");
    EXPECT_TRUE(until([&] { return frontIs("so.olvane.test.Writer"); }));
    EXPECT_TRUE(until([&] { return order() == std::vector{writer.pid(), reader.pid()}; }));

    // An Xwayland window keeps its X11 number, as the X11 view has it.
    test::ChildProcess xterm("/usr/bin/xterm", {"-geometry", "60x20+40+40"});
    const auto x11Number = [&]() -> std::uint32_t {
        const auto list =
            x11Windows_->windowList(WindowListScope::All).value_or(std::vector<WindowInfo>{});
        for (const auto& window : list) {
            if (window.ownerPid == xterm.pid()) {
                return window.windowNumber;
            }
        }
        return 0;
    };
    EXPECT_TRUE(until([&] {
        const auto window = windowOf(xterm.pid());
        return window && x11Number() != 0 && window->windowNumber == x11Number();
    }));
    EXPECT_EQ(workspace_->runningApplications("debian-xterm").size(), 1u);

    // Minimised, it is listed but not on screen.
    desktop_.shellEval(
        "global.display.list_all_windows().find(w => w.get_title() === 'Reader').minimize();"
        "true");
    EXPECT_TRUE(until([&] {
        const auto window = windowOf(reader.pid());
        return window && !window->isOnScreen;
    }));
}

TEST_F(GnomeShellCompanionTest, ClosesANativeApplicationAndFallsBackWhileTheCompanionIsGone) {
    test::NativeWindow writer("so.olvane.test.Writer", "Writer");
    ASSERT_TRUE(writer.ready());
    std::vector<RunningApplication> running;
    ASSERT_TRUE(until([&] {
        running = workspace_->runningApplications("so.olvane.test.Writer");
        return running.size() == 1;
    }));

    // Switched off, the companion leaves the X11 view, which sees no native window; neither
    // its going nor its coming back ends or launches the program.
    std::vector<pid_t> launchedOrEnded;
    const auto launches = workspace_->observeLaunch([&](const auto& application) {
        launchedOrEnded.push_back(application->processIdentifier);
    });
    const auto ends = workspace_->observeTermination([&](const auto& application) {
        launchedOrEnded.push_back(application->processIdentifier);
    });
    const std::string uuid = OLVANE_GNOME_EXTENSION_UUID;
    desktop_.shellEval("Main.extensionManager.disableExtension('" + uuid + "'); true");
    EXPECT_TRUE(until([&] { return !windows_->live(); }));
    EXPECT_TRUE(workspace_->runningApplications("so.olvane.test.Writer").empty());
    EXPECT_FALSE(windowOf(writer.pid()));
    desktop_.shellEval("Main.extensionManager.enableExtension('" + uuid + "'); true");
    EXPECT_TRUE(until([&] {
        return windows_->live() &&
               !workspace_->runningApplications("so.olvane.test.Writer").empty();
    }));
    EXPECT_TRUE(launchedOrEnded.empty());

    bool ended = false;
    const auto terminations = workspace_->observeTermination([&](const auto& application) {
        ended = ended || (application && application->processIdentifier == writer.pid());
    });
    workspace_->requestTermination(running.front());
    EXPECT_TRUE(until([&] { return ended; }));
    EXPECT_TRUE(writer.process().wait(test::kPatience));
}

// Another program of the user's: one that listens to the whole session bus, then one that holds
// OlvaneMac's bus name and its socket while OlvaneMac does not run, and lets them go once it does.
TEST_F(GnomeShellCompanionTest, AnEavesdropperAndASquatterLearnNothingAndOnlyDelayTheAttach) {
    test::ChildProcess eavesdropper("/usr/bin/dbus-monitor", {"--session"});
    test::NativeWindow writer("so.olvane.test.Writer", "Writer");
    ASSERT_TRUE(writer.ready());
    ASSERT_TRUE(until([&] { return windowOf(writer.pid()).has_value(); }));
    Point pointer;
    const auto moves = link_->observePointer([&](const Point& at) { pointer = at; });
    link_->ask(R"({"pointer": true})");
    desktop_.movePointer(617, 419);
    EXPECT_TRUE(until([&] { return pointer == Point{617, 419}; }));
    eavesdropper.signal(SIGTERM);
    const auto heard = eavesdropper.readStdoutToEnd(test::kPatience);
    EXPECT_NE(heard.find("NameOwnerChanged"), std::string::npos) << "n’a rien écouté";
    for (const auto* secret : {CompanionLink::kInterface, R"("pid":)", "617,419"}) {
        EXPECT_EQ(heard.find(secret), std::string::npos) << secret;
    }

    // OlvaneMac ends; the squatter takes its name and its socket.
    workspace_.reset();
    windowServer_.reset();
    windows_.reset();
    link_.reset();
    auto nameSquatter = AsyncBus::open(loop_);
    ASSERT_TRUE(nameSquatter);
    ASSERT_GT(sd_bus_request_name(nameSquatter->get(), CompanionLink::kBusName, 0), 0);
    test::ChildProcess squatter(
        "/usr/bin/python3", {"-c",
                             "import socket, sys\n"
                             "s = socket.socket(socket.AF_UNIX)\ns.bind(sys.argv[1])\ns.listen(8)\n"
                             "while True:\n"
                             "    c, _ = s.accept()\n"
                             "    print('heard', len(c.recv(65536)), file=sys.stderr, flush=True)\n"
                             "    c.close()\n",
                             socketPath().string()});
    EXPECT_TRUE(squatter.waitForStderr("heard", test::kPatience));

    // OlvaneMac starts again behind both, and attaches once the socket is let go.
    link_ = CompanionLink::create(loop_, *bus_, socketPath());
    ASSERT_TRUE(link_);
    windows_ = std::make_unique<CompanionWindows>(*link_);
    EXPECT_TRUE(link_->nameWaiting());
    EXPECT_TRUE(link_->socketHeld());
    EXPECT_FALSE(windows_->live());
    squatter.signal(SIGKILL);
    squatter.wait(test::kPatience);
    EXPECT_TRUE(until([&] { return windows_->live(); }));
    EXPECT_TRUE(until([&] { return reported(writer.pid()) != nullptr; }));
    const auto told = squatter.stderrSoFar();
    EXPECT_EQ(told.find("heard "), told.find("heard 0")) << told;
    EXPECT_EQ(told.find("heard 1"), std::string::npos) << told;
}

// OlvaneMac's own requests, beyond what it ever asks: one fog a window, of a bounded size, for
// windows that exist. The rest is refused, said once, and the Shell goes on answering.
TEST_F(GnomeShellCompanionTest, AFogBombAndRequestsForNoWindowAreRefused) {
    test::NativeWindow writer("so.olvane.test.Writer", "Writer");
    ASSERT_TRUE(writer.ready());
    std::string id;
    ASSERT_TRUE(until([&] {
        const auto* window = reported(writer.pid());
        id = window ? window->id : "";
        return !id.empty();
    }));
    const std::string children =
        "global.display.list_all_windows().find(w => w.get_title() === 'Writer')"
        ".get_compositor_private().get_n_children()";
    const auto before = desktop_.shellEval(children);
    ASSERT_TRUE(before);
    const auto fog = [&](int fogId, int side) {
        return R"({"fog": {"id": )" + std::to_string(fogId) + R"(, "window": ")" + id +
               R"(", "cells": [)" + std::to_string(side) + "," + std::to_string(side) +
               R"(], "cell": 4, "rect": [0, 0, 1, 1], "pixels": "gA=="}})";
    };
    link_->ask(fog(1, 1024));
    for (int fogId = 2; fogId < 60; ++fogId) {
        link_->ask(fog(fogId, 128));
    }
    link_->ask(R"({"close": "4242424242"})");
    link_->ask(R"({"fog": {"id": 99, "window": "4242424242", "cells": [1, 1], "cell": 4,
                   "rect": [0, 0, 1, 1], "pixels": "gA=="}})");
    EXPECT_TRUE(until(
        [&] { return desktop_.shellEval(children) == std::to_string(std::stoi(*before) + 1); }));
    EXPECT_TRUE(until([&] {
        return desktop_.compositorLog().find("OlvaneMac: request refused") != std::string::npos;
    }));
    const auto log = desktop_.compositorLog();
    const auto first = log.find("OlvaneMac: request refused");
    EXPECT_EQ(log.find("OlvaneMac: request refused", first + 1), std::string::npos);
    EXPECT_TRUE(reported(writer.pid()));
}

// OlvaneMac's icon in the top bar, activated with the Shell's own pointer;
// the presses elsewhere (a native window, the bar) told while asked, never those on the icon.
// The icon goes when asked, and with the link.
TEST_F(GnomeShellCompanionTest, TheIconInTheTopBarAndThePressesElsewhere) {
    CompanionStatusIcon icon(*link_, *windows_);
    ASSERT_TRUE(icon.available());
    std::vector<StatusIconClick> clicks;
    const auto clickWatch = icon.observeClicks([&](const auto& click) { clicks.push_back(click); });
    const auto image = [](int scale) {
        const int side = 16 * scale;
        return StatusIconImage{scale, side, std::vector<std::uint32_t>(side * side, 0xff102030)};
    };
    icon.show({image(1), image(2)}, "Olvane");
    ASSERT_TRUE(until([&] { return icon.area() && text(*icon.area()) == iconInTheBar(); }))
        << iconInTheBar();
    const std::string iconWidth =
        "Main.panel.statusArea.olvanemac.get_child_at_index(0).gicon.get_width()";
    EXPECT_EQ(desktop_.shellEval(iconWidth), "16");
    const Rect area = *icon.area();
    const Point onIcon{area.x + area.width / 2, area.y + area.height / 2};
    ASSERT_TRUE(desktop_.click(onIcon.x, onIcon.y));
    ASSERT_TRUE(until([&] { return clicks.size() == 1; }));
    EXPECT_EQ(clicks[0].icon, area);

    CompanionPointerPresses presses(*link_, *windows_, nullptr);
    std::vector<PointerPress> seen;
    auto observation = presses.observePresses([&](const auto& press) { seen.push_back(press); });
    test::NativeWindow writer("so.olvane.test.Writer", "Writer");
    ASSERT_TRUE(writer.ready());
    // Asked for the presses long before the window's report comes.
    ASSERT_TRUE(until([&] { return reported(writer.pid()) != nullptr; }));
    std::istringstream frame(shellFrame("Writer"));
    int x = 0;
    int y = 0;
    char comma = 0;
    frame >> x >> comma >> y;
    for (const Point at : {Point{x + 100.0, y + 120.0}, Point{area.x - 300, 10}}) {
        ASSERT_TRUE(desktop_.click(at.x, at.y));
        ASSERT_TRUE(until([&] { return !seen.empty() && seen.back().at == at; }));
        EXPECT_TRUE(seen.back().elsewhere);
        EXPECT_EQ(seen.back().button, PointerButton::left);
    }
    // A press on the icon is its activation, told after any press before it.
    ASSERT_TRUE(desktop_.click(onIcon.x, onIcon.y));
    ASSERT_TRUE(until([&] { return clicks.size() == 2; }));
    EXPECT_EQ(seen.size(), 2u);
    observation.cancel();
    ASSERT_TRUE(desktop_.click(x + 100.0, y + 120.0) && desktop_.click(onIcon.x, onIcon.y));
    ASSERT_TRUE(until([&] { return clicks.size() == 3; }));
    EXPECT_EQ(seen.size(), 2u);

    icon.hide();
    EXPECT_TRUE(until([&] { return iconInTheBar().empty(); }));
    icon.show({image(1), image(2)}, "Olvane");
    ASSERT_TRUE(until([&] { return !iconInTheBar().empty(); }));
    // OlvaneMac ends: its link closes, and the icon goes with it.
    windows_.reset();
    link_.reset();
    EXPECT_TRUE(until([&] { return iconInTheBar().empty(); }));
}

// A doubled screen made primary: GNOME 48 lays it out in points and has Xwayland draw at twice
// their pixels, 43 lays it out in device pixels. Either way an Xwayland window, the pointer over
// it and a press on it are told where the X server has them.
class GnomeShellCompanionOnADoubledScreenTest : public GnomeShellCompanionTest {
  protected:
    GnomeShellCompanionOnADoubledScreenTest()
        : GnomeShellCompanionTest({.secondMonitor = "2560x1600"}) {}
};

TEST_F(GnomeShellCompanionOnADoubledScreenTest, AnXwaylandWindowThePointerAndPressesInXPixels) {
    ASSERT_TRUE(desktop_.makeSecondMonitorPrimary(2));
    CompanionPointerPresses presses(*link_, *windows_, nullptr);
    std::optional<Point> pressed;
    const auto watch = presses.observePresses([&](const auto& press) { pressed = press.at; });
    CompanionPointer pointer(loop_, *link_, *windows_, nullptr);
    const auto moves = pointer.observeMotion([] {});
    test::ChildProcess xterm("/usr/bin/xterm", {"-geometry", "60x20"});
    // Placed on the doubled screen, as the Shell places it.
    double x = 0;
    double y = 0;
    ASSERT_TRUE(until([&] {
        std::istringstream frame(shellFrame("xterm"));
        char comma = 0;
        return frame >> x >> comma >> y && x >= 1280;
    }));
    std::optional<WindowInfo> told;
    std::optional<WindowInfo> x11;
    EXPECT_TRUE(until([&] {
        told = windowOf(xterm.pid());
        for (const auto& window :
             x11Windows_->windowList(WindowListScope::All).value_or(std::vector<WindowInfo>{})) {
            if (window.ownerPid == xterm.pid()) {
                x11 = window;
            }
        }
        return told && x11 && told->bounds == x11->bounds;
    })) << (told ? text(told->bounds) : "?")
        << " / " << (x11 ? text(x11->bounds) : "?");

    // Asked for the presses before the pointer, which the companion tells at once.
    ASSERT_TRUE(until([&] { return pointer.pointerLocation().has_value(); }));
    ASSERT_TRUE(desktop_.click(x + 60, y + 60));
    auto xPointer = X11Pointer::create(loop_);
    ASSERT_TRUE(xPointer);
    const auto near = [](const std::optional<Point>& a, const std::optional<Point>& b) {
        return a && b && std::abs(a->x - b->x) <= 1 && std::abs(a->y - b->y) <= 1;
    };
    std::optional<Point> inX;
    EXPECT_TRUE(until([&] {
        inX = xPointer->pointerLocation();
        return near(pointer.pointerLocation(), inX) && near(pressed, inX);
    })) << (inX ? inX->x : -1)
        << "," << (inX ? inX->y : -1);
}

}  // namespace
}  // namespace olvane::platform::os
