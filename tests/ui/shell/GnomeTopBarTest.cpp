// OlvaneMac as a user meets it in a real headless GNOME Shell, its own extension installed for it:
// its icon in the top bar, clicked with the Shell's own pointer, the popover under it, the
// AppIndicator extension beside it, and a run that ends in any way taking the icon along.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/Geometry.h"
#include "support/ChildProcess.h"
#include "support/WaylandDesktop.h"

namespace olvane {
namespace {

namespace fs = std::filesystem;
using platform::Rect;
using test::eventually;

std::optional<Rect> rectOf(const std::optional<std::string>& json) {
    // Eval answers a string quoted: "x,y,w,h".
    if (!json || json->size() < 2) {
        return std::nullopt;
    }
    std::istringstream numbers(json->substr(1, json->size() - 2));
    Rect rect;
    char comma = 0;
    if (!(numbers >> rect.x >> comma >> rect.y >> comma >> rect.width >> comma >> rect.height)) {
        return std::nullopt;
    }
    return rect;
}

class GnomeTopBarTest : public ::testing::Test {
  protected:
    void start(test::WaylandDesktop::Options options) {
        if (!test::WaylandDesktop::installed(test::WaylandDesktop::Kind::gnomeShell)) {
            GTEST_SKIP() << "GNOME Shell absent";
        }
        options.companionProgram = test::builtExecutable("src/ui/shell/OlvaneMac");
        desktop_.emplace(std::move(options));
        ASSERT_TRUE(desktop_->ready()) << desktop_->why();
    }

    void startOlvaneMac() {
        olvane_ =
            std::make_unique<test::ChildProcess>(test::builtExecutable("src/ui/shell/OlvaneMac"));
    }

    void TearDown() override {
        if (olvane_) {
            const pid_t pid = olvane_->pid();
            olvane_->signal(SIGTERM);
            olvane_->wait(test::kPatience);
            EXPECT_TRUE(test::itsWatchdogEnded(pid));
            olvane_.reset();
        }
    }

    // OlvaneMac's button in the top bar, in the Shell's pixels.
    std::optional<Rect> iconInTheBar() {
        return rectOf(desktop_->shellEval(
            "const b = Main.panel.statusArea.olvanemac; if (!b) throw new Error(); "
            "const [x, y] = b.get_transformed_position(); const [w, h] = b.get_transformed_size(); "
            "[x, y, w, h].join()"));
    }

    // The icon once shown at the bar's full height, where the Shell would hand a press at its
    // centre to it: a loaded Shell lays a moved bar out before it draws it there, and shows it
    // through a change of scale (GNOME 48: 60x16 for a moment, then 60x32).
    std::optional<Rect> clickableIcon() {
        return rectOf(desktop_->shellEval(
            "const b = Main.panel.statusArea.olvanemac; if (!b) throw new Error(); "
            "const [x, y] = b.get_transformed_position(); const [w, h] = b.get_transformed_size(); "
            "if (h !== Main.panel.height || !b.contains(global.stage.get_actor_at_pos("
            "imports.gi.Clutter.PickMode.REACTIVE, x + w / 2, y + h / 2))) throw new Error(); "
            "[x, y, w, h].join()"));
    }

    // The frame of OlvaneMac's window of the type, shown on screen.
    std::optional<Rect> olvaneWindow(bool popover) {
        return rectOf(desktop_->shellEval(
            "const w = global.display.list_all_windows().find(w => w.get_pid() === " +
            std::to_string(olvane_->pid()) + " && (w.get_window_type() === " +
            "imports.gi.Meta.WindowType.NORMAL) === " + (popover ? "false" : "true") +
            " && w.showing_on_its_workspace()); const r = w.get_frame_rect(); "
            "[r.x, r.y, r.width, r.height].join()"));
    }
    std::optional<Rect> popover() { return olvaneWindow(true); }
    void closeMainWindow() {
        desktop_->shellEval("global.display.list_all_windows().find(w => w.get_pid() === " +
                            std::to_string(olvane_->pid()) + ").delete(global.get_current_time())");
    }

    std::string focusedPid() {
        return desktop_
            ->shellEval("global.display.focus_window ? global.display.focus_window.get_pid() : 0")
            .value_or("");
    }

