// The fog's Qt window under Xwayland on a real headless Wayland desktop, GNOME Shell or KWin
// (each executable its own, started before Qt), driven with the compositor's own pointer and
// keyboard. The compositor takes a click through the fog for a click on the fog: the click must
// still give the target the focus, and a fog shown on a target in the background must take the
// keyboard from no one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/linux/compositor/CompanionLink.h"
#include "platform/linux/compositor/CompanionStacking.h"
#include "platform/linux/compositor/KWinCompanionScript.h"
#include "platform/linux/x11/Ewmh.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11OverlayWindows.h"
#include "support/WaylandDesktop.h"
#include "ui/effects/X11EffectWindowsFixture.h"

namespace olvane::ui {
namespace {

namespace os = platform::os;
namespace fs = std::filesystem;
using Kind = test::WaylandDesktop::Kind;

constexpr Kind kDesktop = OLVANE_FOG_DESKTOP_KWIN ? Kind::kwin : Kind::gnomeShell;
const int kPatienceMs = static_cast<int>(std::chrono::milliseconds(test::kPatience).count());

test::WaylandDesktop* desktop = nullptr;

// An xterm of a process of its own, whose keyboard input lands in a file.
class Terminal {
  public:
    Terminal(const std::string& name, const std::string& place)
        : typed_(desktop->home().root() / (name + ".typed")),
          process_("/usr/bin/xterm",
                   {"-geometry", "60x20" + place, "-T", name, "-e", "/bin/sh", "-c",
                    "stty -icanon -echo; exec cat > '" + typed_.string() + "'"}) {}
    pid_t pid() const { return process_.pid(); }
    std::string typed() const {
        std::ifstream in(typed_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    fs::path typed_;
    test::ChildProcess process_;
};

class WaylandFogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!desktop) {
            GTEST_SKIP() << "compositeur absent";
        }
        x_ = os::X11Connection::open();
        ASSERT_TRUE(x_);
        effects_ = X11EffectWindows::create(loop_);
        ASSERT_TRUE(effects_);
    }

    template <typename Predicate>
    bool waitFor(Predicate predicate) {
        return test::processEventsUntil(predicate, kPatienceMs);
    }

    // The compositor's answer: the value of the GNOME Shell expression, or the first line the
    // KWin script printed; `w` is the window of the process `pid`, native or Xwayland.
    std::string ask(pid_t pid, const std::string& gnome, const std::string& kwin) {
        const auto id = std::to_string(pid);
        if (kDesktop == Kind::gnomeShell) {
            return desktop
                ->shellEval(
                    "const w = global.display.list_all_windows().find(w => w.get_pid() === " + id +
                    "); " + gnome)
                .value_or("");
        }
        const auto printed = desktop->kwinScript(
            "const w = (workspace.windowList ? workspace.windowList() : workspace.clientList())"
            ".find(w => w.pid === " +
            id + "); " + kwin);
        return printed && !printed->empty() ? printed->front() : "";
    }

    std::string focusedPid() {
        return ask(0, "global.display.focus_window ? global.display.focus_window.get_pid() : 0",
                   "const a = workspace.activeWindow || workspace.activeClient; "
                   "print(a ? a.pid : 0);");
    }

    void activate(pid_t pid) {
        ask(pid, "w.activate(global.get_current_time())",
            "if (workspace.windowList) { workspace.activeWindow = w; } else { "
            "workspace.activeClient = w; }");
    }

    // A window just shown may get the focus some time after: each window of the test is
    // brought forward in turn, once the one before has the focus.
    bool focuses(pid_t pid) {
        activate(pid);
        return waitFor([&] { return focusedPid() == std::to_string(pid); });
    }

    // Which of the two processes has its window in front of the other's.
    std::string inFront(pid_t one, pid_t other) {
        const auto pids = std::to_string(one) + ", " + std::to_string(other);
        return ask(0,
                   "global.display.sort_windows_by_stacking(global.display.list_all_windows())"
                   ".map(w => w.get_pid()).filter(p => [" +
                       pids + "].includes(p)).pop()",
                   "const order = workspace.stackingOrder || workspace.clientList().slice()"
                   ".sort((a, b) => a.stackingOrder - b.stackingOrder); "
                   "print(order.map(w => w.pid).filter(p => [" +
                       pids + "].includes(p)).pop());");
    }

