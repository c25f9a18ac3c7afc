// OlvaneMac as a user meets it on the X11 desktops Linux Mint runs (XFCE, MATE, Cinnamon, one per
// executable: OLVANE_TEST_DESKTOP), each as its packages lay it out: the icon in the panel's
// StatusNotifier tray, whose point of a click is no sure place of the icon; a click anywhere on it
// opens the popover beside it, the next closes it; « Ouvrir Olvane » gives the main window the
// keyboard past the window manager's focus-stealing prevention; the delay's panel covers the
// whole screen, the panels' strips too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "friction/DelayPanelState.h"
#include "platform/linux/x11/Ewmh.h"
#include "support/ChildProcess.h"
#include "support/X11Desktop.h"
#include "support/X11TestWindows.h"
#include "ui/effects/QtDelayPanels.h"
#include "ui/effects/X11EffectWindowsFixture.h"
#include "ui/foundation/LogoOlvane.h"

namespace olvane::ui {
namespace {

namespace os = platform::os;
using platform::Point;
using platform::Rect;

test::X11Desktop* desktop = nullptr;
std::string unavailable;
// Installed and yet not started: a fault to see, not a desktop to go without.
bool failedToStart = false;

class X11DesktopTest : public X11EffectWindowsTest {
  protected:
    void SetUp() override {
        if (!desktop) {
            if (failedToStart) {
                FAIL() << unavailable;
            }
            GTEST_SKIP() << unavailable;
        }
        X11EffectWindowsTest::SetUp();
    }

    void TearDown() override {
        if (olvane_) {
            const pid_t pid = olvane_->pid();
            olvane_->signal(SIGTERM);
            olvane_->wait(test::kPatience);
            EXPECT_TRUE(test::itsWatchdogEnded(pid));
        }
    }

    // OlvaneMac's shown window of that type ("NORMAL": the main window, "UTILITY": the popover).
    std::optional<xcb_window_t> olvaneWindow(const char* type) {
        for (const auto window :
             os::ewmh::clientListStacking(*x_).value_or(std::vector<xcb_window_t>{})) {
            const auto types = os::ewmh::windowTypes(*x_, window);
            const os::XcbPtr<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(
                    x_->get(), xcb_get_window_attributes(x_->get(), window), nullptr));
            if (os::ewmh::windowPid(*x_, window) == olvane_->pid() &&
                std::ranges::find(types, type) != types.end() && attributes &&
                attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                return window;
            }
        }
        return std::nullopt;
    }
    std::optional<Rect> popover() {
        const auto window = olvaneWindow("UTILITY");
        return window ? boundsOf(*window) : std::nullopt;
    }

    // OlvaneMac's icon as the panel's tray draws it: the window lists and pagers show the same
    // logo elsewhere.
    std::optional<Rect> iconOnScreen() {
        const auto tray = desktop->trayArea();
        const auto logos = tray ? blackSquaresIn(*tray) : std::vector<Rect>{};
        if (logos.empty()) {
            return std::nullopt;
        }
        return *std::ranges::max_element(logos, {}, &Rect::x);
    }

