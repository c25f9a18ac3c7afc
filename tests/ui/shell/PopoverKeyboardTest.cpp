// The popover under a real X server and window manager closes when another window takes the
// keyboard from it, and for no late word of Qt's while the server still gives it the keyboard.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <memory>

#include "app/AppState.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/sim/SimStatusIcon.h"
#include "support/ChildProcess.h"
#include "ui/UiTestSupport.h"
#include "ui/foundation/KeyboardFocus.h"
#include "ui/shell/MenuPopover.h"
#include "ui/shell/StatusItemController.h"

namespace olvane::ui {
namespace {

// A loaded machine's X server, window manager and event loop may take seconds.
const int kPatienceMs = static_cast<int>(std::chrono::milliseconds(test::kPatience).count());

// An XEmbed focus message: Qt takes it for the window system's word on its window's focus,
// and the server's focus stays where it is.
void sendXEmbedFocus(platform::os::X11Connection& x, xcb_window_t window, bool in) {
    constexpr std::uint32_t kFocusIn = 4;
    constexpr std::uint32_t kFocusOut = 5;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x.atom("_XEMBED");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = in ? kFocusIn : kFocusOut;
    xcb_send_event(x.get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    x.flush();
}

TEST(PopoverKeyboard, QtsLateWordLeavesItOpenAnotherWindowTakingTheKeyboardClosesIt) {
    AppState appState;
    platform::sim::SimStatusIcon place(true);
    StatusItemController items(appState, {&place}, nullptr,
                               StatusItemController::Actions{[] {}, [] {}});
    items.setupMenuBar();
    items.toggleMenuPopover();
    MenuPopover* popover = items.menuPopover();
    ASSERT_TRUE(test::processEventsUntil(
        [&] { return popover->isActiveWindow() && windowSystemGivesKeyboardTo(*popover) == true; },
        kPatienceMs));

    // What Qt says a moment after a window of the application lost the focus, even to one shown
    // again meanwhile; then the focus the server gave that window.
    const auto x = platform::os::X11Connection::open();
    ASSERT_TRUE(x);
    sendXEmbedFocus(*x, static_cast<xcb_window_t>(popover->winId()), false);
    ASSERT_TRUE(
        test::processEventsUntil([] { return !QGuiApplication::focusWindow(); }, kPatienceMs));
    EXPECT_TRUE(items.isPopoverShown());
    sendXEmbedFocus(*x, static_cast<xcb_window_t>(popover->winId()), true);
    ASSERT_TRUE(test::processEventsUntil([&] { return popover->isActiveWindow(); }, kPatienceMs));
    EXPECT_TRUE(items.isPopoverShown());

    // The server gives another window the keyboard, as a window manager does at a click there.
    QWidget elsewhere;
    elsewhere.setGeometry(100, 500, 240, 120);
    elsewhere.show();
    ASSERT_TRUE(test::processEventsUntil([&] { return elsewhere.windowHandle()->isExposed(); },
                                         kPatienceMs));
    xcb_set_input_focus(x->get(), XCB_INPUT_FOCUS_POINTER_ROOT,
                        static_cast<xcb_window_t>(elsewhere.winId()), XCB_CURRENT_TIME);
    x->flush();
    EXPECT_TRUE(test::processEventsUntil([&] { return !items.isPopoverShown(); }, kPatienceMs));
}

}  // namespace
}  // namespace olvane::ui