    // The managed X11 window of the process, once it is shown.
    std::optional<xcb_window_t> windowOf(pid_t pid) {
        std::optional<xcb_window_t> found;
        waitFor([&] {
            for (const auto window :
                 os::ewmh::clientListStacking(*x_).value_or(std::vector<xcb_window_t>{})) {
                if (os::ewmh::windowPid(*x_, window) == pid) {
                    found = window;
                }
            }
            return found.has_value();
        });
        return found;
    }

    bool fogRightAbove(xcb_window_t target) {
        const auto order = os::ewmh::clientListStacking(*x_).value_or(std::vector<xcb_window_t>{});
        const auto fog = X11EffectWindowsTest::windowNamed("fogOverlay");
        const auto at = std::ranges::find(order, fog);
        return at != order.end() && at != order.begin() && *(at - 1) == target;
    }

    // Moves the pointer there, and lets it rest until Xwayland has it there too.
    bool restPointerAt(platform::Point point) {
        return desktop->movePointer(point.x, point.y) && waitFor([&] {
                   const os::XcbPtr<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(
                       x_->get(), xcb_query_pointer(x_->get(), x_->root()), nullptr));
                   return pointer && pointer->root_x == point.x && pointer->root_y == point.y;
               });
    }

    // The pointer glides onto `spot` from a little aside, the fog opening its hole under it at
    // each step as the fog effect does, and rests there: mutter takes the fog for the window
    // under the pointer at times when a repaint of it and a move come together.
    bool glideOnto(ShownFog& fog, platform::Point spot) {
        constexpr int kSteps = 20;
        for (int step = kSteps; step >= 0; --step) {
            const platform::Point at{spot.x + 5 * step, spot.y + 3 * step};
            if (!restPointerAt(at)) {
                return false;
            }
            fog.state.editTrail([&](auto& trail) {
                trail.push_back(TrailPoint{fog.overlay->localPoint(at), 0, 1});
            });
        }
        return true;
    }

    // The user clicks into the fogged target after resting the pointer over it, and types: the
    // target comes in front of the window that had the focus, with the keyboard, which the fog
    // never keeps. KWin 6.7 makes a fog it takes the click for the active window until the fog's
    // owner passes the focus on, here once the click is over: only the Shell never focuses it.
    void clickThroughTheFogAndType(const Terminal& target, pid_t before) {
        const auto window = windowOf(target.pid());
        ASSERT_TRUE(window);
        const auto bounds = os::ewmh::windowBounds(*x_, *window);
        ASSERT_TRUE(bounds);
        ShownFog fog(*effects_, *window, *bounds);
        ASSERT_TRUE(waitFor([&] { return fogRightAbove(*window); }));
        ASSERT_EQ(focusedPid(), std::to_string(before));

        const platform::Point spot{bounds->x + 60, bounds->y + 60};
        ASSERT_TRUE(glideOnto(fog, spot));
        ASSERT_TRUE(desktop->click(spot.x, spot.y));
        std::string focused;
        bool fogFocused = false;
        EXPECT_TRUE(waitFor([&] {
            focused = focusedPid();
            fogFocused = fogFocused || focused == std::to_string(::getpid());
            return focused == std::to_string(target.pid());
        })) << "focus on "
            << focused;
        if (kDesktop == Kind::gnomeShell) {
            EXPECT_FALSE(fogFocused);
        }
        EXPECT_EQ(inFront(target.pid(), before), std::to_string(target.pid()));
        ASSERT_TRUE(desktop->type("bonjour"));
        EXPECT_TRUE(waitFor([&] { return target.typed() == "bonjour"; }))
            << "typed: " << target.typed();
        EXPECT_EQ(focusedPid(), std::to_string(target.pid()));
        // Put back there once the window manager has raised the target.
        EXPECT_TRUE(waitFor([&] { return fogRightAbove(*window); }));
    }

    QtRunLoop loop_;
    std::unique_ptr<os::X11Connection> x_;
    std::unique_ptr<X11EffectWindows> effects_;
};