    // The popover is on screen at that point: drawn there, what a hand could click.
    bool popoverShowsAt(double x, double y) {
        return eventually([&] { return popoverDrawnAt(x, y); });
    }
    bool popoverDrawnAt(double x, double y) {
        return desktop_->shellEval(
                   "const w = global.display.list_all_windows().find(w => w.get_pid() === " +
                   std::to_string(olvane_->pid()) +
                   " && w.get_window_type() !== imports.gi.Meta.WindowType.NORMAL); "
                   "!!w && w.get_compositor_private().contains(global.stage.get_actor_at_pos("
                   "imports.gi.Clutter.PickMode.REACTIVE, " +
                   std::to_string(x) + ", " + std::to_string(y) + "))") == "true";
    }
    // A click `dx` from the popover's left and `dy` from its top (from its bottom when negative),
    // wherever it stands once drawn: a loaded Shell may first map it elsewhere.
    bool clickInPopover(double dx, double dy) {
        double x = 0;
        double y = 0;
        return eventually([&] {
                   const auto frame = popover();
                   x = frame ? frame->x + dx : 0;
                   y = frame ? (dy >= 0 ? frame->y + dy : frame->maxY() + dy) : 0;
                   return frame && popoverDrawnAt(x, y);
               }) &&
               desktop_->click(x, y);
    }

    bool clickOn(const Rect& area) {
        return desktop_->click(area.x + area.width / 2, area.y + area.height / 2);
    }

    // Hangs under the icon, `gap` of the Shell's pixels below it, centred on it unless kept
    // `margin` pixels inside the right edge of `screenRight`.
    static void expectUnder(const Rect& popover, const Rect& icon, double gap, double margin,
                            double screenRight) {
        EXPECT_EQ(popover.y, icon.maxY() + gap);
        const double centred = icon.x + icon.width / 2 - popover.width / 2;
        EXPECT_NEAR(popover.x, std::min(centred, screenRight - margin - popover.width), 1);
    }

    void saveScreenshot(const std::string& name) {
        const auto shot = desktop_->screenshot(name);
        const fs::path artefacts = fs::path(OLVANE_BUILD_DIR) / "artefacts";
        fs::create_directories(artefacts);
        if (!shot.empty()) {
            fs::copy_file(shot, artefacts / (name + ".png"), fs::copy_options::overwrite_existing);
        }
    }

    std::optional<test::WaylandDesktop> desktop_;
    std::unique_ptr<test::ChildProcess> olvane_;
};

TEST_F(GnomeTopBarTest, OneClickOpensThePopoverUnderTheIconTheNextClosesItAndItsRowsWork) {
    start({});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    startOlvaneMac();
    std::optional<Rect> icon;
    ASSERT_TRUE(eventually([&] { return (icon = clickableIcon()).has_value(); }));
    ASSERT_TRUE(eventually([&] { return olvaneWindow(false).has_value(); }));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(clickOn(*icon));
        std::optional<Rect> shown;
        ASSERT_TRUE(eventually([&] { return (shown = popover()).has_value(); }));
        ASSERT_TRUE(popoverShowsAt(shown->x + 20, shown->y + 20));
        expectUnder(*shown, *icon, 4, 8, 1280);
        if (round == 1) {
            saveScreenshot("gnome-top-bar-popover");
        }
        ASSERT_TRUE(clickOn(*icon));
        EXPECT_TRUE(eventually([&] { return !popover(); }));
    }

    // A click on a native window closes it, and still gives that window the focus.
    test::NativeWindow writer("so.olvane.test.Writer", "Writer", "400x300");
    ASSERT_TRUE(writer.ready());
    // A window that takes the keyboard closes the popover: the new one first gets it.
    ASSERT_TRUE(writer.waitForFocus(true));
    // Where the Shell placed it: before, its frame is at the work area's corner.
    std::optional<Rect> writerFrame;
    ASSERT_TRUE(eventually([&] {
        writerFrame = rectOf(desktop_->shellEval(
            "const r = global.display.list_all_windows().find(w => w.get_title() === 'Writer')"
            ".get_frame_rect(); [r.x, r.y, r.width, r.height].join()"));
        return writerFrame && writerFrame->height >= 300;
    }));
    ASSERT_TRUE(clickOn(*icon));
    std::optional<Rect> shown;
    ASSERT_TRUE(eventually([&] { return (shown = popover()).has_value(); }));
    ASSERT_TRUE(popoverShowsAt(shown->x + 20, shown->y + 20));
    ASSERT_TRUE(desktop_->click(writerFrame->x + 200, writerFrame->maxY() - 60));
    EXPECT_TRUE(eventually([&] { return !popover(); }));
    EXPECT_TRUE(eventually([&] { return focusedPid() == std::to_string(writer.pid()); }));