    // The tray as drawn now: its pixels, empty without it.
    std::string trayPixels() {
        const auto tray = desktop->trayArea();
        if (!tray) {
            return {};
        }
        const os::XcbPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
            x_->get(),
            xcb_get_image(x_->get(), XCB_IMAGE_FORMAT_Z_PIXMAP, x_->root(), std::int16_t(tray->x),
                          std::int16_t(tray->y), std::uint16_t(tray->width),
                          std::uint16_t(tray->height), 0xFFFFFFFF),
            nullptr));
        if (!image) {
            return {};
        }
        const auto* data = reinterpret_cast<const char*>(xcb_get_image_data(image.get()));
        return std::string(data, std::size_t(xcb_get_image_data_length(image.get())));
    }

    // The panel drawn as it stays, half a second unchanged: Cinnamon's fades in, and takes no
    // click meanwhile.
    bool trayAtRest() {
        std::string before = trayPixels();
        QElapsedTimer still;
        still.start();
        return waitFor([&] {
            std::string now = trayPixels();
            if (now.empty() || now != before) {
                still.restart();
            }
            before = std::move(now);
            return still.elapsed() >= 500;
        });
    }

    // The black squares of an icon's size that show the logo.
    std::vector<Rect> blackSquaresIn(const Rect& strip) {
        const int width = int(strip.width);
        const int height = int(strip.height);
        const os::XcbPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
            x_->get(),
            xcb_get_image(x_->get(), XCB_IMAGE_FORMAT_Z_PIXMAP, x_->root(), std::int16_t(strip.x),
                          std::int16_t(strip.y), std::uint16_t(width), std::uint16_t(height),
                          0xFFFFFFFF),
            nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < width * height * 4) {
            return {};
        }
        const std::uint8_t* bgrx = xcb_get_image_data(image.get());
        std::vector<char> dark(std::size_t(width * height));
        for (int i = 0; i < width * height; ++i) {
            dark[std::size_t(i)] =
                bgrx[4 * i] < 0x10 && bgrx[4 * i + 1] < 0x10 && bgrx[4 * i + 2] < 0x10;
        }
        std::vector<Rect> squares;
        for (int start = 0; start < width * height; ++start) {
            if (!dark[std::size_t(start)]) {
                continue;
            }
            int left = width, top = height, right = 0, bottom = 0, count = 0;
            std::queue<int> next;
            next.push(start);
            dark[std::size_t(start)] = 0;
            while (!next.empty()) {
                const int at = next.front();
                next.pop();
                const int x = at % width;
                const int y = at / width;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                ++count;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                        dark[std::size_t(ny * width + nx)]) {
                        dark[std::size_t(ny * width + nx)] = 0;
                        next.push(ny * width + nx);
                    }
                }
            }
            const int w = right - left + 1;
            const int h = bottom - top + 1;
            const Rect box{double(left), double(top), double(w), double(h)};
            if (w >= 12 && w <= 48 && std::abs(w - h) <= 2 && count * 2 > w * h &&
                showsTheLogo(bgrx, width, box)) {
                squares.push_back({strip.x + left, strip.y + top, double(w), double(h)});
            }
        }
        return squares;
    }

    // As the close button of its title bar does. (A request to the window manager without the
    // time of a user's action makes Cinnamon's ping the window in vain, then hold every click
    // for a dialog saying it does not answer.)
    void askToClose(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = x_->atom("WM_PROTOCOLS");
        message.data.data32[0] = x_->atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x_->get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        x_->flush();
    }

    // Whether `box` of an image `width` pixels wide shows the logo drawn at its size: black where
    // the logo is black, light where it is white, but for a few pixels of the edges.
    static bool showsTheLogo(const std::uint8_t* bgrx, int width, const Rect& box) {
        const QImage logo = LogoOlvane::pixmap(int(box.width))
                                .toImage()
                                .scaled(int(box.width), int(box.height))
                                .convertToFormat(QImage::Format_ARGB32);
        int compared = 0;
        int alike = 0;
        for (int y = 0; y < logo.height(); ++y) {
            for (int x = 0; x < logo.width(); ++x) {
                const QColor wanted = logo.pixelColor(x, y);
                const int lightness = wanted.lightness();
                if (wanted.alpha() < 250 || (lightness > 64 && lightness < 192)) {
                    continue;
                }
                const std::uint8_t* seen = bgrx + 4 * ((int(box.y) + y) * width + int(box.x) + x);
                const int seenLightness = (seen[0] + seen[1] + seen[2]) / 3;
                ++compared;
                alike += lightness <= 64 ? seenLightness < 64 : seenLightness > 128;
            }
        }
        return compared > 0 && alike * 10 >= compared * 9;
    }

    void clickAt(Point point) {
        test::movePointer(*x_, point);
        test::click(*x_);
    }

    void startOlvaneMac() {
        olvane_ =
            std::make_unique<test::ChildProcess>(test::builtExecutable("src/ui/shell/OlvaneMac"));
    }

    // OlvaneMac started, its main window closed as the user closes it (its icon then leaves the
    // window list: the icon in the tray is the only one left), and the tray drawn as it stays.
    void startWithTheIconAlone() {
        startOlvaneMac();
        std::optional<xcb_window_t> main;
        ASSERT_TRUE(waitFor([&] { return (main = olvaneWindow("NORMAL")).has_value(); }));
        askToClose(*main);
        ASSERT_TRUE(waitFor([&] { return !olvaneWindow("NORMAL"); }));
        ASSERT_TRUE(waitFor([&] { return iconOnScreen().has_value(); }));
        ASSERT_TRUE(trayAtRest());
    }

    // A point of the icon from its top left (0) to its bottom right (1), a few pixels in; the
    // icon is looked for anew each time: the tray moves it when another icon comes (Cinnamon's
    // notifications).
    Point onTheIcon(Point at) {
        std::optional<Rect> icon;
        EXPECT_TRUE(waitFor([&] { return (icon = iconOnScreen()).has_value(); }));
        icon_ = icon.value_or(Rect{});
        return {icon_.x + 3 + at.x * (icon_.width - 7), icon_.y + 3 + at.y * (icon_.height - 7)};
    }

    // Clicks the icon at `point`, until the host's word of the click came (it follows the press).
    ::testing::AssertionResult clickTheIcon(Point point) {
        const int told = desktop->activationsTaken();
        clickAt(point);
        if (!waitFor([&] { return desktop->activationsTaken() > told; })) {
            return ::testing::AssertionFailure() << "no word of the click from the tray";
        }
        return ::testing::AssertionSuccess();
    }
    // Then whether the popover is there or gone as `shown` says, and stays so.
    ::testing::AssertionResult clickTheIcon(Point point, bool shown) {
        const auto heard = clickTheIcon(point);
        return heard ? popoverStays(shown) : heard;
    }

    ::testing::AssertionResult popoverStays(bool shown) {
        return showsThenHolds(
            [&] {
                return Look().need(shown ? "popover shown" : "popover gone",
                                   popover().has_value() == shown);
            },
            500);
    }

    std::unique_ptr<test::ChildProcess> olvane_;
    // The icon as last found.
    Rect icon_;
};