TEST_F(WaylandFogTest, AClickThroughTheFogFromAnX11WindowGivesItsTargetTheKeyboard) {
    Terminal target("cible", "+40+40");
    ASSERT_TRUE(focuses(target.pid()));
    Terminal other("autre", "+700+100");
    ASSERT_TRUE(focuses(other.pid()));
    clickThroughTheFogAndType(target, other.pid());
}

TEST_F(WaylandFogTest, AClickThroughTheFogFromANativeWindowGivesItsTargetTheKeyboard) {
    Terminal target("cible", "+40+40");
    ASSERT_TRUE(focuses(target.pid()));
    test::NativeWindow other("so.olvane.test.Other", "Autre", "400x300");
    ASSERT_TRUE(other.ready() && focuses(other.pid()));
    ASSERT_TRUE(other.waitForFocus(true));
    clickThroughTheFogAndType(target, other.pid());
    EXPECT_TRUE(other.waitForFocus(false));
}

// Showing the fog, showing it again, moving it and its restacking under the window in front.
TEST_F(WaylandFogTest, AFogShownOnATargetInTheBackgroundTakesTheKeyboardFromNoOne) {
    Terminal target("cible", "+40+40");
    ASSERT_TRUE(focuses(target.pid()));
    const auto window = windowOf(target.pid());
    ASSERT_TRUE(window);
    const auto bounds = os::ewmh::windowBounds(*x_, *window);
    ASSERT_TRUE(bounds);
    test::NativeWindow front("so.olvane.test.Front", "Devant", "400x300");
    ASSERT_TRUE(front.ready() && focuses(front.pid()));

    ShownFog fog(*effects_, *window, *bounds);
    ASSERT_TRUE(waitFor([&] { return fogRightAbove(*window); }));
    fog.overlay->orderOut();
    ASSERT_TRUE(waitFor([&] { return X11EffectWindowsTest::windowNamed("fogOverlay") == 0; }));
    fog.overlay->orderFront();
    ASSERT_TRUE(waitFor([&] { return fogRightAbove(*window); }));
    const platform::Rect moved{bounds->x + 20, bounds->y + 10, bounds->width, bounds->height};
    fog.overlay->setFrame(moved);
    ASSERT_TRUE(waitFor([&] {
        const auto fogWindow = X11EffectWindowsTest::windowNamed("fogOverlay");
        return os::ewmh::windowBounds(*x_, fogWindow) == moved && fogRightAbove(*window);
    }));

    ASSERT_TRUE(desktop->type("devant"));
    EXPECT_TRUE(front.waitForText("devant"));
    EXPECT_EQ(target.typed(), "");
    EXPECT_EQ(focusedPid(), std::to_string(front.pid()));
    EXPECT_EQ(inFront(target.pid(), front.pid()), std::to_string(front.pid()));
}

#if OLVANE_FOG_DESKTOP_KWIN
using Backend = test::NativeWindow::Backend;
// A look at a window's output, between two turns of the loop that serves the companion.
constexpr std::chrono::milliseconds kGlance{20};

// The presses a window of ours gets.
class Presses final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::MouseButtonPress ? 1 : 0;
        return false;
    }
    int count = 0;
};

// Under KWin, with OlvaneMac's own window open as at a first start. A native target's fog is kept
// above it by the companion, which gives it the focus a click through the fog offers (GNOME
// Shell draws that fog itself); KWin must keep every fog apart from OlvaneMac's window.
class KWinFogTest : public WaylandFogTest {
  protected:
    void SetUp() override {
        WaylandFogTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        main_.setWindowTitle(QStringLiteral("Olvane"));
        main_.setGeometry(600, 300, 500, 400);
        main_.show();
        main_.installEventFilter(&mainPresses_);
        bus_ = os::AsyncBus::open(loop_);
        ASSERT_TRUE(bus_);
        link_ = os::CompanionLink::create(loop_, *bus_);
        ASSERT_TRUE(link_);
        windows_ = std::make_unique<os::CompanionWindows>(*link_);
        stacking_ = std::make_unique<os::CompanionStacking>(*link_, *windows_);
        script_ = std::make_unique<os::KWinCompanionScript>(
            *bus_, desktop->home().root() / "runtime/OlvaneMac/kwin-companion.js");
        fogs_ = std::make_unique<QtFogWindows>(effects_.get());
        fogs_->setCompositorStacking(stacking_.get());
        ASSERT_TRUE(waitFor([&] { return windows_->live() && reported(mainWindow()); }));
    }