    // « Ouvrir Olvane » brings the closed main window back, in front.
    closeMainWindow();
    ASSERT_TRUE(eventually(
        [&] { return !olvaneWindow(false) && focusedPid() == std::to_string(writer.pid()); }));
    ASSERT_TRUE(clickOn(*icon));
    ASSERT_TRUE(clickInPopover(60, 34));
    EXPECT_TRUE(eventually([&] { return !popover() && olvaneWindow(false).has_value(); }));
    EXPECT_TRUE(eventually([&] { return focusedPid() == std::to_string(olvane_->pid()); }));

    // « Quitter » ends OlvaneMac, and its icon goes.
    ASSERT_TRUE(clickOn(*icon));
    ASSERT_TRUE(clickInPopover(60, -24));
    const auto ended = olvane_->wait(test::kPatience);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->exited && ended->code == 0);
    EXPECT_FALSE(iconInTheBar());
}

// The AppIndicator extension takes StatusNotifier items: OlvaneMac's companion is attached, so
// it puts none there, not even for a moment at its start; every click toggles the popover, and
// once OlvaneMac is killed no icon of its stays. Without its extension, its item is there.
TEST_F(GnomeTopBarTest, OneIconBesideAppIndicatorAndNoneOnceKilled) {
    if (test::WaylandDesktop::appIndicatorExtension().empty()) {
        GTEST_SKIP() << "extension AppIndicator absente (gnome-shell-extension-appindicator), "
                        "ou pas pour ce GNOME Shell";
    }
    start({.appIndicator = true});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(eventually([&] {
        return desktop_->shellEval("Main.extensionManager.lookup('" +
                                   test::WaylandDesktop::appIndicatorExtension() +
                                   "')?.state === 1") == "true";
    }));
    sd_bus* bus = nullptr;
    ASSERT_GE(sd_bus_open_user(&bus), 0);
    int registered = 0;
    const auto counted = [](sd_bus_message*, void* count, sd_bus_error*) {
        ++*static_cast<int*>(count);
        return 0;
    };
    ASSERT_GE(sd_bus_match_signal(bus, nullptr, nullptr, "/StatusNotifierWatcher",
                                  "org.kde.StatusNotifierWatcher", "StatusNotifierItemRegistered",
                                  counted, &registered),
              0);
    startOlvaneMac();
    std::optional<Rect> icon;
    ASSERT_TRUE(eventually([&] { return (icon = clickableIcon()).has_value(); }));
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        ASSERT_TRUE(clickOn(*icon));
        EXPECT_TRUE(eventually([&] { return popover().has_value() == (click % 2 == 1); }));
    }
    const auto open = popover();
    ASSERT_TRUE(open && popoverShowsAt(open->x + 20, open->y + 20));
    saveScreenshot("gnome-top-bar-beside-appindicator");

    olvane_->signal(SIGKILL);
    olvane_->wait(test::kPatience);
    EXPECT_TRUE(eventually([&] { return !iconInTheBar(); }));
    EXPECT_TRUE(test::itsWatchdogEnded(olvane_->pid()));
    olvane_.reset();
    while (sd_bus_process(bus, nullptr) > 0) {
    }
    EXPECT_EQ(registered, 0);
    sd_bus_flush_close_unref(bus);

    // Without OlvaneMac's extension, its item goes to AppIndicator's tray: the popover opens under
    // the bar where the icon was clicked.
    desktop_->shellEval("Main.extensionManager.disableExtension('" +
                        std::string(OLVANE_GNOME_EXTENSION_UUID) + "')");
    startOlvaneMac();
    std::optional<Rect> item;
    ASSERT_TRUE(eventually([&] {
        return (item = rectOf(desktop_->shellEval(
                    "const b = Object.entries(Main.panel.statusArea).find(([k, b]) => "
                    "k.startsWith('appindicator-') && b.visible)?.[1]; if (!b) throw new Error(); "
                    // Laid out in the bar's full height, not at its first allocation.
                    "if (b.height !== Main.panel.height) throw new Error(); "
                    "const [x, y] = b.get_transformed_position(); "
                    "const [w, h] = b.get_transformed_size(); [x, y, w, h].join()")))
            .has_value();
    }));
    const double x = item->x + item->width / 2;
    const double y = item->y + item->height / 2;
    // AppIndicator opens an item without a menu of its own on a double click; its version for
    // GNOME 43 on the first single click (then, on a double click, twice).
    const bool forGnome43 =
        desktop_->shellEval("Main.extensionManager.lookup('" +
                            test::WaylandDesktop::appIndicatorExtension() +
                            "').metadata['shell-version'].includes('43')") == "true";
    ASSERT_TRUE(forGnome43 ? desktop_->click(x, y) : desktop_->doubleClick(x, y));
    std::optional<Rect> shown;
    ASSERT_TRUE(eventually([&] { return (shown = popover()).has_value(); }));
    expectUnder(*shown, Rect{x, item->y, 0, item->height}, 4, 8, 1280);
}