// Beside the icon: spanning it across, right above or below it (a bar's height at most away),
// and wholly on the screen.
::testing::AssertionResult besideTheIcon(const Rect& popover, const Rect& icon,
                                         const Rect& screen) {
    const double centre = icon.x + icon.width / 2;
    const bool across = popover.x <= centre + icon.width && popover.maxX() >= centre - icon.width;
    const bool below = popover.y >= icon.maxY() && popover.y - icon.maxY() <= 48;
    const bool above = popover.maxY() <= icon.y && icon.y - popover.maxY() <= 48;
    const bool onScreen = popover.x >= screen.x && popover.y >= screen.y &&
                          popover.maxX() <= screen.maxX() && popover.maxY() <= screen.maxY();
    if (across && (below || above) && onScreen) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "popover " << popover.width << "x" << popover.height << "+" << popover.x << "+"
           << popover.y << ", icon " << icon.width << "x" << icon.height << "+" << icon.x << "+"
           << icon.y;
}

TEST_F(X11DesktopTest,
       AClickAnywhereOnTheIconTogglesThePopoverBesideItAndOuvrirOlvaneTakesTheKeyboard) {
    startWithTheIconAlone();
    const Rect screen{0, 0, double(x_->screen().width_in_pixels),
                      double(x_->screen().height_in_pixels)};
    // Corners, middle and edges, each click on another point than the one before.
    const std::vector<Point> points{{0, 0}, {1, 1},   {0.5, 0.5}, {1, 0},
                                    {0, 1}, {0.5, 0}, {0.5, 1},   {0, 0.5}};
    for (std::size_t click = 0; click < points.size(); ++click) {
        const Point point = onTheIcon(points[click]);
        SCOPED_TRACE("click " + std::to_string(click + 1) + " at " + std::to_string(int(point.x)) +
                     "," + std::to_string(int(point.y)));
        const bool opens = click % 2 == 0;
        ASSERT_TRUE(clickTheIcon(point, opens));
        if (opens) {
            EXPECT_TRUE(besideTheIcon(*popover(), icon_, screen));
        }
    }

    // A window of another program in front, with the keyboard, as the user clicked into it.
    test::activate(*x_, target_);
    clickAt({250, 250});
    ASSERT_TRUE(waitFor([&] { return os::ewmh::activeWindow(*x_) == target_; }));
    ASSERT_TRUE(clickTheIcon(onTheIcon({0.5, 0.5}), true));
    const auto shown = popover();
    ASSERT_TRUE(shown);
    clickAt({shown->x + 60, shown->y + 34});
    std::optional<xcb_window_t> main;
    EXPECT_TRUE(waitFor([&] {
        main = olvaneWindow("NORMAL");
        return main && !popover() && os::ewmh::activeWindow(*x_) == *main &&
               test::inputFocus(*x_) == *main;
    })) << "active "
        << os::ewmh::activeWindow(*x_).value_or(0) << ", focus " << test::inputFocus(*x_);
}