    std::uint32_t mainWindow() const { return static_cast<std::uint32_t>(main_.winId()); }

    const os::CompositorWindow* reported(std::uint32_t number) const {
        return windows_->withNumber(number);
    }
    const os::CompositorWindow* reported(const test::NativeWindow& window) const {
        for (const auto& reported : windows_->report().windows) {
            if (reported.pid == window.pid()) {
                return &reported;
            }
        }
        return nullptr;
    }

    // The fog over the target, shown in the background as the fog effect shows it.
    std::unique_ptr<platform::OverlayWindow> fogOver(const test::NativeWindow& target,
                                                     FogEffectState& state) {
        auto fog = fogs_->createOverlay(reported(target)->client, state);
        fog->orderFront();
        return fog;
    }

    std::uint32_t fogWindow() const {
        return static_cast<std::uint32_t>(X11EffectWindowsTest::windowNamed("fogOverlay"));
    }

    // Front to back as KWin reports them: the fog shown right above its target, OlvaneMac's
    // window behind the target.
    bool fogRightAboveWithMainBehind(const test::NativeWindow& target) {
        const auto& windows = windows_->report().windows;
        const auto at = [&](const os::CompositorWindow* window) {
            return window ? std::ranges::find(windows, window->id, &os::CompositorWindow::id) -
                                windows.begin()
                          : -1;
        };
        const auto fog = at(reported(fogWindow()));
        const auto* fogReported = reported(fogWindow());
        return fog >= 0 && fogReported->shown && at(reported(target)) == fog + 1 &&
               at(reported(mainWindow())) > fog + 1;
    }

    // OlvaneMac's window put away, as the user may keep it.
    void minimiseMainWindow() {
        desktop->kwinScript(
            "(workspace.windowList ? workspace.windowList() : workspace.clientList())"
            ".filter(w => w.pid === " +
            std::to_string(::getpid()) +
            " && w.caption === 'Olvane').forEach(w => w.minimized = true);");
        ASSERT_TRUE(waitFor([&] { return !reported(mainWindow())->shown; }));
    }

    enum class Mouse { inHand, justPluggedIn };

    // A fogged target partly behind `front`, which has the focus; the user brings the pointer
    // from the empty desktop onto the target's fog, clicks and types: the target comes in front
    // with the keyboard and, where Xwayland can pass it, the click itself, and OlvaneMac's
    // window under the target none.
    void clickThroughTheFogAndType(Backend backend, Mouse mouse) {
        test::NativeWindow target("so.olvane.test.Target", "Cible", "500x400", {}, backend);
        ASSERT_TRUE(target.ready() && focuses(target.pid()));
        test::NativeWindow front("so.olvane.test.Front", "Devant", "300x200", {}, backend);
        ASSERT_TRUE(front.ready() && focuses(front.pid()));
        ASSERT_TRUE(target.waitForFocus(false) && front.waitForFocus(true));
        ASSERT_TRUE(waitFor([&] { return reported(target) && reported(front); }));
        FogEffectState state(150, 0.98, 100, windows_->numberOf(*reported(target)));
        const auto fog = fogOver(target, state);
        ASSERT_TRUE(waitFor([&] { return reported(fogWindow()); }));
        // Beside the window in front, over OlvaneMac's window when it is open.
        const auto client = reported(target)->client;
        const platform::Point spot{client.maxX() - 40, client.maxY() - 40};
        const int mainPresses = mainPresses_.count;
        ASSERT_TRUE(desktop->movePointer(10, 790) && desktop->movePointer(spot.x, spot.y));
        ASSERT_TRUE(mouse == Mouse::inHand ? desktop->click(spot.x, spot.y)
                                           : desktop->clickWithMouseJustPluggedIn());
        EXPECT_TRUE(waitFor([&] { return target.waitForFocus(true, kGlance); }))
            << "focus on " << focusedPid();
        EXPECT_EQ(inFront(target.pid(), front.pid()), std::to_string(target.pid()));
        const bool clickGoesThrough =
            backend == Backend::x11 || os::overlay::compositorSeesInputShapes(*x_);
        if (clickGoesThrough && mouse == Mouse::inHand) {
            EXPECT_TRUE(target.waitForPress());
        }
        EXPECT_TRUE(waitFor([&] { return fogRightAboveWithMainBehind(target); }));
        ASSERT_TRUE(desktop->type("bonjour"));
        EXPECT_TRUE(waitFor([&] { return target.waitForText("bonjour", kGlance); }));
        EXPECT_TRUE(front.waitForFocus(false, kGlance));
        EXPECT_EQ(mainPresses_.count, mainPresses);
    }