// The top bar on a second screen doubled, right of the first, made so while OlvaneMac shows no
// window: the popover under the icon there.
TEST_F(GnomeTopBarTest, UnderTheIconOnASecondScreenAtTwiceTheScale) {
    start({.size = "1280x800", .secondMonitor = "2560x1600"});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    // What GNOME sets for X11 programs on a doubled screen, where Xwayland draws at that scale
    // (GNOME 43; 48 with Debian 13's settings).
    test::ChildProcess resources("/usr/bin/xprop", {"-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                                                    "RESOURCE_MANAGER", "Xft.dpi:\t192\n"});
    ASSERT_TRUE(resources.wait(test::kPatience));
    startOlvaneMac();
    ASSERT_TRUE(eventually([&] { return olvaneWindow(false).has_value(); }));
    closeMainWindow();
    ASSERT_TRUE(eventually([&] { return !olvaneWindow(false); }));
    ASSERT_TRUE(desktop_->makeSecondMonitorPrimary(2));
    std::optional<Rect> icon;
    ASSERT_TRUE(eventually([&] { return (icon = clickableIcon()).has_value() && icon->x > 1280; }));
    ASSERT_TRUE(clickOn(*icon));
    std::optional<Rect> shown;
    ASSERT_TRUE(eventually([&] { return (shown = popover()).has_value(); }));
    ASSERT_TRUE(popoverShowsAt(shown->x + 20, shown->y + 20));
    const auto screen = desktop_->shellMonitor(1);
    ASSERT_TRUE(screen);
    const double point = screen->pixelsPerPoint;
    expectUnder(*shown, *icon, 4 * point, 8 * point, screen->area.maxX());
    saveScreenshot("gnome-top-bar-popover-doubled");
    ASSERT_TRUE(clickOn(*icon));
    EXPECT_TRUE(eventually([&] { return !popover(); }));
}

// Every session starts in the overview, which hides every application's window: a click on the
// icon there, and a second launch, leave it, and what they show is in sight.
TEST_F(GnomeTopBarTest, FromTheOverviewThePopoverAndTheWindowComeIntoSight) {
    start({});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    startOlvaneMac();
    std::optional<Rect> icon;
    ASSERT_TRUE(eventually([&] { return (icon = clickableIcon()).has_value(); }));
    ASSERT_TRUE(eventually([&] { return olvaneWindow(false).has_value(); }));
    closeMainWindow();
    ASSERT_TRUE(eventually([&] { return !olvaneWindow(false); }));
    const auto overviewShows = [&](bool shows) {
        return eventually([&] {
            return desktop_->shellEval("Main.overview.visible") == (shows ? "true" : "false");
        });
    };
    desktop_->shellEval("Main.overview.show()");
    ASSERT_TRUE(overviewShows(true));
    ASSERT_TRUE(clickOn(*icon));
    std::optional<Rect> shown;
    ASSERT_TRUE(eventually([&] { return (shown = popover()).has_value(); }));
    EXPECT_TRUE(popoverShowsAt(shown->x + 20, shown->y + 20));
    EXPECT_TRUE(overviewShows(false));
    saveScreenshot("gnome-top-bar-popover-from-the-overview");
    ASSERT_TRUE(clickOn(*icon));
    ASSERT_TRUE(eventually([&] { return !popover(); }));

    desktop_->shellEval("Main.overview.show()");
    ASSERT_TRUE(overviewShows(true));
    test::ChildProcess second(test::builtExecutable("src/ui/shell/OlvaneMac"));
    ASSERT_TRUE(second.wait(test::kPatience));
    EXPECT_TRUE(overviewShows(false));
    EXPECT_TRUE(eventually([&] { return olvaneWindow(false).has_value(); }));
}

}  // namespace
}  // namespace olvane
