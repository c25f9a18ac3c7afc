#include "ui/foundation/KeyboardFocus.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>

#include "platform/linux/x11/X11Connection.h"

namespace olvane::ui {

std::optional<bool> windowSystemGivesKeyboardTo(const QWidget& window) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return std::nullopt;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.internalWinId()) {
        return false;
    }
    const platform::os::XcbPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus && focus->focus == window.internalWinId();
}

bool isKeyboardFocusIn(const QByteArray& eventType, const void* message) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // One that only tells the pointer stands over the window says nothing of the keyboard.
    return (event->response_type & 0x7f) == XCB_FOCUS_IN &&
           static_cast<const xcb_focus_in_event_t*>(message)->detail != XCB_NOTIFY_DETAIL_POINTER;
}

}  // namespace olvane::ui