    Presses mainPresses_;
    QWidget main_;
    std::unique_ptr<os::AsyncBus> bus_;
    std::unique_ptr<os::CompanionLink> link_;
    std::unique_ptr<os::CompanionWindows> windows_;
    std::unique_ptr<os::CompanionStacking> stacking_;
    std::unique_ptr<os::KWinCompanionScript> script_;
    std::unique_ptr<QtFogWindows> fogs_;
};

// As the fog effect does: the fog comes as its target comes in front of OlvaneMac's window.
TEST_F(KWinFogTest, ATargetBroughtInFrontIsFoggedAndOlvaneMacsWindowStaysBehind) {
    for (const auto backend : {Backend::wayland, Backend::x11}) {
        test::NativeWindow target("so.olvane.test.Target", "Cible", "500x400", {}, backend);
        test::NativeWindow front("so.olvane.test.Front", "Devant", "400x300", {}, backend);
        ASSERT_TRUE(target.ready() && front.ready() && focuses(front.pid()));
        ASSERT_TRUE(waitFor([&] { return reported(target); }) && focuses(::getpid()));
        ASSERT_TRUE(focuses(target.pid()));
        FogEffectState state(150, 0.98, 100, windows_->numberOf(*reported(target)));
        const auto fog = fogOver(target, state);
        EXPECT_TRUE(waitFor([&] { return fogRightAboveWithMainBehind(target); }));

        // OlvaneMac's window put away takes no fog with it.
        ASSERT_TRUE(focuses(front.pid()));
        ASSERT_NO_FATAL_FAILURE(minimiseMainWindow());
        ASSERT_TRUE(focuses(target.pid()));
        EXPECT_TRUE(waitFor([&] { return fogRightAboveWithMainBehind(target); }));
        main_.showNormal();
    }
}

TEST_F(KWinFogTest, AClickThroughTheFogBringsItsTargetInFrontWithTheKeyboard) {
    for (const auto backend : {Backend::wayland, Backend::x11}) {
        clickThroughTheFogAndType(backend, Mouse::inHand);
    }
}

// KWin offers the fog the focus of that click, which the X server never sees.
TEST_F(KWinFogTest, AClickOfAMouseJustPluggedInGivesTheTargetTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(minimiseMainWindow());
    for (const auto backend : {Backend::wayland, Backend::x11}) {
        clickThroughTheFogAndType(backend, Mouse::justPluggedIn);
    }
}
#endif

}  // namespace
}  // namespace olvane::ui

int main(int argc, char** argv) {
    olvane::ui::startWithoutStrictStrings(argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    using olvane::test::WaylandDesktop;
    std::unique_ptr<WaylandDesktop> session;
    if (WaylandDesktop::installed(olvane::ui::kDesktop)) {
        // GNOME's companion would draw the fog inside the Shell: here Xwayland's window is.
        session = std::make_unique<WaylandDesktop>(
            WaylandDesktop::Options{.kind = olvane::ui::kDesktop, .companionExtension = false});
        if (!session->ready()) {
            std::fprintf(stderr, "%s\n", session->why().c_str());
            return 1;
        }
        olvane::ui::desktop = session.get();
        // KWin's fake pointer and keyboard come into Xwayland as they are first used: before Qt
        // connects, which never frees what it made of an input device added later.
        if (!session->movePointer(0, 0) || !session->type(" ")) {
            std::fprintf(stderr, "pas de pointeur ni de clavier\n");
            return 1;
        }
    }
    // Qt draws through Xwayland, which the desktop's environment names.
    ::setenv("QT_QPA_PLATFORM", session ? "xcb" : "offscreen", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