// However the clicks come: a pause after a close through the icon, a click elsewhere between two
// on the icon, four in a row as soon as the tray told each, one just beside it. The first follows
// a click in another program's window, after which Cinnamon tells the next click on its panel
// twice.
TEST_F(X11DesktopTest, EveryClickOnTheIconTogglesThePopoverHoweverTheyAreSpaced) {
    startWithTheIconAlone();
    const Point elsewhere{250, 250};
    test::activate(*x_, target_);
    clickAt(elsewhere);
    ASSERT_TRUE(waitFor([&] { return os::ewmh::activeWindow(*x_) == target_; }));
    const Point left = onTheIcon({0.3, 0.5});
    ASSERT_TRUE(clickTheIcon(left, true));
    ASSERT_TRUE(clickTheIcon({left.x + 6, left.y}, false));
    test::processEventsFor(2000);
    ASSERT_TRUE(clickTheIcon(onTheIcon({0.5, 0.5}), true));

    clickAt(elsewhere);
    ASSERT_TRUE(popoverStays(false));
    ASSERT_TRUE(clickTheIcon(onTheIcon({0.5, 0.5}), true));
    clickAt(elsewhere);
    ASSERT_TRUE(popoverStays(false));

    const Point middle = onTheIcon({0.5, 0.5});
    for (int click = 0; click < 4; ++click) {
        ASSERT_TRUE(clickTheIcon(middle)) << "click " << click + 1;
    }
    ASSERT_TRUE(popoverStays(false));

    // Just beside the icon, a few pixels from the click that opened it: closed like anywhere else.
    const Point rightEdge = onTheIcon({1, 0.5});
    ASSERT_TRUE(clickTheIcon(rightEdge, true));
    clickAt({icon_.maxX() + 2, rightEdge.y});
    EXPECT_TRUE(popoverStays(false));
}

TEST_F(X11DesktopTest, TheDelaysPanelCoversTheWholeScreen) {
    const Rect screen{0, 0, double(x_->screen().width_in_pixels),
                      double(x_->screen().height_in_pixels)};
    QtDelayPanels panels(effects_.get());
    DelayPanelState state(
        "Cible", 10, 0, [] {}, [] {});
    auto overlay = panels.createOverlay(screen, state);
    overlay->orderFront();
    xcb_window_t panel = XCB_WINDOW_NONE;
    ASSERT_TRUE(waitFor([&] { return (panel = windowNamed("delayOverlay")) != XCB_WINDOW_NONE; }));
    EXPECT_TRUE(showsThenHolds(
        [&] {
            const auto bounds = boundsOf(panel).value_or(Rect{});
            return Look()
                .need("over the whole screen", bounds == screen)
                .need("above the window in front", stackPosition(panel) > stackPosition(target_))
                .read("panel", std::to_string(int(bounds.width)) + "x" +
                                   std::to_string(int(bounds.height)) + "+" +
                                   std::to_string(int(bounds.x)) + "+" +
                                   std::to_string(int(bounds.y)));
        },
        1000));
    EXPECT_NE(test::inputFocus(*x_), panel);
}

}  // namespace
}  // namespace olvane::ui

// The desktop first, then Qt on it, for the whole run.
int main(int argc, char** argv) {
    using olvane::test::X11Desktop;
    olvane::ui::startWithoutStrictStrings(argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const std::string name = OLVANE_TEST_DESKTOP;
    const auto kind = name == "xfce"   ? X11Desktop::Kind::xfce
                      : name == "mate" ? X11Desktop::Kind::mate
                                       : X11Desktop::Kind::cinnamon;
    std::optional<X11Desktop> started;
    if (const auto missing = X11Desktop::missingPrograms(kind); !missing.empty()) {
        olvane::ui::unavailable = name + " absent : " + missing.front() + " n’est pas installé";
    } else {
        started.emplace(kind, "1440x900x24");
        if (started->ready()) {
            olvane::ui::desktop = &*started;
        } else {
            olvane::ui::unavailable = name + " ne démarre pas : " + started->why();
            olvane::ui::failedToStart = true;
        }
    }
    ::setenv("QT_QPA_PLATFORM", olvane::ui::desktop ? "xcb" : "offscreen", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
