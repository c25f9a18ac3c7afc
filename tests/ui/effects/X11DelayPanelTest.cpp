// The delay's panel on X11 under a real window manager (each executable starts its own): over
// its whole screen, above the window in front, never taking the focus.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>

#include "friction/DelayPanelState.h"
#include "platform/linux/x11/Ewmh.h"
#include "platform/linux/x11/X11Randr.h"
#include "support/X11TestWindows.h"
#include "ui/effects/DelayAccessOverlayView.h"
#include "ui/effects/DelayButton.h"
#include "ui/effects/QtDelayPanels.h"
#include "ui/effects/X11EffectWindowsFixture.h"

namespace olvane::ui {
namespace {

namespace os = platform::os;

TEST_F(X11EffectWindowsTest, ADelayPanelCoversItsScreenWithoutTakingTheFocus) {
    const auto screens = os::desktopScreens(*x_);
    ASSERT_FALSE(screens.empty());
    const platform::Rect screen = screens.front().frame;
    QtDelayPanels panels(effects_.get());
    int continued = 0;
    DelayPanelState state(
        "Cible", 0, 0, [] {}, [&] { ++continued; });
    auto overlay = panels.createOverlay(screen, state);
    overlay->orderFront();
    xcb_window_t panel = XCB_WINDOW_NONE;
    ASSERT_TRUE(waitFor([&] {
        panel = windowNamed("delayOverlay");
        return panel != XCB_WINDOW_NONE && isManaged(panel) &&
               stackPosition(panel) > stackPosition(target_) &&
               os::ewmh::windowBounds(*x_, panel) == screen;
    }));
    const auto states = os::ewmh::windowStates(*x_, panel);
    for (const auto* wanted : {"ABOVE", "SKIP_TASKBAR", "SKIP_PAGER"}) {
        EXPECT_NE(std::ranges::find(states, wanted), states.end()) << wanted;
    }

    test::movePointer(*x_, {screen.x + screen.width / 10, screen.y + screen.height / 2});
    test::click(*x_);
    // The window manager takes the click before the activation that follows it.
    test::activate(*x_, target_);
    EXPECT_TRUE(waitFor([&] { return os::ewmh::activeWindow(*x_) == target_; }));
    EXPECT_NE(test::inputFocus(*x_), panel);
    EXPECT_GT(stackPosition(panel), stackPosition(target_));

    // "Continuer", in the middle of the screen, takes a click there.
    const auto* view = qobject_cast<DelayAccessOverlayView*>(QWidget::find(panel));
    ASSERT_TRUE(view);
    const DelayButton* button = view->continueButton();
    ASSERT_TRUE(waitFor([&] { return button->isVisible() && button->appearance() == 1.0; }));
    const QPoint centre = button->mapTo(view, button->rect().center());
    const platform::Point onButton{screen.x + centre.x() * ratio(),
                                   screen.y + centre.y() * ratio()};
    EXPECT_NEAR(onButton.x, screen.x + screen.width / 2, 2 * ratio());
    test::movePointer(*x_, onButton);
    test::click(*x_);
    EXPECT_TRUE(waitFor([&] { return continued == 1; }));
}

}  // namespace
}  // namespace olvane::ui
